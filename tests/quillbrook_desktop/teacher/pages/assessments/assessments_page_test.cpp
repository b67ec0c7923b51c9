// The assessments section offscreen: the filters in their order, own
// assessments first, the two empty texts and the new-assessment menu.
#include "quillbrook_desktop/teacher/pages/assessments/assessments_page.h"

#include "quillbrook/ui/page_stack.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/assessment_row.h"
#include "quillbrook_desktop/teacher/views/teacher_editors.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "testkit/teacher_records.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qb {
namespace {

const QDateTime kNow(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);

TAssessment made(const QString& uuid, const QString& title, qint64 author = 900) {
    TAssessment a = test::teacherAssessment(uuid);
    a.title = title;
    a.authorId = author;
    return a;
}

QStringList uuids(const QList<TAssessment>& list) {
    QStringList out;
    for (const TAssessment& a : list) out << a.uuid;
    return out;
}

TEST(AssessmentFiltersTest, EachFilterInTurn) {
    const QList<SchoolSubject> subjects{{QStringLiteral("CHM"), 7, QStringLiteral("Chemistry")}};
    TAssessment chemTitle = made("a1", "SS2 CHEMISTRY test");
    TAssessment chemSubject = made("a2", "Week 3");
    chemSubject.subjectId = 7;
    TAssessment noSeason = made("a3", "Loose quiz", 901);
    noSeason.seasonId = std::nullopt;
    TAssessment delegated = made("a4", "Their exam", 901);
    delegated.delegateIds = QList<qint64>{900};
    TAssessment pastClose = made("a5", "Ended", 901);
    pastClose.closesAt = kNow.addDays(-1);
    TAssessment closedByHand = made("a6", "Stopped");
    closedByHand.close = true;
    TAssessment ahead = made("a7", "Next week");
    ahead.opensAt = kNow.addDays(2);
    ahead.term = 2;
    ahead.kind = "practice";
    ahead.classIds = {4};
    TAssessment draft = made("a8", "Draft");
    draft.publishedAt = std::nullopt;
    const QList<TAssessment> all{chemTitle, chemSubject, noSeason, delegated, pastClose, closedByHand, ahead, draft};

    struct Case {
        const char* name;
        AssessmentFilters filters;
        QStringList listed;
    };
    const auto with = [](auto set) {
        AssessmentFilters f;
        set(f);
        return f;
    };
    const QList<Case> cases{
        {"chem in any case, title or subject", with([](auto& f) { f.search = "  cHeM "; }), {"a1", "a2"}},
        {"two words as one piece", with([](auto& f) { f.search = "ss2 chem"; }), {"a1"}},
        {"a session leaves out those without one", with([](auto& f) { f.seasonId = 2026; }),
         {"a1", "a2", "a6", "a7", "a8", "a4", "a5"}},
        {"closed by time and by hand", with([](auto& f) { f.status = "closed"; }), {"a6", "a5"}},
        {"coming up", with([](auto& f) { f.status = "scheduled"; }), {"a7"}},
        {"drafts", with([](auto& f) { f.status = "draft"; }), {"a8"}},
        {"mine only takes delegates", with([](auto& f) { f.mineOnly = true; }), {"a1", "a2", "a6", "a7", "a8", "a4"}},
        {"term, type and class", with([](auto& f) {
             f.term = 2;
             f.kind = "practice";
             f.classId = 4;
         }),
         {"a7"}},
        {"a class nobody has", with([](auto& f) { f.classId = 99; }), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uuids(listedAssessments(all, c.filters, 900, subjects, kNow)), c.listed) << c.name;
    // Own first whatever the order given, others keeping theirs.
    EXPECT_EQ(uuids(listedAssessments({noSeason, chemTitle, pastClose, chemSubject}, {}, 900, subjects, kNow)),
              QStringList({"a1", "a2", "a3", "a5"}));
    // A subject the school does not list is searched as "Subject".
    TAssessment unknown = made("a9", "Week 9");
    unknown.subjectId = 55;
    AssessmentFilters bySubject;
    bySubject.search = "subj";
    EXPECT_EQ(uuids(listedAssessments({unknown}, bySubject, 900, subjects, kNow)), QStringList{"a9"});
}

class AssessmentsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.storeRoster();
        host.app->db()->setJson("seasons", Json{{"list", Json::array({Json{{"id", 2025}, {"name", "2025/2026"}}})}});
        host.app->db()->setJson("now", Json{{"season_id", 2026}, {"term", 2}});
        host.app->notifyListeners();
    }
    void store(TAssessment a) {
        host.app->db()->editAssessment(a);
        host.app->notifyListeners();
        host.settle();
    }
    AssessmentsPage* open() { return host.put(new AssessmentsPage); }
    static QStringList titles(QWidget* page) {
        QStringList out;
        for (AssessmentRow* row : page->findChildren<AssessmentRow*>()) out << row->assessment().title;
        return out;
    }
    static QString empty(QWidget* page) {
        auto* label = page->findChild<StyledLabel*>("emptyText");
        return label ? label->text() : QString();
    }
    test::TeacherViewHost host;
};

TEST_F(AssessmentsPageTest, NoAssessmentsWhateverTheFilters) {
    AssessmentsPage* page = open();
    page->searchBox()->setText("chem");
    page->findChild<ChoiceChip*>("status-closed")->click();
    host.settle();
    EXPECT_EQ(empty(page), "No assessments yet. Set your first with \"New assessment\".");
}

TEST_F(AssessmentsPageTest, SessionTakenOnceAndUnofferedValueStays) {
    TAssessment a = made("a1", "Mine");
    store(a);
    TAssessment loose = made("a2", "No session");
    loose.seasonId = std::nullopt;
    store(loose);
    AssessmentsPage* page = open();
    // The current session (2026) is not among the offered ones: the drop-down
    // shows no entry but the list is filtered by it.
    EXPECT_EQ(page->filters().seasonId, 2026);
    auto* sessions = page->findChild<QComboBox*>("sessionFilter");
    EXPECT_EQ(sessions->currentIndex(), -1);
    EXPECT_EQ(sessions->itemText(0), "Every session");
    EXPECT_EQ(sessions->itemText(1), "2025/2026");
    EXPECT_EQ(titles(page), QStringList{"Mine"});

    // A change of the current session later does not move the filter.
    host.app->db()->setJson("now", Json{{"season_id", 2025}, {"term", 1}});
    host.app->notifyListeners();
    host.settle();
    EXPECT_EQ(page->filters().seasonId, 2026);

    sessions = page->findChild<QComboBox*>("sessionFilter");
    sessions->setCurrentIndex(0);
    emit sessions->activated(0);
    host.settle();
    EXPECT_EQ(titles(page), QStringList({"Mine", "No session"}));

    auto* classes = page->findChild<QComboBox*>("classFilter");
    QStringList classTexts;
    for (int i = 0; i < classes->count(); ++i) classTexts << classes->itemText(i);
    EXPECT_EQ(classTexts, QStringList({"Every class", "JSS 1A", "JSS 1B"}));
    emit classes->activated(2);
    host.settle();
    EXPECT_EQ(page->findChild<QComboBox*>("classFilter")->currentText(), "JSS 1B");
    EXPECT_EQ(empty(page), "Nothing matches these filters.");
}

TEST_F(AssessmentsPageTest, ChipsMineOnlyAndOwnFirst) {
    TAssessment theirs = made("a1", "Their test", 901);
    theirs.opensAt = kNow.addDays(-1);
    store(theirs);
    TAssessment mine = made("a2", "My test");
    mine.opensAt = kNow.addDays(-5);
    mine.close = true;
    store(mine);
    AssessmentsPage* page = open();
    EXPECT_EQ(titles(page), QStringList({"My test", "Their test"}));

    auto* closed = page->findChild<ChoiceChip*>("status-closed");
    closed->click();
    host.settle();
    EXPECT_EQ(titles(page), QStringList{"My test"});
    // Clicking the chosen chip keeps it chosen.
    closed = page->findChild<ChoiceChip*>("status-closed");
    closed->click();
    host.settle();
    EXPECT_TRUE(page->findChild<ChoiceChip*>("status-closed")->isChecked());
    EXPECT_EQ(page->filters().status, "closed");

    page->findChild<ChoiceChip*>("status-all")->click();
    page->findChild<ChoiceChip*>("mineOnly")->click();
    host.settle();
    EXPECT_EQ(titles(page), QStringList{"My test"});
}

TEST_F(AssessmentsPageTest, NewAssessmentMenuOpensTheEditor) {
    QList<std::pair<QString, bool>> opened;
    setAssessmentEditor([&](const TAssessment& a, bool isNew) {
        opened.append({a.kind, isNew});
        return new QWidget;
    });
    AssessmentsPage* page = open();
    QMenu* menu = page->newButton()->menu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions()) texts << action->text();
    EXPECT_EQ(texts, QStringList({"New examination", "New test", "New practice"}));
    menu->actions().at(2)->trigger();
    host.settle();
    setAssessmentEditor({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].first, "practice");
    EXPECT_TRUE(opened[0].second);
}

} // namespace
} // namespace qb
