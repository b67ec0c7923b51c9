#include "quillbrook_desktop/screens/library/lessons/lessons_page.h"

#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook_desktop/screens/library/library_parts.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "lessons_fixture.h"
#include "testkit/manual_animations.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>

namespace qb::test {
namespace {

QString textIn(QWidget* parent, const QString& name) {
    auto* label = parent->findChild<StyledLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

class LessonsPageTest : public LessonsTest {
protected:
    void SetUp() override {
        LessonsTest::SetUp();
        page = new LessonsPage;
        host->push(page);
    }

    void type(const QString& text) {
        page->searchField()->setText(text);
        ScreenHost::settle();
    }

    // The level panels shown: their level and "<n> lessons".
    QStringList panels() const {
        QStringList out;
        for (Panel* panel : page->findChildren<Panel*>()) {
            if (!panel->objectName().startsWith(QStringLiteral("levelPanel:"))) continue;
            out.append(textIn(panel, QStringLiteral("levelName")) + QStringLiteral(": ") +
                       textIn(panel, QStringLiteral("levelCount")));
        }
        return out;
    }

    QStringList rowDetails() const {
        QStringList out;
        for (LessonRow* row : page->findChildren<LessonRow*>()) out.append(row->detail());
        return out;
    }

    QStringList chips() const {
        QStringList out;
        for (ChoiceBox* box : page->findChildren<ChoiceBox*>())
            if (box->objectName().startsWith(QStringLiteral("levelChip:")))
                out.append(box->labLabel() + (box->selected() ? QStringLiteral(" *") : QString()));
        return out;
    }

    LessonsPage* page = nullptr;
};

TEST(LessonsGrid, ColumnsFollowTheWidthBetweenTwoAndSix) {
    const QList<std::pair<int, int>> cases{{700, 3}, {300, 2}, {2000, 6}, {459, 2}, {460, 2}, {690, 3}, {1380, 6}};
    for (const auto& [width, columns] : cases) EXPECT_EQ(LessonsPage::gridColumns(width), columns) << width;
}

TEST_F(LessonsPageTest, TheGridCountsEachSubjectsLessons) {
    EXPECT_EQ(textIn(page, QStringLiteral("lessonsHeading")), QStringLiteral("Learn a topic, step by step"));
    auto* maths = page->findChild<QWidget*>(QStringLiteral("subjectTile:2"));
    auto* biology = page->findChild<QWidget*>(QStringLiteral("subjectTile:5"));
    ASSERT_TRUE(maths && biology);
    EXPECT_EQ(textIn(maths, QStringLiteral("subjectCount")), QStringLiteral("4 lessons")); // JSS1 not counted
    EXPECT_EQ(textIn(biology, QStringLiteral("subjectCount")), QStringLiteral("1 lesson"));
    EXPECT_FALSE(page->findChild<QPushButton*>(QStringLiteral("everySubject"))->isVisible());
    auto* grid = page->findChild<QWidget*>(QStringLiteral("subjectGrid"));
    EXPECT_EQ(static_cast<ColumnGridLayout*>(grid->layout())->columns(), LessonsPage::gridColumns(grid->width()));

    QTest::mouseClick(biology, Qt::LeftButton, {}, biology->rect().center());
    ScreenHost::settle();
    EXPECT_EQ(page->chosenSubject(), 5);
    EXPECT_EQ(textIn(page, QStringLiteral("lessonsHeading")), QStringLiteral("Biology"));
    // One lesson in a level's panel is still "lessons".
    EXPECT_EQ(panels(), QStringList{QStringLiteral("SS2: 1 lesson")});
}

TEST_F(LessonsPageTest, ASubjectListsItsLevelsOwnClassFirstWithChips) {
    page->chooseSubject(2);
    ScreenHost::settle();
    EXPECT_EQ(chips(), (QStringList{"Every class *", "SS1", "SS2 (my class)", "SS3"}));
    EXPECT_EQ(panels(), (QStringList{"SS2: 2 lessons", "SS1: 1 lesson", "SS3: 1 lesson"}));
    // The subject is not repeated on its own rows.
    EXPECT_TRUE(rowDetails().contains(QStringLiteral("Two roots from one formula")));
    EXPECT_TRUE(page->findChild<QPushButton*>(QStringLiteral("everySubject"))->isVisible());

    page->findChild<ChoiceBox*>(QStringLiteral("levelChip:SS1"))->click();
    ScreenHost::settle();
    EXPECT_EQ(page->chosenLevel(), QStringLiteral("SS1"));
    EXPECT_EQ(chips(), (QStringList{"Every class", "SS1 *", "SS2 (my class)", "SS3"}));
    EXPECT_EQ(panels(), QStringList{QStringLiteral("SS1: 1 lesson")});

    // Choosing another subject keeps the level: Biology has nothing in SS1.
    page->chooseSubject(5);
    ScreenHost::settle();
    auto* empty = page->findChild<ComingPanel*>(QStringLiteral("noMatch"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(panels().isEmpty());
    EXPECT_TRUE(empty->findChildren<Chip*>().isEmpty()); // nothing "Coming in the next update"
    bool saysHere = false;
    for (auto* label : empty->findChildren<StyledLabel*>())
        saysHere |= label->text() == QStringLiteral("No lessons here yet");
    EXPECT_TRUE(saysHere);
}

TEST_F(LessonsPageTest, ASearchWithoutASubjectListsEverySubjectsMatches) {
    type(QStringLiteral("  equations "));
    // Lessons of both subjects, by level, each row with its subject; no chips.
    EXPECT_TRUE(chips().isEmpty());
    EXPECT_EQ(panels(), (QStringList{"SS2: 2 lessons", "SS1: 1 lesson"}));
    EXPECT_EQ(rowDetails(), (QStringList{"Mathematics · Two roots from one formula",
                                         "Biology · How one cell becomes two equations",
                                         "Mathematics · One unknown, one answer"}));
    // Typing on moves the rows still listed rather than making them again.
    QPointer<LessonRow> quadratic = page->findChild<LessonRow*>(QStringLiteral("lessonRow:202"));
    type(QStringLiteral("quadratic equations"));
    EXPECT_EQ(page->findChild<LessonRow*>(QStringLiteral("lessonRow:202")), quadratic.data());
    ASSERT_TRUE(quadratic);
    EXPECT_TRUE(quadratic->isVisible());
    EXPECT_EQ(rowDetails(), QStringList{QStringLiteral("Mathematics · Two roots from one formula")});
    type(QStringLiteral("  equations "));

    // "Every subject" clears the subject and level but keeps the search.
    page->chooseSubject(2);
    page->chooseLevel(QStringLiteral("SS2"));
    ScreenHost::settle();
    EXPECT_EQ(panels(), QStringList{QStringLiteral("SS2: 1 lesson")});
    page->findChild<QPushButton*>(QStringLiteral("everySubject"))->click();
    ScreenHost::settle();
    EXPECT_FALSE(page->chosenSubject());
    EXPECT_FALSE(page->chosenLevel());
    EXPECT_EQ(page->searchField()->text(), QStringLiteral("  equations "));
    EXPECT_EQ(panels(), (QStringList{"SS2: 2 lessons", "SS1: 1 lesson"}));

    type(QStringLiteral("photosynthesis"));
    bool saysNoMatch = false;
    if (auto* empty = page->findChild<ComingPanel*>(QStringLiteral("noMatch")))
        for (auto* label : empty->findChildren<StyledLabel*>())
            saysNoMatch |= label->text() == QStringLiteral("No lesson matches that");
    EXPECT_TRUE(saysNoMatch);
    type(QString());
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("subjectGrid")));
}

TEST_F(LessonsPageTest, ARowOpensItsLessonAndHoverFollowsMotion) {
    page->chooseSubject(2);
    ScreenHost::settle();
    auto* row = page->findChild<LessonRow*>(QStringLiteral("lessonRow:202"));
    ASSERT_TRUE(row);

    // Motion off: the hover look is there at once.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(row, &enter);
    EXPECT_EQ(row->sidePadding(), 14);
    EXPECT_EQ(row->fill(), QColor::fromRgba(0xFFEEF4FF));
    EXPECT_EQ(row->arrowColor(), QColor::fromRgba(palette::primary));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(row, &leave);
    EXPECT_EQ(row->sidePadding(), 6);

    // Motion on: it eases over 160 ms.
    prefs->update({.animations = true});
    ScreenHost::settle();
    row = page->findChild<LessonRow*>(QStringLiteral("lessonRow:202"));
    ManualAnimations clock;
    QCoreApplication::sendEvent(row, &enter);
    ScreenHost::settle();
    ASSERT_TRUE(row->animation());
    EXPECT_EQ(row->animation()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(row->animation()->duration(), 160);
    clock.advanceBy(80);
    EXPECT_GT(row->hoverProgress(), 0.5); // eased out: past half way at half time
    EXPECT_LT(row->hoverProgress(), 1.0);
    clock.advanceBy(100);
    EXPECT_EQ(row->sidePadding(), 14);

    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    ScreenHost::settle();
    auto* lesson = qobject_cast<LessonPage*>(host->top());
    ASSERT_TRUE(lesson);
    EXPECT_EQ(lesson->info().id, 202);
}

TEST(LessonsPageEmpty, NoLessonsOnTheComputer) {
    StudySession session;
    StudyApp& app = session.signedIn();
    auto prefs = DeskPrefs::load(session.path(QStringLiteral("prefs")));
    ScreenHost host(app);
    PrefsScope::provide(&host, prefs.get());
    auto* page = new LessonsPage;
    host.push(page);
    auto* none = page->findChild<ComingPanel*>(QStringLiteral("noLessons"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("subjectGrid")));
    page->searchField()->setText(QStringLiteral("cells"));
    ScreenHost::settle();
    EXPECT_TRUE(page->findChild<ComingPanel*>(QStringLiteral("noLessons")));
}

} // namespace
} // namespace qb::test
