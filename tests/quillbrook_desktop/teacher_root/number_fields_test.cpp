// The editors' number boxes in the teacher's window: each takes only what
// it can hold, says why under the box when it cannot, and keeps Save off
// meanwhile.
#include "teacher_root.h"

#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/teacher_records.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qb {
namespace {

// A text that is not a whole number is never read as one: the box keeps
// what was typed and refuses it, where a filter on the keys would have
// made "-3" into 3 or "abc-1000" into 100.
struct BadValue {
    const char* keys;    // typed over what the box holds
    const char* shown;   // what the box then holds
    const char* why;     // the line under it, "" when it takes it
};

class NumberFieldsTest : public test::TeacherRootTest {
protected:
    static void typeOver(QLineEdit* box, const QString& keys) {
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, keys);
        settle();
    }
    static QString whyUnder(QWidget* page, const char* name) {
        auto* line = page->findChild<StyledLabel*>(name);
        return line && line->isVisibleTo(page) ? line->text() : QString();
    }
    void checkTable(QWidget* page, const char* box, const char* why, const char* saveName,
                    const QList<BadValue>& table, const std::function<QString()>& stored) {
        for (const BadValue& row : table) {
            SCOPED_TRACE(std::string(box) + " <- " + row.keys);
            auto* field = page->findChild<QLineEdit*>(box);
            ASSERT_NE(field, nullptr);
            typeOver(field, QString::fromUtf8(row.keys));
            field = page->findChild<QLineEdit*>(box);
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->text(), row.shown);
            EXPECT_EQ(whyUnder(page, why), row.why);
            auto* save = page->findChild<QPushButton*>(saveName);
            ASSERT_NE(save, nullptr);
            const bool refused = *row.why != '\0';
            EXPECT_EQ(save->isEnabled(), !refused) << "Save is off while the box refuses";
            // Each keystroke that leaves a number the box takes keeps it; a
            // refused one is never kept.
            if (refused) EXPECT_NE(stored(), QString::fromUtf8(row.shown)) << "a refused number is not kept";
            else EXPECT_EQ(stored(), QString::fromUtf8(row.shown));
        }
    }

    // The editor of a stored exam "a-1" with no theory question on its paper.
    AssessmentEditorPage* editExamWithoutTheory() {
        TAssessment exam = test::teacherAssessment(QStringLiteral("a-1"), QStringLiteral("exam"));
        exam.questions.clear();
        teacher->saveAssessment(exam);
        return pushShown(new AssessmentEditorPage(*teacher->assessment(QStringLiteral("a-1")), false));
    }
};

TEST_F(NumberFieldsTest, TheAssessmentsNumbersTakeOnlyWhatTheyCanHold) {
    open();
    ASSERT_FALSE(HasFatalFailure());
    auto* page = editExamWithoutTheory();

    checkTable(page, "minutesBox", "minutesWhy", "action-save",
               {{"abc", "abc", "Minutes from 1 to 600"},
                {"-5", "-5", "Minutes from 1 to 600"},
                {"abc-5", "abc-5", "Minutes from 1 to 600"},
                {"99999", "99999", "Minutes from 1 to 600"},
                {"0", "0", "Minutes from 1 to 600"},
                {"601", "601", "Minutes from 1 to 600"},
                {"90", "90", ""}},
               [page] { return QString::number(page->working().durationMinutes); });
    checkTable(page, "attemptsBox", "attemptsWhy", "action-save",
               {{"-3", "-3", "Attempts from 1 to 10"},
                {"3", "3", ""},
                {"0", "0", "Attempts from 1 to 10"},
                {"25", "25", "Attempts from 1 to 10"},
                {"x", "x", "Attempts from 1 to 10"},
                {"2", "2", ""}},
               [page] { return QString::number(page->working().attempts()); });
    checkTable(page, "answerAnyBox", "answerAnyWhy", "action-save",
               {{"7", "7", "The paper has no theory question: leave it at 0"}, {"0", "0", ""}},
               [page] { return QString::number(page->working().settings.value("answer_any", qint64(0))); });
    // A refused number puts the hint away: no "Answer any seven" for a
    // paper without theory questions.
    typeOver(page->findChild<QLineEdit*>("answerAnyBox"), "7");
    EXPECT_FALSE(page->findChild<StyledLabel*>("answerAnyHint")->isVisibleTo(page));
}

// A sync landing redraws the form: what the teacher typed and the form
// refused stays in its box, still refused, with Save off and nothing stored.
TEST_F(NumberFieldsTest, ARefusedNumberStaysInItsBoxWhenASyncLands) {
    open();
    ASSERT_FALSE(HasFatalFailure());
    auto* page = editExamWithoutTheory();
    const struct {
        const char* box;
        const char* keys;
        const char* why;
    } refused[] = {{"minutesBox", "601", "minutesWhy"}, {"attemptsBox", "0", "attemptsWhy"}, {"answerAnyBox", "7", "answerAnyWhy"}};
    for (const auto& row : refused) typeOver(page->findChild<QLineEdit*>(row.box), QString::fromUtf8(row.keys));
    const TAssessment kept = page->working();
    const int rebuilds = page->rebuildCount();
    syncAfterChanges();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(test::waitUntil([&] { return page->rebuildCount() > rebuilds && shownAndLaidOut(page); }));

    for (const auto& row : refused) {
        SCOPED_TRACE(row.box);
        auto* box = page->findChild<QLineEdit*>(row.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf8(row.keys));
        EXPECT_FALSE(whyUnder(page, row.why).isEmpty());
    }
    EXPECT_FALSE(page->findChild<QPushButton*>("action-save")->isEnabled());
    EXPECT_FALSE(page->findChild<StyledLabel*>("answerAnyHint")->isVisibleTo(page));
    EXPECT_EQ(page->working().durationMinutes, kept.durationMinutes);
    EXPECT_EQ(page->working().settings, kept.settings);
}

TEST_F(NumberFieldsTest, AQuestionsMarksTakeOnlyWhatTheyCanHold) {
    open();
    ASSERT_FALSE(HasFatalFailure());
    TQuestion theory = test::theoryQuestion("t-1", 5);
    teacher->saveQuestion(theory);
    auto* page = new QuestionEditorPage(*teacher->question(QStringLiteral("t-1")), false);
    pushShown(page);
    checkTable(page, "marksBox", "marksWhy", "saveButton",
               {{"abc-1000", "abc-1000", "Marks from 1 to 100"},
                {"1000", "1000", "Marks from 1 to 100"},
                {"2.5", "2.5", "Marks from 1 to 100"},
                {"0", "0", "Marks from 1 to 100"},
                {"500", "500", "Marks from 1 to 100"},
                {"", "", "Marks from 1 to 100"},
                {"8", "8", ""}},
               [page] { return QString::number(page->working().marks); });
}

} // namespace
} // namespace qb
