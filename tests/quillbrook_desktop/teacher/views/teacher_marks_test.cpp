#include "quillbrook_desktop/teacher/views/assessment_row.h"
#include "quillbrook_desktop/teacher/views/teacher_editors.h"
#include "quillbrook_desktop/teacher/views/teacher_marks.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "teacher_view_host.h"

#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace qb {
namespace {

Roster testRoster() { return Roster::fromJson(test::TeacherViewHost::rosterJson()); }

TAssessment setFor(QList<qint64> classIds, QList<qint64> studentIds) {
    TAssessment a = test::teacherAssessment(QStringLiteral("a-1"));
    a.classIds = std::move(classIds);
    a.studentIds = std::move(studentIds);
    return a;
}

TEST(TargetsTest, LabelReadsTheClassesAndTheChosenStudents) {
    const Roster roster = testRoster();
    struct Case {
        QList<qint64> classes;
        QList<qint64> students;
        QString label;
    };
    const Case cases[] = {
        {{3}, {13}, "JSS 1A and 1 chosen student"},
        {{98, 99}, {}, "A class, A class"},
        {{3, 4}, {}, "JSS 1A, JSS 1B"},
        {{4, 98}, {11, 12}, "JSS 1B, A class and 2 chosen students"},
        {{}, {11}, "1 chosen student"},
        {{}, {11, 12, 14}, "3 chosen students"},
        {{}, {}, "Nobody yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        EXPECT_EQ(targetLabel(setFor(c.classes, c.students), roster), c.label);
    }
}

TEST(TargetsTest, TargetsAreTheRosterStudentsOnceInRosterOrder) {
    const Roster roster = testRoster();
    auto ids = [&](const TAssessment& a) {
        QList<qint64> out;
        for (const RosterStudent& s : targetsOf(a, roster)) out << s.id;
        return out;
    };
    // Ada is in the class and chosen: once. Dayo (no class) and Efe (an
    // unknown class) come in by their ids; an unknown id brings nobody.
    EXPECT_EQ(ids(setFor({3}, {15, 11, 14, 777})), (QList<qint64>{11, 12, 14, 15}));
    EXPECT_EQ(ids(setFor({99}, {})), (QList<qint64>{15}));
    EXPECT_TRUE(ids(setFor({}, {})).isEmpty());
}

TEST(MarksTest, LooksOfKindsStatusesAndPendingMarks) {
    EXPECT_EQ(kindLook("test").label, "Test");
    EXPECT_EQ(kindLook("practice").ink, 0xFF166534u);
    EXPECT_EQ(kindLook("quiz").label, "Examination");
    EXPECT_EQ(kindLook("quiz").background, 0xFFEDE9FEu);
    EXPECT_EQ(statusLook("scheduled").text, "Coming up");
    EXPECT_EQ(statusLook("closed").background, 0xFFE9EBF5u);
    EXPECT_EQ(statusLook("archived").text, "Draft");

    struct Case {
        std::optional<QString> refused;
        qint64 count;
        QString icon;
        QRgb color;
        QString tooltip;
    };
    const Case cases[] = {
        {std::nullopt, 0, "cloud_upload", 0xFFB54708, "Saved on this computer; goes up at the next sync"},
        {std::nullopt, -1, "cloud_upload", 0xFFB54708, "Saved on this computer; goes up at the next sync"},
        {std::nullopt, 1, "error", 0xFFB42318,
         "Waits for one of its questions, which the server did not accept: open it in the question bank to see why"},
        {std::nullopt, 3, "error", 0xFFB42318,
         "Waits for 3 of its questions, which the server did not accept: open them in the question bank to see why"},
        {QStringLiteral("No marks."), 3, "error", 0xFFB42318, "The server did not accept it: No marks."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tooltip.toStdString());
        const PendingLook look = pendingLook(c.refused, c.count);
        EXPECT_EQ(look.icon, c.icon);
        EXPECT_EQ(look.color, c.color);
        EXPECT_EQ(look.tooltip, c.tooltip);
    }
    PendingMark mark(std::nullopt, 2);
    EXPECT_EQ(mark.iconSize(), 17);
    EXPECT_TRUE(mark.toolTip().startsWith("Waits for 2 of"));
}

class TeacherViewsTest : public ::testing::Test {
protected:
    void TearDown() override { setAssessmentEditor({}); }
    test::TeacherViewHost host;
};

TEST_F(TeacherViewsTest, StatValueCountsUpToItsRoundedNumber) {
    EXPECT_EQ(StatTile::countTarget("12.5"), 12.5);
    EXPECT_EQ(StatTile::countTarget("8"), 8.0);
    EXPECT_EQ(StatTile::countTarget("40%"), std::nullopt);
    EXPECT_EQ(StatTile::countTarget("n/a"), std::nullopt);
    EXPECT_EQ(StatTile::frameText(2.5), "3");
    EXPECT_EQ(StatTile::frameText(-2.5), "-3");
    EXPECT_EQ(StatTile::frameText(2.49), "2");

    auto* tile = host.put(new StatTile("quiz", Qt::blue, "12.5", "Average", {}, host.page));
    ASSERT_NE(tile->countUp(), nullptr);
    QVariantAnimation* count = tile->countUp();
    EXPECT_EQ(count->duration(), 700);
    EXPECT_EQ(count->easingCurve().type(), QEasingCurve::OutCubic);
    count->setCurrentTime(350); // ease-out cubic at half time: 0.875 of the way
    EXPECT_EQ(tile->shownValue(), "11");
    count->setCurrentTime(700);
    EXPECT_EQ(tile->shownValue(), "13");

    // A percentage shows as it stands, at once; the same value again does
    // not count again.
    tile->setValue("40%");
    EXPECT_EQ(tile->countUp(), nullptr);
    EXPECT_EQ(tile->shownValue(), "40%");
    tile->setValue("40%");
    EXPECT_EQ(tile->shownValue(), "40%");

    // Motion off: the number at once.
    host.prefs->update({.animations = false});
    tile->setValue("7");
    EXPECT_EQ(tile->countUp(), nullptr);
    EXPECT_EQ(tile->shownValue(), "7");
}

TEST_F(TeacherViewsTest, StatTileShowsItsIconAbove150AndAnswersTapsOnlyWithAnAction) {
    int taps = 0;
    auto* tile = host.put(new StatTile("quiz", Qt::blue, "3", "Open now", [&] { ++taps; }, host.page));
    auto* still = host.put(new StatTile("quiz", Qt::blue, "3", "Open now", {}, host.page));
    for (const auto& [width, icon] : {std::pair{150, false}, std::pair{151, true}}) {
        tile->setFixedWidth(width);
        host.settle();
        EXPECT_EQ(tile->iconShown(), icon) << width;
    }
    QTest::mouseClick(tile->lift(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(still->lift(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(taps, 1);
    QTest::mouseMove(still->lift(), QPoint(20, 20));
    EXPECT_FALSE(still->lift()->lifted());
}

TEST_F(TeacherViewsTest, AssessmentRowShowsItsLineStatusAndOpensTheStoredCopy) {
    host.storeRoster();
    host.app->db()->setJson("seasons", Json{{"list", Json::array({Json{{"id", 2026}, {"name", "2025/2026"}}})}});
    TAssessment a = test::teacherAssessment("a-row");
    a.title.clear();
    a.classIds = {3};
    a.studentIds = {13};
    a.sat = 4;
    host.app->saveAssessment(a);
    TAssessment shown = *host.app->assessment("a-row");
    // The list's copy is older than what is stored by the time of the tap.
    TAssessment stored = shown;
    stored.title = "Stored title";
    host.app->db()->editAssessment(stored);

    auto* row = host.put(new AssessmentRow(shown, host.page));
    EXPECT_EQ(row->title()->text(), "Untitled");
    EXPECT_EQ(row->line()->text(), "Test · Mathematics · JSS 1A and 1 chosen student · " + shown.termLabel() + ", 2025/2026");
    auto* sat = row->findChild<Chip*>("satChip");
    ASSERT_NE(sat, nullptr);
    EXPECT_EQ(sat->text(), "4 sat");
    auto* status = row->findChild<TeacherStatusPill*>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), "Open");
    auto* pending = row->findChild<PendingMark*>();
    ASSERT_NE(pending, nullptr); // saved here, not yet gone up
    EXPECT_EQ(pending->toolTip(), "Saved on this computer; goes up at the next sync");

    std::optional<std::pair<TAssessment, bool>> opened;
    setAssessmentEditor([&](const TAssessment& assessment, bool isNew) {
        opened = {assessment, isNew};
        return new QWidget;
    });
    QTest::mouseClick(row->lift(), Qt::LeftButton, {}, QPoint(30, 20));
    host.settle();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->first.title, "Stored title");
    EXPECT_FALSE(opened->second);
    EXPECT_EQ(host.stack->depth(), 2);
    EXPECT_EQ(host.stack->top()->objectName(), "assessmentEditor");
}

TEST_F(TeacherViewsTest, ALongTitleIsCut) {
    TAssessment a = test::teacherAssessment("a-long");
    a.title = QString(71, QLatin1Char('W'));
    auto* row = host.put(new AssessmentRow(a, host.page));
    row->setFixedWidth(420);
    host.settle();
    EXPECT_EQ(row->title()->text(), a.title);
    EXPECT_TRUE(row->title()->shownText().endsWith(QChar(0x2026)));
    EXPECT_LE(row->title()->width(), 420);
    EXPECT_TRUE(row->findChild<PendingMark*>() == nullptr); // never stored: not dirty
}

} // namespace
} // namespace qb
