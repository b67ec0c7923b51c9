// The student's own sets and sittings as Home and History show them, through
// the real root view inside the host's window, signed in to the demo: every
// set left half-way is offered, an untouched one is not kept, and the school
// sittings are listed with the rest.
#include "demo_desk_window.h"
#include "quillbrook/app/study_app.h"
#include "quillbrook/school/school_store.h"
#include "quillbrook/school/school_test.h"
#include "quillbrook_desktop/screens/home/history_page.h"
#include "quillbrook_desktop/screens/home/home_page.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

class RootSetsTest : public test::DemoDeskWindowTest {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(test::DemoDesk::prepareProcess()); }

    void SetUp() override { openDesk(QStringLiteral("sets")); }

    // The visible dialog of that name over the window, or null.
    QDialog* shownDialog(const QString& name) const {
        for (QDialog* d : window->findChildren<QDialog*>(name))
            if (d->isVisible()) return d;
        return nullptr;
    }

    // The shell's page of that kind once it shows (the one it left may not
    // have gone yet), or null.
    template <typename Page>
    static Page* shownPage(Shell* shell) {
        Page* page = nullptr;
        test::waitUntil([&] {
            for (Page* shown : shell->findChildren<Page*>())
                if (shown->isVisible()) page = shown;
            return page != nullptr;
        });
        return page;
    }

    static QString bodyOf(QDialog* dialog) {
        const QList<StyledLabel*> labels = dialog->findChildren<StyledLabel*>();
        return labels.size() > 1 ? labels[1]->text() : QStringLiteral("<none>");
    }

    static int answered(const Sitting& s) {
        return int(std::count_if(s.answers.cbegin(), s.answers.cend(), [](const AnswerDraft& a) { return a.answered(); }));
    }

    // Answers `count` questions of the set on top (A, checked, on), then
    // leaves it with Esc and "Leave"; the leave dialog's sentence.
    QString answerAndLeave(int count) {
        for (int i = 0; i < count; ++i)
            for (const Qt::Key key : {Qt::Key_A, Qt::Key_Return, Qt::Key_Return}) {
                QTest::keyClick(top(), key);
                settle();
            }
        QTest::keyClick(top(), Qt::Key_Escape);
        settle();
        QDialog* leave = shownDialog(QStringLiteral("leaveDialog"));
        if (!leave) return QStringLiteral("<no leave dialog>");
        const QString said = bodyOf(leave);
        QTest::mouseClick(leave->findChild<QAbstractButton*>(QStringLiteral("dialogYes")), Qt::LeftButton);
        settle();
        return said;
    }

    // The left-set questions a new set asks, each closed with Esc (kept);
    // the sets they named.
    QStringList closeLeftSetQuestions() {
        QStringList asked;
        while (QDialog* dialog = shownDialog(QStringLiteral("leftSetDialog"))) {
            asked.append(bodyOf(dialog));
            QTest::keyClick(dialog, Qt::Key_Escape);
            settle();
            if (asked.size() > 5) break;
        }
        return asked;
    }
};

TEST_F(RootSetsTest, HomeOffersEveryHalfDoneSetAndNoUntouchedOne) {
    Shell* shell = signIn();
    ASSERT_NE(shell, nullptr);

    // A set with two answers, then a newer one with one: both left half-way.
    PracticePage* first = startPractice(shell);
    ASSERT_NE(first, nullptr);
    const QString firstId = first->sitting().id;
    EXPECT_EQ(answerAndLeave(2), "Your answers are kept. Carry on from Home whenever you like.");
    PracticePage* second = startPractice(shell);
    ASSERT_NE(second, nullptr);
    const QString secondId = second->sitting().id;
    const QStringList askedFirst = closeLeftSetQuestions();
    ASSERT_EQ(askedFirst.size(), 1);
    EXPECT_TRUE(askedFirst[0].contains(QStringLiteral(" at 2 of "))) << askedFirst[0].toStdString();
    EXPECT_EQ(answerAndLeave(1), "Your answers are kept. Carry on from Home whenever you like.");

    // A third set asks about both, newest first, and is left untouched: it
    // is neither said to be kept nor kept.
    ASSERT_NE(startPractice(shell), nullptr);
    const QStringList asked = closeLeftSetQuestions();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].contains(QStringLiteral(" at 1 of "))) << asked[0].toStdString();
    EXPECT_TRUE(asked[1].contains(QStringLiteral(" at 2 of "))) << asked[1].toStdString();
    EXPECT_EQ(answerAndLeave(0), "You have not answered any question yet, so this set is not kept.");
    EXPECT_FALSE(study->activeSitting()) << "the untouched set was forgotten";

    // Home: one card per half-done set, the newest first, none for the empty one.
    shell->nav().go(Section::home);
    settle();
    auto* home = shownPage<HomePage>(shell);
    ASSERT_NE(home, nullptr);
    QStringList lines;
    QList<QWidget*> cards;
    for (QWidget* card : home->findChildren<QWidget*>(QStringLiteral("continuePractice")))
        if (card->isVisible()) {
            cards.append(card);
            lines.append(card->findChild<QLabel*>(QStringLiteral("continueLine"))->text());
        }
    ASSERT_EQ(lines.size(), 2) << lines.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1 of "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2 of "))) << lines[1].toStdString();

    // The older card carries on with its own answers, and the newer set stays
    // offered beside it.
    QTest::mouseClick(cards[1]->findChild<QAbstractButton*>(QStringLiteral("continueButton")), Qt::LeftButton);
    settle();
    auto* resumed = qobject_cast<PracticePage*>(top());
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->sitting().id, firstId);
    EXPECT_EQ(answered(resumed->sitting()), 2);
    EXPECT_EQ(study->activeSitting()->id, firstId);
    const QList<Sitting> halfDone = study->halfDoneSittings();
    ASSERT_EQ(halfDone.size(), 2);
    EXPECT_EQ(halfDone[1].id, secondId);
}

TEST_F(RootSetsTest, HistoryListsTheSchoolSittingsUnderEverythingAndSchoolTests) {
    Shell* shell = signIn();
    ASSERT_NE(shell, nullptr);

    // The two open tests handed in, each with its first option chosen; with
    // the English test marked earlier, three school sittings.
    QStringList ids;
    for (const SchoolTest& listed : study->school().tests()) {
        if (study->schoolStatus(listed) != QLatin1String("open")) continue;
        const SchoolTest test = listed.questions ? listed : test::runTask(study->openSchoolTest(listed), 60000);
        Sitting sitting = study->startSchoolTest(test);
        for (const qint64 id : sitting.questionIds) sitting.answerFor(id, 1, Clock::system()).chosenLabel = QStringLiteral("A");
        study->schoolOnScreen(sitting);
        ids.append(study->submitExam(sitting).id);
        study->schoolOnScreen(std::nullopt);
        ASSERT_TRUE(test::waitUntil([&] { return study->school().pendingCount() == 0; }, 60000));
    }
    ASSERT_EQ(ids.size(), 2) << "the demo's open school tests";
    const QStringList handedIn = ids;
    ids.append(QStringLiteral("demo-result-english-1"));

    shell->nav().go(Section::history);
    settle();
    auto* history = shownPage<HistoryPage>(shell);
    ASSERT_NE(history, nullptr);
    const auto listed = [&](const QString& id) { return history->findChild<QWidget*>(QStringLiteral("historyRow:") + id); };
    // The service lists them after the sync that takes them up.
    ASSERT_TRUE(test::waitUntil([&] {
        test::runTask(study->sync(), 60000);
        settle();
        return std::all_of(ids.cbegin(), ids.cend(), listed);
    }, 60000));
    for (const QString& id : ids) {
        QWidget* row = listed(id);
        EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("rowMode"))->text(), "School test");
        EXPECT_EQ(row->findChild<QWidget*>(QStringLiteral("rowAction")), nullptr) << "a school test row has no button";
    }
    // Marked and released: its marks and their pill; still with the
    // teacher: said so, without a pill.
    QWidget* marked = listed(QStringLiteral("demo-result-english-1"));
    EXPECT_EQ(marked->findChild<QLabel*>(QStringLiteral("rowTitle"))->text(), "English test: concord");
    EXPECT_EQ(marked->findChild<QLabel*>(QStringLiteral("rowResult"))->text(), "3 / 4");
    EXPECT_NE(marked->findChild<QWidget*>(QStringLiteral("rowPill")), nullptr);
    for (const QString& id : handedIn) {
        EXPECT_EQ(listed(id)->findChild<QLabel*>(QStringLiteral("rowResult"))->text(), "Waiting for your teacher");
        EXPECT_EQ(listed(id)->findChild<QWidget*>(QStringLiteral("rowPill")), nullptr);
    }

    QTest::mouseClick(history->findChild<QAbstractButton*>(QStringLiteral("filter:school_exam")), Qt::LeftButton);
    settle();
    int rows = 0;
    for (QWidget* row : history->findChildren<QWidget*>())
        if (row->objectName().startsWith(QStringLiteral("historyRow:"))) {
            ++rows;
            EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("rowMode"))->text(), "School test");
        }
    for (const QString& id : ids) EXPECT_NE(listed(id), nullptr);
    EXPECT_GE(rows, 3);
}

} // namespace
} // namespace qb
