// The details form in the assessment editor: number boxes, the type, the
// lock, the choosers' inputs, the time fields and the read-only form.
#include "quillbrook_desktop/teacher/pages/authoring/assessment_details.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_rules.h"

#include "quillbrook/core/time_text.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/date_time_pickers.h"
#include "testkit/async.h"
#include "testkit/teacher_records.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <ctime>

namespace qb {
namespace {

TEST(DetailsRulesTest, NumberBoxes) {
    struct Case {
        const char* text;
        qint64 minutes; // stored 40 before
        qint64 examAttempts;
        qint64 practiceAttempts;
        qint64 answerAny;
    };
    for (const Case& c : {Case{"abc", 40, 1, 1, 0}, Case{"0", 0, 1, 0, 0}, Case{"25", 25, 10, 10, 25},
                          Case{"-5", 40, 1, 0, 0}, Case{" 7 ", 7, 7, 7, 7}, Case{"75", 75, 10, 10, 50},
                          Case{"2.5", 40, 1, 1, 0}}) {
        EXPECT_EQ(minutesFrom(c.text, 40), c.minutes) << c.text;
        EXPECT_EQ(attemptsFrom(c.text, "exam"), c.examAttempts) << c.text;
        EXPECT_EQ(attemptsFrom(c.text, "practice"), c.practiceAttempts) << c.text;
        EXPECT_EQ(answerAnyFrom(c.text), c.answerAny) << c.text;
    }
}

class DetailsFormTest : public ::testing::Test {
protected:
    void SetUp() override { host.storeRoster(); }
    void TearDown() override {
        DatePicker::setPicker({});
        TimePicker::setPicker({});
    }
    AssessmentEditorPage* open(const TAssessment& a) {
        auto* page = new AssessmentEditorPage(a, false);
        (void)host.stack->push(page);
        host.settle();
        return page;
    }
    template <class W>
    W* find(AssessmentEditorPage* page, const char* name) {
        return page->detailsSection()->findChild<W*>(name);
    }
    void type(AssessmentEditorPage* page, const char* box, const QString& text) {
        QLineEdit* edit = find<QLineEdit>(page, box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        host.settle();
    }
    static Json setting(const AssessmentEditorPage* page, const char* key) { return page->working().settings[key]; }

    test::TeacherViewHost host;
};

TEST_F(DetailsFormTest, TypedNumbersAreStoredAsTheBoxesRead) {
    AssessmentEditorPage* page = open(host.app->newAssessment("exam", 3));
    type(page, "minutesBox", "x");
    EXPECT_EQ(page->working().durationMinutes, 40);
    // Kept as typed and refused, never read as another number.
    EXPECT_EQ(find<QLineEdit>(page, "minutesBox")->text(), "x");
    EXPECT_EQ(find<QLabel>(page, "minutesWhy")->text(), "Minutes from 1 to 600");
    type(page, "minutesBox", "55");
    EXPECT_EQ(page->working().durationMinutes, 55);
    // Refused numbers are kept in the box, with why under it, and not stored.
    type(page, "attemptsBox", "0");
    EXPECT_EQ(setting(page, "attempts"), 1);
    EXPECT_EQ(find<QLabel>(page, "attemptsWhy")->text(), "Attempts from 1 to 10");
    type(page, "attemptsBox", "25"); // "2" is taken on the way
    EXPECT_EQ(setting(page, "attempts"), 2);
    EXPECT_EQ(find<QLineEdit>(page, "attemptsBox")->text(), "25");
    type(page, "answerAnyBox", "75"); // a paper without theory questions
    EXPECT_EQ(setting(page, "answer_any"), 0);
    EXPECT_EQ(find<QLineEdit>(page, "answerAnyBox")->text(), "75");
    EXPECT_TRUE(page->changed());
}

TEST_F(DetailsFormTest, TheLineUnderTheTheoryAnswersBoxFollowsTheCount) {
    // A paper of twelve theory questions.
    TAssessment paper = host.app->newAssessment("exam", 3);
    for (int i = 0; i < 12; ++i) {
        TQuestion theory = test::theoryQuestion(QStringLiteral("t%1").arg(i), 5);
        host.app->saveQuestion(theory);
        paper.questions.append(QuestionRef::ofUuid(theory.uuid));
    }
    AssessmentEditorPage* page = open(paper);
    const auto hint = [&] { return find<QLabel>(page, "answerAnyHint")->text(); };
    EXPECT_EQ(hint(), "Every theory question counts."); // 0 = all
    const std::pair<const char*, const char*> cases[] = {
        {"4", "\"Answer any four\": the best 4 count, out of 4 questions' marks"},
        {"1", "\"Answer any one\": the best 1 counts, out of 1 question's marks"},
        {"12", "\"Answer any 12\": the best 12 count, out of 12 questions' marks"},
        {"0", "Every theory question counts."},
    };
    for (const auto& [typed, shown] : cases) {
        type(page, "answerAnyBox", typed);
        EXPECT_EQ(hint(), shown) << typed;
        EXPECT_TRUE(find<QLabel>(page, "answerAnyHint")->isVisibleTo(page)) << typed;
    }
    // More than the paper has: why, in place of the hint.
    type(page, "answerAnyBox", "13");
    EXPECT_FALSE(find<QLabel>(page, "answerAnyHint")->isVisibleTo(page));
    EXPECT_EQ(find<QLabel>(page, "answerAnyWhy")->text(), "The paper has 12 theory questions: from 0 to 12");
    EXPECT_EQ(setting(page, "answer_any"), 1); // the "1" on the way
    // Opened again, it reads the stored count.
    TAssessment a = host.app->newAssessment("exam", 3);
    setSetting(a, "answer_any", 2);
    host.stack->pop();
    host.settle();
    page = open(a);
    EXPECT_EQ(find<QLabel>(page, "answerAnyHint")->text(), "\"Answer any two\": the best 2 count, out of 2 questions' marks");
}

TEST_F(DetailsFormTest, TheTheoryAnswersBoxReadsOnlyACountItCanHold) {
    const std::pair<Json, const char*> cases[] = {
        {4, "4"}, {4.0, "4"}, {50, "50"}, {1e300, "0"}, {-1e300, "0"}, {75, "0"}, {-2, "0"},
        {Json(std::numeric_limits<std::uint64_t>::max()), "0"}, {"4", "0"}, {nullptr, "0"},
    };
    for (const auto& [stored, shown] : cases) {
        TAssessment a = host.app->newAssessment("exam", 3);
        setSetting(a, "answer_any", stored);
        AssessmentEditorPage* page = open(a);
        EXPECT_EQ(find<QLineEdit>(page, "answerAnyBox")->text(), shown) << dumpJson(stored).toStdString();
        host.stack->pop();
        host.settle();
    }
}

TEST_F(DetailsFormTest, ChangingTheTypeResetsThreeSettings) {
    TAssessment a = host.app->newAssessment("exam", 3);
    setSetting(a, "shuffle_options", false);
    setSetting(a, "answer_any", 3);
    a.durationMinutes = 70;
    AssessmentEditorPage* page = open(a);
    find<QPushButton>(page, "type-practice")->click();
    host.settle();
    EXPECT_EQ(page->working().kind, "practice");
    EXPECT_EQ(setting(page, "attempts"), 0);
    EXPECT_EQ(setting(page, "results_release"), "immediate");
    EXPECT_EQ(setting(page, "fullscreen"), false);
    EXPECT_EQ(setting(page, "shuffle_options"), false);
    EXPECT_EQ(setting(page, "answer_any"), 3);
    EXPECT_EQ(page->working().durationMinutes, 70);
    EXPECT_EQ(find<QComboBox>(page, "resultsBox"), nullptr);
    EXPECT_EQ(find<QCheckBox>(page, "lockSwitch"), nullptr);
    EXPECT_EQ(find<QLineEdit>(page, "attemptsBox")->text(), "0");
    type(page, "attemptsBox", "0");
    EXPECT_EQ(setting(page, "attempts"), 0);

    find<QPushButton>(page, "type-exam")->click();
    host.settle();
    EXPECT_EQ(setting(page, "attempts"), 1);
    EXPECT_EQ(setting(page, "results_release"), "manual");
    EXPECT_EQ(setting(page, "fullscreen"), true);
    EXPECT_TRUE(find<QCheckBox>(page, "lockSwitch")->isChecked());
}

TEST_F(DetailsFormTest, ALockedAssessmentKeepsItsTypeAndSubject) {
    TAssessment a = host.app->newAssessment("test", 3);
    a.locked = true;
    AssessmentEditorPage* page = open(a);
    EXPECT_FALSE(find<QPushButton>(page, "type-exam")->isEnabled());
    EXPECT_FALSE(find<QComboBox>(page, "subjectBox")->isEnabled());
    EXPECT_TRUE(find<QComboBox>(page, "termBox")->isEnabled());
    EXPECT_TRUE(find<QLineEdit>(page, "minutesBox")->isEnabled());
}

TEST_F(DetailsFormTest, WhoSitsItShowsOnlyWhatTheRosterKnows) {
    TAssessment a = host.app->newAssessment("test", 3);
    a.classIds = {3, 77}; // 77: a class the roster lost
    a.studentIds = {14, 500};
    AssessmentEditorPage* page = open(a);
    QWidget* classes = page->detailsSection()->findChild<QWidget*>("classesChosen");
    ASSERT_NE(classes, nullptr);
    EXPECT_NE(classes->findChild<QPushButton*>("chip-3"), nullptr);
    EXPECT_EQ(classes->findChild<QPushButton*>("chip-3")->text(), "JSS 1A \u00b7 2");
    EXPECT_EQ(classes->findChild<QPushButton*>("chip-77"), nullptr);
    EXPECT_EQ(classes->findChild<QPushButton*>("chooseButton")->text(), "Choose classes (1)");
    EXPECT_EQ(find<StyledLabel>(page, "studentNames")->text(), "Dayo Ola");
    EXPECT_EQ(find<StyledLabel>(page, "targetCount")->text(), "3 students in all.");
    // One staff entry besides nobody: the line stands in for the chooser.
    EXPECT_EQ(find<StyledLabel>(page, "noTeachers")->text(), "Your school's teachers come with the next sync.");

    classes->findChild<QPushButton*>("chip-3")->click();
    host.settle();
    EXPECT_EQ(page->working().classIds, QList<qint64>{77});
}

TEST_F(DetailsFormTest, TheTimeFieldGoesThroughBothPickers) {
    QList<DateChoice> asked;
    std::optional<QDate> date = QDate(2026, 4, 2);
    std::optional<QTime> time;
    QTime timeAskedWith;
    DatePicker::setPicker([&](QWidget*, DateChoice c) -> QCoro::Task<std::optional<QDate>> {
        asked << c;
        co_return date;
    });
    TimePicker::setPicker([&](QWidget*, QTime initial) -> QCoro::Task<std::optional<QTime>> {
        timeAskedWith = initial;
        co_return time;
    });
    AssessmentEditorPage* page = open(host.app->newAssessment("test", 3));
    auto* opens = find<TimeField>(page, "opensField");
    EXPECT_EQ(opens->shownText(), "As soon as it is published");
    EXPECT_EQ(opens->clearButton(), nullptr);

    test::runTask(opens->pick()); // the time picker cancelled
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].first, lagos(host.app->now().addDays(-365)).date());
    EXPECT_EQ(asked[0].last, lagos(host.app->now().addDays(730)).date());
    EXPECT_EQ(timeAskedWith, QTime(9, 0));
    EXPECT_FALSE(page->working().opensAt);
    EXPECT_FALSE(page->changed());

    time = QTime(14, 30);
    test::runTask(opens->pick());
    host.settle();
    ASSERT_TRUE(page->working().opensAt);
    EXPECT_EQ(*page->working().opensAt, QDateTime(QDate(2026, 4, 2), QTime(13, 30), Qt::UTC));
    EXPECT_EQ(page->working().opensAt->time().second(), 0);

    opens = find<TimeField>(page, "opensField");
    EXPECT_EQ(opens->shownText(), "Thu 2 Apr, 14:30");
    ASSERT_NE(opens->clearButton(), nullptr);
    opens->clearButton()->click();
    host.settle();
    EXPECT_FALSE(page->working().opensAt);
}

// The window is the school's clock whatever zone this computer is set to: a
// teacher in New York who picks 9:00 means 9:00 in Lagos, 08:00 UTC, and
// sees 9:00 when the field is shown again.
TEST_F(DetailsFormTest, TheTimeFieldReadsTheSchoolsClockNotTheComputers) {
    const QByteArray oldZone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "America/New_York");
    tzset();
    const auto restore = qScopeGuard([&] {
        if (hadZone) qputenv("TZ", oldZone);
        else qunsetenv("TZ");
        tzset();
    });
    QTime timeAskedWith;
    DatePicker::setPicker([&](QWidget*, DateChoice) -> QCoro::Task<std::optional<QDate>> {
        co_return QDate(2026, 4, 2);
    });
    TimePicker::setPicker([&](QWidget*, QTime initial) -> QCoro::Task<std::optional<QTime>> {
        timeAskedWith = initial;
        co_return QTime(9, 0);
    });
    AssessmentEditorPage* page = open(host.app->newAssessment("test", 3));
    test::runTask(find<TimeField>(page, "opensField")->pick());
    host.settle();
    ASSERT_TRUE(page->working().opensAt);
    EXPECT_EQ(page->working().opensAt->toUTC(), QDateTime(QDate(2026, 4, 2), QTime(8, 0), Qt::UTC));

    auto* opens = find<TimeField>(page, "opensField");
    EXPECT_EQ(opens->shownText(), "Thu 2 Apr, 9:00");
    test::runTask(opens->pick()); // a second pick starts from the stored 9:00
    EXPECT_EQ(timeAskedWith, QTime(9, 0));
    EXPECT_EQ(page->working().opensAt->toUTC(), QDateTime(QDate(2026, 4, 2), QTime(8, 0), Qt::UTC));
}

TEST_F(DetailsFormTest, AnotherTeachersFormTakesNoInput) {
    TAssessment a = host.app->newAssessment("test", 3);
    a.authorId = 901;
    AssessmentEditorPage* page = open(a);
    for (const char* name : {"minutesBox", "attemptsBox", "answerAnyBox"})
        EXPECT_FALSE(find<QLineEdit>(page, name)->isEnabled()) << name;
    EXPECT_FALSE(find<QPushButton>(page, "type-exam")->isEnabled());
    EXPECT_FALSE(find<QComboBox>(page, "termBox")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>(page, "shuffleQuestions")->isEnabled());
    EXPECT_FALSE(find<QPushButton>(page, "studentsButton")->isEnabled());
}

} // namespace
} // namespace qb

namespace qb {
namespace {

// A choice in the details rebuilds the form, but the teacher's place stays:
// both columns' scroll and the focused box.
TEST_F(DetailsFormTest, AChoiceKeepsTheScrollAndTheFocus) {
    AssessmentEditorPage* page = open(host.app->newAssessment("exam", 3));
    QScrollBar* details = page->detailsScroll()->verticalScrollBar();
    ASSERT_GT(details->maximum(), 0);
    details->setValue(details->maximum());
    const int scrolled = details->value();
    auto* results = find<QComboBox>(page, "resultsBox");
    ASSERT_TRUE(results);
    results->setFocus();
    host.settle();
    results->setCurrentIndex(1);
    emit results->activated(1);
    host.settle();
    EXPECT_EQ(setting(page, "results_release"), "immediate");
    auto* again = find<QComboBox>(page, "resultsBox");
    ASSERT_TRUE(again);
    EXPECT_NE(again, results) << "the form was built afresh";
    EXPECT_EQ(details->value(), scrolled);
    EXPECT_EQ(QApplication::focusWidget(), again);
}

// At 1024 wide the details and the questions make one scrolling column.
TEST_F(DetailsFormTest, NarrowTheBodyIsOneScrollingColumn) {
    host.root.resize(1024, 700);
    host.stack->resize(1024, 700);
    AssessmentEditorPage* page = open(host.app->newAssessment("exam", 3));
    host.settle();
    EXPECT_TRUE(page->questionsScroll()->isHidden());
    QWidget* column = page->detailsScroll()->widget();
    EXPECT_TRUE(column->isAncestorOf(page->detailsSection()));
    EXPECT_TRUE(column->isAncestorOf(page->questionSection()));
    EXPECT_GT(page->questionSection()->mapTo(column, QPoint(0, 0)).y(),
              page->detailsSection()->mapTo(column, QPoint(0, page->detailsSection()->height())).y())
        << "the questions come below the details";
    EXPECT_GT(page->detailsScroll()->height(), 500) << "one pane takes the body's height";

    host.root.resize(1280, 800);
    host.stack->resize(1280, 800);
    host.settle();
    EXPECT_FALSE(page->questionsScroll()->isHidden());
    EXPECT_TRUE(page->questionsScroll()->widget()->isAncestorOf(page->questionSection()) ||
                page->questionsScroll()->widget() == page->questionSection());
}

} // namespace
} // namespace qb
