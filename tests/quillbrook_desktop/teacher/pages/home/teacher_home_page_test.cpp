#include "quillbrook_desktop/teacher/pages/home/teacher_home_page.h"
#include "quillbrook_desktop/teacher/views/assessment_row.h"
#include "quillbrook_desktop/teacher/views/teacher_editors.h"
#include "quillbrook_desktop/teacher/views/teacher_marks.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "testkit/async.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QGridLayout>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

class TeacherHomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.prefs->update({.animations = false}); // tiles show their numbers at once
        home = host.put(new TeacherHomePage(host.page));
    }
    void TearDown() override { setAssessmentEditor({}); }

    QStringList tileValues() const {
        QStringList out;
        for (StatTile* tile : home->tiles()) out << tile->shownValue();
        return out;
    }
    QStringList rowTitles(const char* section) const {
        QStringList out;
        QWidget* box = home->findChild<QWidget*>(section);
        if (!box) return out;
        for (AssessmentRow* row : box->findChildren<AssessmentRow*>()) out << row->assessment().title;
        return out;
    }
    // Stores an assessment (published, open unless it opens later) as if it
    // came from the server.
    void store(const QString& uuid, const QString& kind = "test", std::function<void(TAssessment&)> edit = {}) {
        TAssessment a = test::teacherAssessment(uuid, kind);
        a.title = uuid;
        if (edit) edit(a);
        host.app->db()->takeAssessment(test::serverAssessment(a));
    }
    void refresh() {
        host.app->notifyListeners();
        host.settle();
    }

    test::TeacherViewHost host;
    TeacherHomePage* home = nullptr;
};

TEST_F(TeacherHomeTest, WithNothingYetTheTilesAreZeroAndTheListSaysSo) {
    TQuestion mine = test::teacherQuestion("q-mine");
    host.app->saveQuestion(mine);
    TQuestion other = test::teacherQuestion("q-other");
    other.authorId = 901;
    host.app->saveQuestion(other);
    refresh();
    EXPECT_EQ(tileValues(), (QStringList{"0", "0", "0", "1"}));
    QStringList captions;
    for (StatTile* tile : home->tiles()) captions << tile->caption();
    EXPECT_EQ(captions, (QStringList{"Open now", "Coming up", "Results to release", "Your questions in the bank"}));
    auto* empty = home->findChild<QWidget*>("openSection")->findChild<StyledLabel*>("emptyText");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), "Nothing open yet. Set an examination, a test or practice above.");
    EXPECT_EQ(home->findChild<QWidget*>("draftsSection"), nullptr);
    EXPECT_EQ(home->findChild<QWidget*>("notices"), nullptr);
    EXPECT_EQ(home->findChild<StyledLabel*>("classesLine")->text(), "Your school's classes come with the first sync.");

    QStringList buttons;
    for (const QString& kind : assessmentKinds())
        buttons << home->findChild<QPushButton*>("new-" + kind)->text();
    EXPECT_EQ(buttons, (QStringList{"New examination", "New test", "New practice"}));
}

TEST_F(TeacherHomeTest, SixRowsOfOpenFirstWhileTheTilesCountAll) {
    const QDateTime later = host.session.clock.nowUtc().addDays(3);
    for (int i = 1; i <= 3; ++i)
        store(QStringLiteral("coming-%1").arg(i), "test", [&](TAssessment& a) { a.opensAt = later; });
    for (int i = 1; i <= 8; ++i) store(QStringLiteral("open-%1").arg(i));
    refresh();
    EXPECT_EQ(tileValues().mid(0, 2), (QStringList{"8", "3"}));
    const QStringList rows = rowTitles("openSection");
    ASSERT_EQ(rows.size(), 6);
    for (const QString& title : rows) EXPECT_TRUE(title.startsWith("open-")) << title.toStdString();
}

TEST_F(TeacherHomeTest, OnlyOwnDraftsAndOnlyResultsThatWaitForRelease) {
    auto draft = [](TAssessment& a) {
        a.publishedAt.reset();
        a.publish = false;
    };
    store("my draft", "exam", draft);
    store("their draft", "exam", [&](TAssessment& a) {
        draft(a);
        a.authorId = 901;
    });
    // Results wait for one test only.
    store("waits", "test", [](TAssessment& a) { a.sat = 3; });
    store("practice", "practice", [](TAssessment& a) { a.sat = 3; });
    store("immediate", "test", [](TAssessment& a) {
        a.sat = 3;
        a.settings["results_release"] = "immediate";
    });
    store("asked", "test", [](TAssessment& a) {
        a.sat = 3;
        a.release = true;
    });
    store("nobody sat", "exam");
    refresh();
    EXPECT_EQ(rowTitles("draftsSection"), QStringList{"my draft"});
    EXPECT_EQ(tileValues()[2], "1");
}

TEST_F(TeacherHomeTest, AtExactly900TheTilesGoTwoToARowAndTheListsStack) {
    auto* grid = static_cast<QGridLayout*>(home->findChild<QWidget*>("homeStats")->layout());
    for (const auto& [content, wide] : {std::pair{900, false}, std::pair{901, true}}) {
        SCOPED_TRACE(content);
        // The page's own margins aside, its content gets `content`.
        const int width = host.root.width() + content - home->contentWidth();
        host.root.resize(width, 800);
        host.stack->resize(width, 800);
        host.settle();
        ASSERT_EQ(home->contentWidth(), content);
        EXPECT_EQ(home->laidOutWide(), wide);
        int row = -1, column = -1, span = 0;
        grid->getItemPosition(grid->indexOf(home->tiles()[3]), &row, &column, &span, &span);
        EXPECT_EQ(row, wide ? 0 : 1);
        EXPECT_EQ(column, wide ? 3 : 1);
        QWidget* first = home->findChild<QWidget*>("homeFirstColumn");
        QWidget* second = home->findChild<QWidget*>("homeSecondColumn");
        EXPECT_EQ(second->x() > first->x(), wide);
    }
}

TEST_F(TeacherHomeTest, NoticesShowNewestFirstAndClearAtOnce) {
    TQuestion q = test::teacherQuestion("q-1");
    for (int i = 1; i <= 6; ++i) {
        host.app->db()->editQuestion(q);
        host.session.routes->refuse.insert("q-1", QStringLiteral("Reason %1.").arg(i));
        test::runTask(host.app->sync(false));
    }
    refresh();
    ASSERT_EQ(host.app->notices().size(), 6);
    auto* notices = home->findChild<QWidget*>("notices");
    ASSERT_NE(notices, nullptr);
    QStringList lines;
    for (StyledLabel* line : notices->findChildren<StyledLabel*>("notice")) lines << line->text();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.first(), host.app->notices().last());
    EXPECT_EQ(lines.last(), host.app->notices()[1]);

    QTest::mouseClick(notices->findChild<QPushButton*>("clearNotices"), Qt::LeftButton);
    host.settle();
    EXPECT_TRUE(host.app->notices().isEmpty());
    EXPECT_EQ(home->findChild<QWidget*>("notices"), nullptr);
}

TEST_F(TeacherHomeTest, ClassesShowTheirStudentCounts) {
    host.storeRoster();
    QStringList chips;
    for (Chip* chip : home->findChild<QWidget*>("classes")->findChildren<Chip*>("classChip")) chips << chip->text();
    EXPECT_EQ(chips, (QStringList{"JSS 1A · 2", "JSS 1B · 1"}));
    EXPECT_EQ(home->findChild<StyledLabel*>("classesLine")->text(),
              "Set work for any class, several at once, or chosen students.");
}

TEST_F(TeacherHomeTest, ANewAssessmentTakesTheTeachersUsualSubject) {
    std::optional<std::pair<TAssessment, bool>> opened;
    setAssessmentEditor([&](const TAssessment& assessment, bool isNew) {
        opened = {assessment, isNew};
        return new QWidget;
    });
    auto press = [&](const QString& kind) {
        opened.reset();
        QTest::mouseClick(home->findChild<QPushButton*>("new-" + kind), Qt::LeftButton);
        host.settle();
        EXPECT_TRUE(opened.has_value());
        return opened ? opened->first : TAssessment();
    };
    // No subjects synced yet: subject 0.
    EXPECT_EQ(press("test").subjectId, 0);
    EXPECT_TRUE(opened->second);
    EXPECT_EQ(opened->first.kind, "test");
    EXPECT_EQ(host.app->assessments().size(), 0); // nothing saved

    host.storeRoster(); // subjects 3 and 5
    EXPECT_EQ(press("practice").subjectId, 3);
    TQuestion question = test::teacherQuestion("q-eng", 5);
    host.app->saveQuestion(question);
    EXPECT_EQ(press("exam").subjectId, 5);
    TQuestion theirs = test::teacherQuestion("q-other", 9);
    theirs.authorId = 901;
    host.app->saveQuestion(theirs);
    store("theirs", "test", [](TAssessment& a) {
        a.authorId = 901;
        a.subjectId = 8;
    });
    store("mine", "test", [](TAssessment& a) { a.subjectId = 7; });
    EXPECT_EQ(press("exam").subjectId, 7);
}

TEST_F(TeacherHomeTest, TilesLeadToTheirSections) {
    const TeacherSection expected[] = {TeacherSection::assessments, TeacherSection::assessments,
                                       TeacherSection::results, TeacherSection::bank};
    for (int i = 0; i < 4; ++i) {
        host.nav.go(TeacherSection::home);
        QTest::mouseClick(home->tiles()[i]->lift(), Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(host.nav.section(), expected[i]) << i;
    }
}

} // namespace
} // namespace qb
