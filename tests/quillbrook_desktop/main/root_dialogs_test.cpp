// Every dialog of the student's program opened from its real page, under the
// real root view inside the host's own window, signed in to the demo
// service: each main action must reach the session (a stored change, a page
// it opens, a request the service sees). The dialogs open in a frame over
// the host's window, above the root view that holds the scopes.
#include "demo_desk_window.h"
#include "quillbrook/app/study_app.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/main/desk_app.h"
#include "quillbrook_desktop/main/startup.h"
#include "quillbrook_desktop/screens/exam/exam_result_page.h"
#include "quillbrook_desktop/screens/exam/jamb_exam_screen.h"
#include "quillbrook_desktop/screens/exam/paper_exam_page.h"
#include "quillbrook_desktop/screens/daily/daily_page.h"
#include "quillbrook_desktop/screens/exam/school/school_results.h"
#include "quillbrook_desktop/screens/library/knowledge_books.h"
#include "quillbrook_desktop/screens/library/lessons/lesson_page.h"
#include "quillbrook_desktop/screens/library/lessons/lessons_page.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/lessons/lesson_bank.h"
#include "quillbrook_desktop/tessel/cards.h"
#include "quillbrook_desktop/tessel/panel.h"
#include "quillbrook_desktop/tessel/tessel_scope.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/library/material_reader.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/practice/result_page.h"
#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/shell/shell_search.h"
#include "quillbrook_desktop/shell/shell.h"
#include "testkit/async.h"
#include "testkit/demo/demo_service.h"
#include "testkit/fake_service.h"
#include "testkit/memory_secrets.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace qb {
namespace {

class RootDialogsTest : public test::DemoDeskWindowTest {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(test::DemoDesk::prepareProcess()); }

    void SetUp() override { openDesk(QStringLiteral("dialogs")); }

    // The visible dialog of that name over the host's window, once it shows.
    QDialog* dialogNamed(const QString& name) {
        QDialog* found = nullptr;
        test::waitUntil([&] {
            for (QDialog* d : window->findChildren<QDialog*>(name))
                if (d->isVisible()) found = d;
            return found != nullptr;
        }, 30000);
        return found;
    }

    // Presses the button of that name inside `where`; false when there is none.
    static bool press(QWidget* where, const QString& name) {
        auto* button = where ? where->findChild<QAbstractButton*>(name) : nullptr;
        if (!button || !button->isEnabled()) return false;
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        return true;
    }

    // Back to the shell: every page pushed above it taken off.
    void backToShell() {
        app->pageStack()->popUntilFirst();
        settle();
    }

    // Sits a past paper of `body` from the exam hall's card, through its
    // confirmation; the exam's page, or null.
    QWidget* sitPaper(Shell* shell, const QString& body) {
        shell->nav().go(Section::exam);
        settle();
        auto* card = shell->findChild<QWidget*>(QStringLiteral("papers:") + body);
        if (!press(card, QStringLiteral("sitPaper"))) return nullptr;
        QDialog* confirm = dialogNamed(QStringLiteral("paperDialog"));
        if (!confirm || !press(confirm, QStringLiteral("startExam"))) return nullptr;
        test::waitUntil([&] { return qobject_cast<PaperExamPage*>(top()) || qobject_cast<JambExamScreen*>(top()); });
        settle();
        return top();
    }

    int requestsTo(const QString& path) const {
        int n = 0;
        for (const auto& request : demo->service().requests())
            if (request.path == test::FakeService::apiPath(path)) ++n;
        return n;
    }

    // The reports the service received with the student's syncs.
    int reportsSeen() const {
        int n = 0;
        for (const auto& request : demo->service().requests()) {
            if (request.path != test::FakeService::apiPath(QStringLiteral("/sync"))) continue;
            const Json body = qb::parseJson(request.body);
            if (const auto it = body.find("reports"); it != body.end() && it->is_array()) n += int(it->size());
        }
        return n;
    }
};

TEST_F(RootDialogsTest, EveryStudentDialogsMainActionReachesItsSession) {
    // No exam date yet, so the study guide asks for one.
    Json progress = demo->service().progress();
    progress.erase("countdown");
    demo->service().setProgress(progress);
    Shell* shell = signIn();
    ASSERT_NE(shell, nullptr);
    ASSERT_EQ(app->window(), window.get());
    int reportsBefore = 0;
    QString bookUuid;
    bool leftAnswered = false;
    QString dailyId;

    // Each case: opens its dialog from its page, names it and its main
    // action, and says whether the action reached the session.
    using Act = std::function<bool(QDialog*)>;
    const auto pressing = [](const QString& name) -> Act { return [name](QDialog* d) { return press(d, name); }; };
    struct Case {
        const char* what;
        std::function<bool()> open;
        QString dialog;
        Act act;
        std::function<bool()> reached;
    };
    const QList<Case> cases = {
        {"a past paper's confirmation and the paper page's hand-in",
         [&] { return qobject_cast<PaperExamPage*>(sitPaper(shell, QStringLiteral("WAEC"))) && study->activeExam() &&
                      press(top(), QStringLiteral("handInButton")); },
         QStringLiteral("handInDialog"), pressing(QStringLiteral("dialogYes")),
         [&] { return qobject_cast<ExamResultPage*>(top()) && !study->activeExam(); }},
        {"the paper page's leave",
         [&] { return qobject_cast<PaperExamPage*>(sitPaper(shell, QStringLiteral("NECO"))) &&
                      press(top(), QStringLiteral("leaveButton")); },
         QStringLiteral("leaveDialog"), pressing(QStringLiteral("dialogYes")),
         [&] { return !qobject_cast<PaperExamPage*>(top()) && study->activeExam().has_value(); }},
        {"the exam room's leave",
         [&] {
             // The paper left running above is handed in first.
             backToShell();
             if (std::optional<Sitting> running = study->activeExam()) study->submitExam(*running);
             auto* room = qobject_cast<JambExamScreen*>(sitPaper(shell, QStringLiteral("JAMB")));
             if (!room) return false;
             // The room has no leave button: Esc asks.
             room->setFocus();
             QTest::keyClick(room, Qt::Key_Escape);
             return true;
         },
         QStringLiteral("leaveDialog"), pressing(QStringLiteral("yesButton")),
         [&] { return !qobject_cast<JambExamScreen*>(top()) && study->activeExam().has_value(); }},
        {"the exam room's submit",
         [&] {
             shell->nav().go(Section::exam);
             settle();
             if (!press(shell, QStringLiteral("carryOn"))) return false;
             test::waitUntil([&] { return qobject_cast<JambExamScreen*>(top()) != nullptr; });
             return press(top(), QStringLiteral("submitButton"));
         },
         QStringLiteral("submitDialog"), pressing(QStringLiteral("yesButton")),
         [&] { return qobject_cast<ExamResultPage*>(top()) && !study->activeExam(); }},
        {"a school test's start",
         [&] {
             backToShell();
             shell->nav().go(Section::school);
             settle();
             return press(shell, QStringLiteral("heroStart"));
         },
         QStringLiteral("startDialog"), pressing(QStringLiteral("startYes")),
         [&] { return qobject_cast<PaperExamPage*>(top()) && study->activeSchool().has_value(); }},
        {"a school test's hand-in",
         [&] { return press(top(), QStringLiteral("handInButton")); },
         QStringLiteral("handInDialog"), pressing(QStringLiteral("dialogYes")),
         [&] { return qobject_cast<SchoolHandedInPage*>(top()) && !study->activeSchool(); }},
        {"reporting a question",
         [&] {
             backToShell();
             PracticePage* page = startPractice(shell);
             reportsBefore = reportsSeen();
             return page && press(page, QStringLiteral("reportButton"));
         },
         QStringLiteral("reportDialog"),
         [](QDialog* d) {
             // A reason first: "Send the report" waits for one.
             auto* reason = d->findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^reason_"))).value(0);
             if (!reason) return false;
             QTest::mouseClick(reason, Qt::LeftButton);
             return press(d, QStringLiteral("reportSend"));
         },
         // The session syncs a report on its own.
         [&] { return reportsSeen() == reportsBefore + 1; }},
        {"leaving a practice set",
         [&] {
             auto* page = qobject_cast<PracticePage*>(top());
             if (!page || !page->runner()) return false;
             leftAnswered = page->runner()->sitting().anyAnswered();
             return press(top(), QStringLiteral("backButton"));
         },
         QStringLiteral("leaveDialog"), pressing(QStringLiteral("dialogYes")),
         // Kept when it has an answer; a set with none is not.
         [&] { return !qobject_cast<PracticePage*>(top()) && study->activeSitting().has_value() == leftAnswered; }},
        {"ending a practice set",
         [&] {
             PracticePage* page = startPractice(shell);
             return page && press(page, QStringLiteral("endSession"));
         },
         QStringLiteral("endDialog"), pressing(QStringLiteral("dialogYes")),
         [&] { return qobject_cast<ResultPage*>(top()) && !study->activeSitting(); }},
        {"carrying on with a daily set left half-way for a new practice set",
         [&] {
             backToShell();
             const std::optional<DailyPlan> plan = study->todaysDaily();
             if (!plan) return false;
             Sitting daily = study->startDaily(*plan);
             if (daily.questionIds.isEmpty()) return false;
             daily.answerFor(daily.questionIds.first(), 1, Clock::system()).chosenLabel = QStringLiteral("B");
             study->saveActive(daily);
             dailyId = daily.id;
             return startPractice(shell) != nullptr;
         },
         QStringLiteral("leftSetDialog"), pressing(QStringLiteral("dialogYes")),
         [&] {
             auto* page = qobject_cast<DailyPage*>(top());
             return page && page->sitting().id == dailyId && study->activeSitting() &&
                    study->activeSitting()->id == dailyId;
         }},
        {"downloading a free book",
         [&] {
             backToShell();
             shell->nav().go(Section::knowledge);
             settle();
             if (!press(shell, QStringLiteral("tab:books"))) return false;
             BookCard* card = nullptr;
             test::waitUntil([&] { return (card = shell->findChild<BookCard*>()) != nullptr; });
             if (!card) return false;
             bookUuid = card->book().uuid();
             card->open();
             test::waitUntil([&] { return qobject_cast<MaterialReader*>(top()) != nullptr; });
             settle();
             return press(top(), QStringLiteral("download"));
         },
         QStringLiteral("downloadBookDialog"), pressing(QStringLiteral("confirmDownload")),
         [&] {
             const std::optional<SchoolMaterial> book = study->materials().byUuid(bookUuid);
             return book && study->isSaved(*book);
         }},
        {"the exam date",
         [&] {
             backToShell();
             shell->nav().go(Section::guide);
             settle();
             return press(shell, QStringLiteral("setExamDate"));
         },
         QStringLiteral("examDateDialog"),
         [&](QDialog* d) {
             // The date from the calendar's own dialog, then "Save".
             if (!press(d, QStringLiteral("dateButton"))) return false;
             QDialog* picker = dialogNamed(QStringLiteral("examDatePicker"));
             return picker && press(picker, QStringLiteral("pickerOk")) && press(d, QStringLiteral("saveDate"));
         },
         [&] { return !study->needsExamDate() && requestsTo(QStringLiteral("/exam-target")) == 1; }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.open()) << "the page did not offer its dialog";
        QDialog* dialog = dialogNamed(c.dialog);
        ASSERT_NE(dialog, nullptr) << c.dialog.toStdString() << " did not show";
        EXPECT_EQ(dialog->window(), window.get()) << "the dialog's frame lies over the host's window";
        ASSERT_TRUE(c.act(dialog)) << "the main action could not be pressed";
        EXPECT_TRUE(test::waitUntil(c.reached, 30000));
        settle();
    }
    backToShell();

    // And signing out, the last of them.
    shell->nav().go(Section::settings);
    settle();
    ASSERT_TRUE(press(shell, QStringLiteral("settingsSignOut")));
    QDialog* confirm = dialogNamed(QStringLiteral("signOutDialog"));
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(press(confirm, QStringLiteral("confirmSignOut")));
    EXPECT_TRUE(test::waitUntil([&] { return app->screenKey() == "signed-out"; }, 30000));
}

// The assistant's panel beside the page on top of the window, once shown.
QWidget* besidePanel(QWidget* window) {
    QWidget* found = nullptr;
    test::waitUntil([&] {
        for (QWidget* w : window->findChildren<QWidget*>(QStringLiteral("TesselBeside")))
            if (w->isVisible() && w->findChild<TesselPanel*>() && w->findChild<TesselPanel*>()->isVisible()) found = w;
        return found != nullptr;
    }, 30000);
    return found;
}

TEST_F(RootDialogsTest, AskingAboutALessonOpensTheAssistantBesideTheLesson) {
    Shell* shell = signIn();
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(study->lessons());
    const QList<LessonInfo> lessons = study->lessons()->list();
    ASSERT_FALSE(lessons.isEmpty());
    const auto openOne = [&]() -> LessonPage* {
        spawn(openLesson(shell, lessons.first()), "open a lesson");
        test::waitUntil([&] { return qobject_cast<LessonPage*>(top()) != nullptr; }, 30000);
        settle();
        return qobject_cast<LessonPage*>(top());
    };

    // The lesson's button: the panel shows beside the lesson, which stays
    // on top of the window; the question goes once.
    LessonPage* page = openOne();
    ASSERT_NE(page, nullptr);
    const int asked = requestsTo(QStringLiteral("/tessel/ask"));
    ASSERT_TRUE(press(page, QStringLiteral("askAboutLesson")));
    QWidget* beside = besidePanel(window.get());
    ASSERT_NE(beside, nullptr) << "the student sees the assistant";
    auto* panel = beside->findChild<TesselPanel*>();
    const QRect shown(panel->mapTo(window.get(), QPoint(0, 0)), panel->size());
    EXPECT_EQ(shown.right(), window->rect().right()) << "at the window's right edge";
    EXPECT_GE(shown.height(), window->height() - 60);
    EXPECT_EQ(top(), page);
    EXPECT_TRUE(page->isVisible());
    // A second press lands on the barrier and closes the panel; it does not
    // ask again.
    auto* button = page->findChild<QAbstractButton*>(QStringLiteral("askAboutLesson"));
    const QPoint at = button->mapTo(window.get(), button->rect().center());
    QWidget* hit = window->childAt(at);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == beside || beside->isAncestorOf(hit)) << "the barrier lies over the lesson";
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window.get(), at));
    settle();
    EXPECT_TRUE(test::waitUntil([&] { return requestsTo(QStringLiteral("/tessel/ask")) >= asked + 1; }, 30000));
    settle();
    EXPECT_EQ(requestsTo(QStringLiteral("/tessel/ask")), asked + 1);
    EXPECT_TRUE(test::waitUntil([&] { return window->findChildren<QWidget*>(QStringLiteral("TesselBeside")).isEmpty(); }));

    // Ctrl+J on the lesson opens the same panel, asking nothing.
    QTest::keyClick(page, Qt::Key_J, Qt::ControlModifier);
    settle();
    EXPECT_NE(besidePanel(window.get()), nullptr) << "Ctrl+J shows the assistant beside the lesson";
    EXPECT_EQ(top(), page);
    settle();
    EXPECT_EQ(requestsTo(QStringLiteral("/tessel/ask")), asked + 1);
}

// The lesson of that title on this computer, opened as the Lessons list
// opens it; its page, or null.
LessonPage* openLessonTitled(QWidget* shell, StudyApp& study, const QString& title,
                             const std::function<QWidget*()>& top) {
    std::optional<LessonInfo> found;
    for (const LessonInfo& lesson : study.lessons()->list())
        if (lesson.title == title) found = lesson;
    if (!found) return nullptr;
    spawn(openLesson(shell, *found), "open a lesson");
    test::waitUntil([&] { return qobject_cast<LessonPage*>(top()) != nullptr; }, 30000);
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    return qobject_cast<LessonPage*>(top());
}

// The assistant's newest reply once it has come, or none.
std::optional<TesselMessage> replyAfter(int before) {
    TesselUi* ui = TesselUi::active();
    if (!ui) return std::nullopt;
    test::waitUntil([&] {
        const QList<TesselMessage>& all = ui->tessel().messages();
        return all.size() > before && !all.last().fromUser() && !ui->tessel().thinking();
    }, 30000);
    const QList<TesselMessage>& all = ui->tessel().messages();
    if (all.size() <= before || all.last().fromUser()) return std::nullopt;
    return all.last();
}

TEST_F(RootDialogsTest, AskingAboutALessonSendsItAndTheAnswerIsAboutThatLesson) {
    Shell* shell = signIn();
    ASSERT_NE(shell, nullptr);
    for (const QString& title : {QStringLiteral("Quadratic equations and the formula"), QStringLiteral("Ohm's law")}) {
        SCOPED_TRACE(title.toStdString());
        LessonPage* page = openLessonTitled(shell, *study, title, [this] { return top(); });
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(TesselUi::active());
        const int before = int(TesselUi::active()->tessel().messages().size());
        const int asked = requestsTo(QStringLiteral("/tessel/ask"));
        ASSERT_TRUE(press(page, QStringLiteral("askAboutLesson")));
        ASSERT_TRUE(test::waitUntil([&] { return requestsTo(QStringLiteral("/tessel/ask")) > asked; }, 30000));
        const Json body = parseJson(demo->service().lastRequest("POST", QStringLiteral("/tessel/ask")).body);
        EXPECT_EQ(body.value("question", std::string()), LessonPage::askText().toStdString());
        ASSERT_TRUE(body.contains("lesson_id"));
        EXPECT_EQ(body["lesson_id"], page->info().id);

        const std::optional<TesselMessage> reply = replyAfter(before);
        ASSERT_TRUE(reply);
        EXPECT_TRUE(reply->text.contains(title)) << reply->text.toStdString();
        EXPECT_FALSE(reply->text.contains(QLatin1String("mole"))) << reply->text.toStdString();
        bool moleCard = false;
        for (const TesselCard& card : reply->cards) moleCard = moleCard || card.label().contains(QLatin1String("mole"));
        EXPECT_FALSE(moleCard);
        // A click beside the panel closes it.
        QWidget* beside = besidePanel(window.get());
        ASSERT_NE(beside, nullptr);
        QTest::mouseClick(beside, Qt::LeftButton, {}, QPoint(5, beside->height() / 2));
        ASSERT_TRUE(test::waitUntil([&] { return window->findChildren<QWidget*>(QStringLiteral("TesselBeside")).isEmpty(); }));
        backToShell();
    }
}

TEST_F(RootDialogsTest, AToolCardBesideALessonOpensOverTheLessonAndGoingBackReturnsToIt) {
    Shell* shell = signIn();
    ASSERT_NE(shell, nullptr);
    LessonPage* page = openLessonTitled(shell, *study, QStringLiteral("Quadratic equations and the formula"),
                                        [this] { return top(); });
    ASSERT_NE(page, nullptr);
    const int depth = app->pageStack()->depth();
    ASSERT_TRUE(TesselUi::active());
    const int before = int(TesselUi::active()->tessel().messages().size());
    ASSERT_TRUE(press(page, QStringLiteral("askAboutLesson")));
    ASSERT_TRUE(replyAfter(before));
    QWidget* beside = besidePanel(window.get());
    ASSERT_NE(beside, nullptr);
    TesselActionTile* toolCard = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        for (auto* tile : beside->findChildren<TesselActionTile*>())
            if (tile->label().startsWith(QLatin1String("Try it in the Quadratic explorer"))) toolCard = tile;
        return toolCard != nullptr;
    }, 30000));
    QTest::mouseClick(toolCard, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return qobject_cast<ToolHost*>(top()) != nullptr; }, 30000));
    settle();
    EXPECT_EQ(qobject_cast<ToolHost*>(top())->toolId(), QStringLiteral("quadratic"));
    EXPECT_EQ(app->pageStack()->depth(), depth + 1) << "the tool stands over the lesson";
    EXPECT_TRUE(test::waitUntil([&] { return window->findChildren<QWidget*>(QStringLiteral("TesselBeside")).isEmpty(); }))
        << "the panel beside the lesson closed";

    // Esc, where the keyboard is, goes back to the lesson, not to the list.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window.get(), Qt::Key_Escape);
    settle();
    if (qobject_cast<ToolHost*>(top())) {
        // The first Esc let go of a typed value of the tool.
        focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key_Escape);
        settle();
    }
    EXPECT_EQ(top(), page);
    EXPECT_EQ(app->pageStack()->depth(), depth);
}

TEST_F(RootDialogsTest, TheSearchHintsOwnExampleFindsItsChemistryTopic) {
    Shell* shell = signIn();
    ASSERT_NE(shell, nullptr);
    shell->openSearch();
    settle();
    QTest::keyClicks(shell->searchView()->field(), QStringLiteral("mole concept"));
    settle();
    bool found = false;
    for (const SearchRow& row : shell->searchView()->rows())
        if (row.kind == SearchRow::Kind::topic && row.subtitle == QLatin1String("Chemistry")) found = true;
    EXPECT_TRUE(found) << "the hint's example finds no chemistry topic";
}

} // namespace
} // namespace qb
