#include "quillbrook_desktop/screens/exam/paper_exam_page.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/desktop/app_window.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/school/school_store.h"
#include "quillbrook/ui/app_lifecycle.h"
#include "quillbrook_desktop/screens/exam/exam_result_page.h"
#include "quillbrook_desktop/screens/exam/paper_exam_views.h"
#include "quillbrook_desktop/screens/exam/school/school_results.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/widgets/bounded_text_edit.h"
#include "quillbrook_desktop/widgets/typed_answer_box.h"
#include "testkit/async.h"
#include "testkit/desktop_motion.h"
#include "testkit/fake_school_routes.h"
#include "testkit/manual_animations.h"
#include "testkit/manual_tickers.h"
#include "testkit/recording_host.h"
#include "testkit/screen_host.h"
#include "testkit/study_session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QPointer>
#include <QSet>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <memory>

namespace qb {
namespace {

using test::FakeSchoolRoutes;
using test::ManualTickers;
using test::RecordingHost;
using test::runTask;
using test::ScreenHost;
using test::StudySession;
using test::waitUntil;

constexpr int kTick = PaperExamSession::kTickMs;
constexpr int kLeaving = PaperExamSession::kLeavingMs;
constexpr int kTyping = PaperExamSession::kTypingMs;
constexpr int kWelcome = PaperExamSession::kWelcomeMs;
constexpr int kCheckIn = 15'000;

enum class Kind { locked, unlocked, paper };

// `objectives` choice questions (A-D, right "B") then `theory` theory ones.
Json paperJson(int objectives, int theory) {
    Json list = Json::array();
    for (int i = 1; i <= objectives; ++i) {
        Json options = Json::array();
        for (const char* label : {"A", "B", "C", "D"})
            options.push_back(Json{{"label", label}, {"body", std::string("Option ") + label},
                                   {"right", std::string(label) == "B"}});
        list.push_back(Json{{"uuid", "q-" + std::to_string(i)}, {"stem", "Objective " + std::to_string(i)},
                            {"type", "single_choice"}, {"marks", 1}, {"options", options}});
    }
    for (int i = 1; i <= theory; ++i)
        list.push_back(Json{{"uuid", "t-" + std::to_string(i)}, {"stem", "Theory " + std::to_string(i)},
                            {"type", "theory"}, {"marks", 5}});
    return list;
}

// A signed-in session with a WAEC paper of five questions, the school routes
// on loopback, hand-fired tickers, a lifecycle set by hand and a recording
// window host. A handed-in school sitting shows on the handed-in page.
class PaperFixture {
public:
    PaperFixture() {
        test::PackBuilder pack(4);
        pack.subject("Biology", "biology").paper(40, "WAEC", 2019).topic(1, "Cells");
        for (int i = 0; i < 5; ++i) pack.question(test::choiceQuestion(4001 + i, {1}, 40, i + 1));
        session.install({pack});
        app = &session.signedIn();
        app->setSchoolTickers(tickers.factory());
        host = std::make_unique<ScreenHost>(*app);
    }
    ~PaperFixture() {
        host.reset();
        RecordingHost::drain();
        // No request may reach the school routes after they go.
        session.close(*app);
    }

    Sitting pastPaper() {
        const SubjectInfo subject = StudySession::subject(*app, 4);
        for (const PaperInfo& p : app->bank()->papers(4))
            if (p.paperId == 40) return app->startPaperExam(subject, p);
        throw std::runtime_error("no paper");
    }

    // A school test open now, `minutes` long (0: untimed), its questions in
    // the order given.
    Sitting schoolTest(bool locked, int minutes = 30, Json questions = paperJson(5, 0),
                       Json settings = Json::object()) {
        const QDateTime now = session.clock.nowUtc();
        settings["fullscreen"] = locked;
        settings["shuffle_questions"] = false;
        settings["shuffle_options"] = false;
        school.addTest(Json{{"uuid", "s-1"},
                            {"title", "Biology test"},
                            {"kind", "test"},
                            {"question_count", questions.size()},
                            {"duration_minutes", minutes},
                            {"opens_at", isoUtc(now.addSecs(-3600))},
                            {"closes_at", isoUtc(now.addSecs(3 * 3600))},
                            {"settings", settings}},
                       questions, false);
        runTask(app->syncSchool());
        return app->startSchoolTest(*app->school().test(QStringLiteral("s-1")));
    }

    Sitting sitting(Kind kind) { return kind == Kind::paper ? pastPaper() : schoolTest(kind == Kind::locked); }

    // Pushes the page and lets its first frame run; a school page waits for
    // its first check-in.
    PaperExamPage* open(const Sitting& sitting) {
        page = new PaperExamPage(sitting, PaperExamOptions{&session.clock, tickers.factory(), &lifecycle});
        host->push(page);
        ScreenHost::settle();
        if (sitting.mode == QLatin1String("school"))
            EXPECT_TRUE(waitUntil([&] { return app->schoolControl().has_value(); }));
        ScreenHost::settle();
        return page;
    }

    // A school test of one typed question, open on it; its answer box.
    TypedAnswerBox* openOnATypedQuestion(bool locked = false) {
        open(schoolTest(locked, 30, paperJson(1, 1)));
        key(Qt::Key_N);
        return page->typedBox();
    }

    void key(int k) {
        QWidget* target = QApplication::focusWidget();
        if (!target) target = host->focusWidget();
        if (!target) target = host.get();
        QString text;
        if (k >= Qt::Key_A && k <= Qt::Key_Z) text = QChar(k);
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        ScreenHost::settle();
    }

    void click(QWidget* in, const QString& name) {
        auto* b = in ? in->findChild<QAbstractButton*>(name) : nullptr;
        ASSERT_NE(b, nullptr) << name.toStdString();
        b->click();
        ScreenHost::settle();
    }

    void fire(int ms, int times = 1) {
        for (int i = 0; i < times; ++i) {
            session.clock.advance(ms);
            tickers.fire(ms);
        }
        ScreenHost::settle();
    }

    // The check-ins answer `reply` from now on; one is sent and its answer
    // has reached the session.
    void checkIn(Json reply) {
        school.checkInReply = reply;
        tickers.fire(kCheckIn);
        const std::string state = reply.value("state", std::string());
        const auto arrived = [&] {
            if (state != "writing" && state != "paused") return !app->activeSchool().has_value();
            if (app->schoolControl() != QString::fromStdString(state)) return false;
            if (reply.value("notice", Json()).is_object() != app->announcement().has_value()) return false;
            if (reply.value("watch", Json()).is_object() != app->schoolWatch().has_value()) return false;
            if (const auto at = reply.find("deadline_at"); at != reply.end())
                return app->activeSchool()->deadlineAt == parseIso(QString::fromStdString(at->get<std::string>()));
            return true;
        };
        // A check-in still on its way lets the tick pass: tick again until
        // this answer is in.
        EXPECT_TRUE(waitUntil([&] {
            if (arrived()) return true;
            tickers.fire(kCheckIn);
            return false;
        }));
        ScreenHost::settle();
    }

    void lifecycleTo(Lifecycle state) {
        lifecycle.set(state);
        ScreenHost::settle();
    }

    QStringList events() {
        const std::optional<Sitting> active = app->activeSchool();
        const Sitting& s = active ? *active : *handed();
        QStringList types;
        if (const auto it = s.criteria.find("events"); it != s.criteria.end())
            for (const Json& e : *it) types.append(QString::fromStdString(e["type"].get<std::string>()));
        return types;
    }

    bool closed() { return host->top() == host->first(); }
    QString exitCode(int n) { return school.exitCode(app->activeSchool()->id, n); }

    RecordingHost window;
    StudySession session;
    FakeSchoolRoutes school{session.service};
    StudyApp* app = nullptr;
    std::unique_ptr<ScreenHost> host;
    ManualTickers tickers;
    ManualLifecycle lifecycle;
    PaperExamPage* page = nullptr;
    // The sitting of the handed-in page on top, once there is one.
    std::optional<Sitting> handed() const {
        if (auto* page = qobject_cast<SchoolHandedInPage*>(host->top())) return page->sitting();
        return std::nullopt;
    }
    // Whether the handed-in page arrives: the hand-in may still be on its
    // way to the school's server when the step that caused it returns.
    bool handedIn() const {
        return waitUntil([&] { return handed().has_value(); });
    }
};

bool examLocked() {
    RecordingHost::drain();
    return AppWindow::isExamLocked().value();
}

QString label(QWidget* in, const QString& name) {
    auto* l = in->findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<none>");
}

// ---- Leaving the window ---------------------------------------------------------------

class LeavingTheWindow : public ::testing::TestWithParam<Kind> {};

TEST_P(LeavingTheWindow, FollowsTheStateTable) {
    const Kind kind = GetParam();
    PaperFixture f;
    f.open(f.sitting(kind));

    // Back within 2 s: nothing on a locked test; one event per loss on an
    // unlocked one; a past paper never watches the window.
    f.lifecycleTo(Lifecycle::inactive);
    f.fire(kLeaving / 2);
    f.lifecycleTo(Lifecycle::resumed);
    f.fire(kLeaving);
    EXPECT_FALSE(f.closed());
    if (kind == Kind::paper) {
        EXPECT_TRUE(f.app->activeExam());
    } else {
        EXPECT_EQ(f.events(), kind == Kind::locked ? QStringList() : QStringList{"focus_lost"});
    }

    // Hidden: a locked test is handed in at once; an unlocked one records it.
    f.lifecycleTo(Lifecycle::hidden);
    switch (kind) {
    case Kind::locked:
        ASSERT_TRUE(f.handedIn());
        EXPECT_EQ(f.events(), (QStringList{"tab_hidden", "left_handed_in"}));
        EXPECT_EQ(f.handed()->criteria["left_window"], true);
        EXPECT_EQ(f.host->top()->objectName(), QStringLiteral("schoolHandedInPage"));
        EXPECT_FALSE(examLocked());
        EXPECT_EQ(AppWindow::protectCount(), 0);
        return;
    case Kind::unlocked:
        EXPECT_FALSE(f.handed());
        EXPECT_EQ(f.events(), (QStringList{"focus_lost", "tab_hidden"}));
        break;
    case Kind::paper:
        EXPECT_FALSE(f.app->activeExam()->criteria.contains("events"));
        break;
    }
    f.lifecycleTo(Lifecycle::resumed);

    // Leaving by choice: saved where it was, "fullscreen_exit" on a school
    // test, and nothing handed in.
    f.key(Qt::Key_Right);
    f.key(Qt::Key_Escape);
    QDialog* dialog = f.host->dialog(QStringLiteral("leaveDialog"));
    ASSERT_NE(dialog, nullptr);
    f.click(dialog, QStringLiteral("dialogYes"));
    EXPECT_TRUE(f.closed());
    EXPECT_FALSE(f.handed());
    EXPECT_FALSE(f.app->examOnScreen());
    EXPECT_EQ(AppWindow::protectCount(), 0);
    if (kind == Kind::unlocked) {
        EXPECT_EQ(f.events(), (QStringList{"focus_lost", "tab_hidden", "fullscreen_exit"}));
        EXPECT_EQ(f.app->activeSchool()->position, 1);
        EXPECT_FALSE(f.app->schoolOnScreenId()) << "the check-ins stop";
        // Taken up again, it opens where it was.
        PaperExamPage* again = f.open(*f.app->activeSchool());
        EXPECT_EQ(again->session()->index(), 1);
    } else {
        EXPECT_EQ(f.app->activeExam()->position, 1);
        EXPECT_FALSE(f.app->activeExam()->criteria.contains("events"));
    }
}

INSTANTIATE_TEST_SUITE_P(Sittings, LeavingTheWindow, ::testing::Values(Kind::locked, Kind::unlocked, Kind::paper),
                         [](const auto& info) {
                             return std::string(info.param == Kind::locked     ? "LockedTest"
                                                : info.param == Kind::unlocked ? "UnlockedSchoolTest"
                                                                               : "PastPaper");
                         });

TEST(PaperExamPage, ALockedTestLeftForTwoSecondsIsHandedInEvenWhilePaused) {
    PaperFixture f;
    f.open(f.schoolTest(true));
    f.checkIn(Json{{"state", "paused"}, {"watch", nullptr}, {"notice", nullptr}});
    ASSERT_TRUE(f.page->cover()->paused());
    f.lifecycleTo(Lifecycle::inactive);
    f.fire(kLeaving);
    ASSERT_TRUE(f.handedIn());
    EXPECT_EQ(f.events(), (QStringList{"focus_lost", "left_handed_in"}));
}

TEST(PaperExamPage, AnAcceptedCodeOpensTheLockOnceAndComingBackLocksItAgain) {
    PaperFixture f;
    f.open(f.schoolTest(true));
    EXPECT_TRUE(examLocked());
    EXPECT_EQ(f.page->lockChipShown(), QStringLiteral("Locked until you hand in"));

    // A code, then "Lock it again now": locked again, no event.
    f.key(Qt::Key_Escape);
    auto* dialog = qobject_cast<ExitCodeDialog*>(f.host->dialog(QStringLiteral("exitCodeDialog")));
    ASSERT_NE(dialog, nullptr);
    const QString first = f.exitCode(1);
    dialog->field()->setText(first.left(4) + u' ' + first.mid(4));
    f.click(dialog, QStringLiteral("dialogYes"));
    EXPECT_FALSE(f.host->dialog(QStringLiteral("exitCodeDialog")));
    EXPECT_FALSE(examLocked());
    EXPECT_EQ(AppWindow::protectCount(), 1) << "capture protection stays";
    EXPECT_EQ(f.page->lockChipShown(), QStringLiteral("Open once, by your teacher"));
    QWidget* banner = f.page->findChild<QWidget*>(QStringLiteral("exitBanner"));
    ASSERT_TRUE(banner && banner->isVisible());
    f.click(banner, QStringLiteral("exitBannerButton"));
    EXPECT_TRUE(examLocked());
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(f.events(), QStringList{"exit_allowed"});

    // A second code, the window left and come back to.
    f.key(Qt::Key_Escape);
    dialog = qobject_cast<ExitCodeDialog*>(f.host->dialog(QStringLiteral("exitCodeDialog")));
    ASSERT_NE(dialog, nullptr);
    dialog->field()->setText(f.exitCode(2));
    f.click(dialog, QStringLiteral("dialogYes"));
    f.lifecycleTo(Lifecycle::inactive);
    f.lifecycleTo(Lifecycle::hidden);
    f.fire(kLeaving);
    EXPECT_FALSE(f.handed()) << "an open exit lets the student leave once";
    f.lifecycleTo(Lifecycle::resumed);
    QWidget* welcome = f.page->findChild<QWidget*>(QStringLiteral("welcomeBack"));
    EXPECT_TRUE(welcome->isVisible());
    EXPECT_TRUE(examLocked());
    EXPECT_EQ(f.events(), (QStringList{"exit_allowed", "exit_allowed", "exit_back"}));
    f.fire(kWelcome);
    EXPECT_FALSE(welcome->isVisible());

    // Leaving again hands it in.
    f.lifecycleTo(Lifecycle::hidden);
    ASSERT_TRUE(f.handedIn());
    EXPECT_EQ(f.events().mid(3), (QStringList{"tab_hidden", "left_handed_in"}));
}

TEST(PaperExamPage, ExitCodesAreRefusedWithTheirReasons) {
    PaperFixture f;
    f.open(f.schoolTest(true));
    const auto tryCode = [&](const QString& code) {
        auto* dialog = qobject_cast<ExitCodeDialog*>(f.host->dialog(QStringLiteral("exitCodeDialog")));
        if (!dialog) {
            f.key(Qt::Key_Escape);
            dialog = qobject_cast<ExitCodeDialog*>(f.host->dialog(QStringLiteral("exitCodeDialog")));
        }
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return QStringLiteral("<no dialog>");
        QPointer<ExitCodeDialog> open(dialog);
        dialog->field()->setText(code);
        QTest::keyClick(dialog->field(), Qt::Key_Return);
        ScreenHost::settle();
        return open && open->isVisible() ? open->refusal() : QStringLiteral("<accepted>");
    };
    const QString code = f.exitCode(1);
    EXPECT_EQ(tryCode(QStringLiteral("1234 5678")), QStringLiteral("That code does not work. Check it with your teacher."));
    EXPECT_EQ(tryCode(code.left(4) + u' ' + code.mid(4)), QStringLiteral("<accepted>"));
    f.page->askExit(); // locks it again
    EXPECT_EQ(tryCode(code), QStringLiteral("That code has been used already. Ask your teacher for a new one."));
    tryCode(QStringLiteral("0000 0000"));
    tryCode(QStringLiteral("0000 0001"));
    EXPECT_TRUE(tryCode(f.exitCode(2)).startsWith(QStringLiteral("Too many wrong codes. Try again in ")));
    f.click(f.host->dialog(QStringLiteral("exitCodeDialog")), QStringLiteral("dialogNo"));
    EXPECT_FALSE(f.page->session()->dialogOpen());
    EXPECT_EQ(f.host->focusWidget(), f.page) << "the keys come back to the page";
}

// ---- The clock and the invigilator -------------------------------------------------------

TEST(PaperExamPage, TheClockHandsInOnceAtZeroWithAnExitOrADialogOpen) {
    for (const char* open : {"exit", "calculatorDialog", "handInDialog"}) {
        SCOPED_TRACE(open);
        PaperFixture f;
        f.open(f.schoolTest(true, 1));
        if (std::string(open) == "exit") {
            f.key(Qt::Key_Escape);
            auto* dialog = qobject_cast<ExitCodeDialog*>(f.host->dialog(QStringLiteral("exitCodeDialog")));
            dialog->field()->setText(f.exitCode(1));
            f.click(dialog, QStringLiteral("dialogYes"));
        } else if (std::string(open) == "calculatorDialog") {
            f.click(f.page, QStringLiteral("calculatorButton"));
        } else {
            f.key(Qt::Key_S);
        }
        if (std::string(open) != "exit") ASSERT_NE(f.host->dialog(QString::fromLatin1(open)), nullptr);
        f.fire(kTick, 59);
        EXPECT_FALSE(f.handed());
        f.fire(kTick, 3);
        ASSERT_TRUE(f.handedIn());
        EXPECT_TRUE(f.handed()->timeUp);
        EXPECT_EQ(f.host->dialog(), nullptr);
        // One hand-in, wherever it is now: still waiting here, on its way, or kept by the school.
        QSet<QString> ids;
        for (const SchoolHandIn& h : f.app->school().waiting()) ids.insert(h.id);
        for (const QString& id : f.school.handInsKept().keys()) ids.insert(id);
        EXPECT_EQ(ids.size(), 1) << "handed in once";
    }
}

TEST(PaperExamPage, AnUntimedPaperHasNoClock) {
    PaperFixture f;
    f.open(f.schoolTest(false, 0));
    EXPECT_FALSE(f.tickers.active(kTick));
    EXPECT_EQ(f.page->clockShown(), QStringLiteral("No time limit"));
    f.fire(24 * 3600 * 1000);
    EXPECT_FALSE(f.handed());
}

TEST(PaperExamPage, APauseCoversThePageAndStopsTheClocksHandIn) {
    PaperFixture f;
    f.open(f.schoolTest(false, 1));
    f.checkIn(Json{{"state", "paused"},
                   {"message", "Wait for the bell."},
                   {"watch", {{"screen", true}, {"camera", true}, {"every", 5}}},
                   {"notice", nullptr}});
    PausedCover* cover = f.page->cover();
    EXPECT_TRUE(cover->paused());
    EXPECT_TRUE(cover->shade()->isVisible());
    EXPECT_EQ(cover->messageText(), QStringLiteral("Wait for the bell."));
    EXPECT_EQ(cover->watchNotice()->text(), QStringLiteral("Your teacher is watching your screen and camera"));

    // Clicks land on the cover, keys do nothing.
    QWidget* tile = f.page->findChild<QWidget*>(QStringLiteral("option A"));
    ASSERT_NE(tile, nullptr);
    QWidget* hit = f.page->childAt(tile->mapTo(f.page, tile->rect().center()));
    EXPECT_TRUE(hit == cover->shade() || cover->shade()->isAncestorOf(hit));
    for (int k : {Qt::Key_Right, Qt::Key_A, Qt::Key_F, Qt::Key_S}) f.key(k);
    EXPECT_EQ(f.page->session()->index(), 0);
    EXPECT_EQ(f.page->session()->answered(), 0);
    EXPECT_EQ(f.host->dialog(), nullptr);

    f.fire(kTick, 90);
    EXPECT_FALSE(f.handed()) << "a paused test is never handed in by the clock";
    EXPECT_EQ(f.page->clockShown(), QStringLiteral("00:00"));

    // Writing again: the cover goes and the clock hands it in.
    f.checkIn(Json{{"state", "writing"}, {"watch", nullptr}, {"notice", nullptr}});
    EXPECT_FALSE(cover->paused());
    EXPECT_FALSE(cover->watchNotice()->isVisible());
    f.fire(kTick);
    ASSERT_TRUE(f.handedIn());
    EXPECT_TRUE(f.handed()->timeUp);
}

TEST(PaperExamPage, TheInvigilatorsEndClosesDialogAndPageAndStopAndHandInHandsTheAnswersIn) {
    struct Case {
        const char* state;
        bool handsIn;
    };
    for (const Case c : {Case{"submitted", true}, Case{"removed", false}, Case{"restarted", false}}) {
        SCOPED_TRACE(c.state);
        PaperFixture f;
        const Sitting sitting = f.schoolTest(true);
        f.open(sitting);
        f.key(Qt::Key_B);
        f.key(Qt::Key_S);
        ASSERT_NE(f.host->dialog(QStringLiteral("handInDialog")), nullptr);
        f.checkIn(Json{{"state", c.state}});
        ASSERT_TRUE(waitUntil([&] { return f.closed(); }));
        ScreenHost::settle();
        EXPECT_EQ(f.host->dialog(), nullptr);
        EXPECT_FALSE(f.handed()) << "the page closes: the hand-in is the invigilator's";
        EXPECT_FALSE(f.app->activeSchool());
        EXPECT_FALSE(f.app->examOnScreen());
        EXPECT_FALSE(examLocked());
        if (!c.handsIn) {
            EXPECT_EQ(f.app->school().pendingCount() + f.school.handInsKept().size(), 0);
            continue;
        }
        // The answers saved on this computer go to be marked, at the next sync.
        EXPECT_EQ(f.app->schoolNotice(), QStringLiteral("Your invigilator handed in your answers."));
        ASSERT_TRUE(waitUntil([&] { return f.school.handInsKept().contains(sitting.id); }));
        const Json body = f.school.handInsKept().value(sitting.id);
        EXPECT_EQ(body["time_up"], false);
        EXPECT_EQ(body["answers"][0]["question_uuid"], "q-1");
        EXPECT_EQ(body["answers"][0]["chosen"], "B");
    }
}

TEST(PaperExamPage, TheInvigilatorsStopHandsInTheWordsTypedJustBefore) {
    PaperFixture f;
    TypedAnswerBox* box = f.openOnATypedQuestion();
    ASSERT_NE(box, nullptr);
    const QString id = f.app->activeSchool()->id;
    box->field()->setFocus();
    QTest::keyClicks(box->field(), QStringLiteral("Osmosis"));
    f.fire(kTyping);
    // The last words are still waiting for their typed save when the stop comes.
    QTest::keyClicks(box->field(), QStringLiteral(" is diffusion"));
    ScreenHost::settle();
    ASSERT_TRUE(f.page->session()->typingPending());
    f.checkIn(Json{{"state", "submitted"}});
    ASSERT_TRUE(waitUntil([&] { return f.closed(); }));
    ASSERT_TRUE(waitUntil([&] { return f.school.handInsKept().contains(id); }));
    const Json body = f.school.handInsKept().value(id);
    EXPECT_EQ(body["answers"][1]["question_uuid"], "t-1");
    EXPECT_EQ(body["answers"][1]["text"], "Osmosis is diffusion");
}

TEST(PaperExamPage, TypingUnderAPauseIsNeitherTakenNorShown) {
    PaperFixture f;
    TypedAnswerBox* box = f.openOnATypedQuestion();
    ASSERT_NE(box, nullptr);
    const qint64 id = f.page->session()->current()->id;
    // The candidate types wherever the keyboard is.
    const auto type = [&](const QString& text) {
        QWidget* focus = f.host->focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, text);
        ScreenHost::settle();
    };
    box->field()->setFocus();
    type(QStringLiteral("Osmosis"));

    f.checkIn(Json{{"state", "paused"}, {"watch", nullptr}, {"notice", nullptr}});
    EXPECT_FALSE(box->isEnabled());
    EXPECT_NE(f.host->focusWidget(), box->field()) << "the box keeps the keyboard under the cover";
    type(QStringLiteral(" lost"));
    EXPECT_EQ(box->text(), QStringLiteral("Osmosis"));
    f.fire(kTyping);
    EXPECT_EQ(f.app->activeSchool()->answers.value(id).text, QStringLiteral("Osmosis"));

    // Writing again: the box has the keyboard back where it was.
    f.checkIn(Json{{"state", "writing"}, {"watch", nullptr}, {"notice", nullptr}});
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(f.host->focusWidget(), box->field());
    type(QStringLiteral(" is diffusion of water"));
    const QString shown = box->text();
    EXPECT_EQ(shown, QStringLiteral("Osmosis is diffusion of water"));
    f.page->askSubmit();
    ScreenHost::settle();
    f.click(f.host->dialog(QStringLiteral("handInDialog")), QStringLiteral("dialogYes"));
    ASSERT_TRUE(f.handedIn());
    EXPECT_EQ(f.handed()->answers.value(id).text, shown);
}

TEST(PaperExamPage, TheServersDeadlineCountsFromItsOwnTimeWhateverTheComputersClock) {
    struct Case {
        const char* name;
        int computerAheadSecs; // the computer's clock less the server's
    };
    for (const Case c : {Case{"an hour slow", -3600}, Case{"on time", 0}, Case{"an hour fast", 3600}}) {
        SCOPED_TRACE(c.name);
        PaperFixture f;
        // The session took the server's time at sign-in; the computer's own
        // clock is then set off it.
        QDateTime serverNow = f.session.service.now();
        f.session.clock.setNow(serverNow.addSecs(c.computerAheadSecs));
        f.open(f.schoolTest(false, 30));
        // The invigilator gives ten minutes back: forty from the server's now.
        const QDateTime deadline = serverNow.addSecs(40 * 60);
        f.school.checkInReply =
            Json{{"state", "writing"}, {"deadline_at", isoUtc(deadline)}, {"watch", nullptr}, {"notice", nullptr}};
        const auto left = [&] { return f.app->timeLeft(*f.app->activeSchool()); };
        f.tickers.fire(kCheckIn);
        ASSERT_TRUE(waitUntil([&] { return std::chrono::abs(left() - std::chrono::minutes(30)) > std::chrono::seconds(2); }));
        EXPECT_EQ(left(), std::chrono::minutes(40));
        f.fire(kTick);
        ASSERT_EQ(f.host->top(), f.page) << "handed in";
        EXPECT_EQ(f.page->clockShown(), QStringLiteral("39:59"));

        // Ten minutes on, the server still says the same deadline: nothing moves.
        f.fire(kTick, 599);
        serverNow = serverNow.addSecs(600);
        f.session.service.setNow(serverNow);
        f.school.checkInReply["notice"] = Json{{"id", "n-1"}, {"text", "Half an hour left."}};
        f.tickers.fire(kCheckIn);
        ASSERT_TRUE(waitUntil([&] { return f.app->announcement().has_value(); }));
        EXPECT_EQ(left(), std::chrono::minutes(30));

        // Handed in when the forty minutes are up, not before.
        f.session.clock.advance(30 * 60'000 - 2000);
        f.fire(kTick);
        EXPECT_EQ(f.page->clockShown(), QStringLiteral("00:01"));
        EXPECT_FALSE(f.handed());
        f.fire(kTick);
        ASSERT_TRUE(f.handedIn());
        EXPECT_TRUE(f.handed()->timeUp);
        // Whatever the computer's clock says, the hand-in is stamped with the
        // server's time as the session follows it.
        EXPECT_EQ(f.handed()->submittedAt, deadline);
    }
}

TEST(PaperExamPage, SettingTheComputersClockNeitherGivesNorTakesTime) {
    PaperFixture f;
    f.open(f.pastPaper()); // five questions: five minutes
    f.fire(kTick, 60);
    EXPECT_EQ(f.page->clockShown(), QStringLiteral("04:00"));
    struct Step {
        const char* name;
        qint64 wallMoveSecs;
        const char* shown; // after one more tick
    };
    for (const Step step : {Step{"corrected two hours forward", 2 * 3600, "03:59"},
                            Step{"put back again", -2 * 3600, "03:58"},
                            Step{"put back an hour more", -3600, "03:57"}}) {
        SCOPED_TRACE(step.name);
        f.session.clock.setNow(f.session.clock.nowUtc().addSecs(step.wallMoveSecs));
        f.fire(kTick);
        ASSERT_EQ(f.host->top(), f.page) << "handed in";
        EXPECT_EQ(f.page->clockShown(), QString::fromLatin1(step.shown));
    }
    // The first question was on screen for the 63 s that passed, not hours.
    const qint64 first = f.page->session()->current()->id;
    f.key(Qt::Key_N);
    EXPECT_EQ(f.app->activeExam()->answers.value(first).timeMs, 63'000);
}

TEST(PaperExamPage, ASavedAnswerNeverUndoesTimeGivenBackOrAPause) {
    PaperFixture f;
    const Sitting sitting = f.schoolTest(false, 30, paperJson(2, 1));
    const QDateTime deadline = *sitting.deadlineAt;
    f.open(sitting);
    f.checkIn(Json{{"state", "writing"}, {"deadline_at", isoUtc(deadline.addSecs(600))}, {"watch", nullptr},
                   {"notice", nullptr}});
    f.key(Qt::Key_A);
    EXPECT_EQ(f.app->activeSchool()->deadlineAt, deadline.addSecs(600));
    f.fire(kTick);
    EXPECT_EQ(f.page->clockShown(), QStringLiteral("39:59"));

    // A pause arriving while typing survives the typed save.
    f.page->session()->show(2);
    ScreenHost::settle();
    ASSERT_NE(f.page->typedBox(), nullptr);
    f.page->typedBox()->field()->setFocus();
    QTest::keyClicks(f.page->typedBox()->field(), QStringLiteral("Water"));
    f.checkIn(Json{{"state", "paused"}, {"watch", nullptr}, {"notice", nullptr}});
    f.fire(kTyping);
    const Sitting stored = *f.app->activeSchool();
    EXPECT_EQ(stored.criteria["control"], "paused");
    EXPECT_EQ(stored.answers.value(f.page->session()->current()->id).text, QStringLiteral("Water"));
}

TEST(PaperExamPage, WithoutQuestionsTheStudentCanStillLeave) {
    for (const Kind kind : {Kind::locked, Kind::paper}) {
        PaperFixture f;
        Sitting sitting = f.sitting(kind);
        sitting.questionIds = {987654321};
        f.open(sitting);
        EXPECT_EQ(label(f.page, QStringLiteral("noQuestions")),
                  QStringLiteral("This paper's questions are not on this computer."));
        f.key(Qt::Key_Escape);
        QDialog* dialog = f.host->dialog(QStringLiteral("leaveDialog"));
        ASSERT_NE(dialog, nullptr);
        f.click(dialog, QStringLiteral("dialogYes"));
        EXPECT_TRUE(f.closed());
        EXPECT_FALSE(f.handed());
        if (kind == Kind::locked) {
            EXPECT_EQ(f.events(), QStringList{"fullscreen_exit"});
            EXPECT_EQ(f.app->school().pendingCount(), 0);
        } else {
            EXPECT_TRUE(f.app->activeExam());
        }
    }
}

// ---- Answering -----------------------------------------------------------------------------

TEST(PaperExamPage, ATypedAnswerKeepsItsBoxThroughRefreshesAndIsSaved) {
    PaperFixture f;
    TypedAnswerBox* box = f.openOnATypedQuestion();
    ASSERT_NE(box, nullptr);
    const qint64 id = f.page->session()->current()->id;
    const int builds = f.page->cardBuilds();
    box->field()->setFocus();
    QTest::keyClicks(box->field(), QStringLiteral("Osmo"));
    QTextCursor cursor = box->field()->textCursor();
    cursor.setPosition(2);
    box->field()->setTextCursor(cursor);
    f.fire(kTick, 10);
    f.checkIn(Json{{"state", "writing"}, {"watch", nullptr}, {"notice", {{"id", "n-1"}, {"text", "Ten minutes."}}}});
    EXPECT_EQ(label(f.page, QStringLiteral("noticeBannerText")), QStringLiteral("From your invigilator: Ten minutes."));
    EXPECT_EQ(f.page->typedBox(), box);
    EXPECT_EQ(f.page->cardBuilds(), builds);
    EXPECT_EQ(f.host->focusWidget(), box->field());
    EXPECT_EQ(box->field()->textCursor().position(), 2);

    // "N" types; the typed save waits 600 ms after the last key.
    QTest::keyClicks(box->field(), QStringLiteral("N"));
    ScreenHost::settle();
    EXPECT_EQ(box->text(), QStringLiteral("OsNmo"));
    EXPECT_EQ(f.page->session()->index(), 1);
    EXPECT_FALSE(f.app->activeSchool()->answers.value(id).text.has_value());
    f.fire(kTyping);
    EXPECT_EQ(f.app->activeSchool()->answers.value(id).text, QStringLiteral("OsNmo"));

    // Closing flushes a pending save. Esc in the box only lets go of it;
    // the next one asks to leave.
    QTest::keyClicks(box->field(), QStringLiteral("!"));
    QTest::keyClick(box->field(), Qt::Key_Escape);
    ScreenHost::settle();
    EXPECT_EQ(f.host->dialog(QStringLiteral("leaveDialog")), nullptr);
    EXPECT_NE(f.host->focusWidget(), box->field());
    EXPECT_EQ(box->text(), QStringLiteral("OsN!mo"));
    f.key(Qt::Key_Escape);
    EXPECT_NE(f.host->dialog(QStringLiteral("leaveDialog")), nullptr);
    f.host->dialog(QStringLiteral("leaveDialog"))->reject();
    ScreenHost::settle();
    f.host->stack().popUntilFirst();
    ScreenHost::settle();
    EXPECT_EQ(f.app->activeSchool()->answers.value(id).text, QStringLiteral("OsN!mo"));
}

TEST(PaperExamPage, EscInTheTheoryBoxOfALockedTestLetsGoOfItBeforeItAsksForACode) {
    PaperFixture f;
    TypedAnswerBox* box = f.openOnATypedQuestion(true);
    ASSERT_NE(box, nullptr);
    box->field()->setFocus();
    QTest::keyClicks(box->field(), QStringLiteral("Osmosis"));
    QTest::keyClick(box->field(), Qt::Key_Escape);
    ScreenHost::settle();
    EXPECT_EQ(f.host->dialog(QStringLiteral("exitCodeDialog")), nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Osmosis"));
    f.key(Qt::Key_Escape);
    EXPECT_NE(f.host->dialog(QStringLiteral("exitCodeDialog")), nullptr);
}

TEST(PaperExamPage, KeysAnswerFlagMoveAndHandIn) {
    PaperFixture f;
    f.open(f.pastPaper());
    EXPECT_EQ(f.page->findChild<QAbstractButton*>(QStringLiteral("previousButton"))->isEnabled(), false);
    f.key(Qt::Key_P);
    EXPECT_EQ(f.page->session()->index(), 0);
    for (int k : {Qt::Key_B, Qt::Key_N, Qt::Key_C, Qt::Key_F, Qt::Key_Right, Qt::Key_A, Qt::Key_N, Qt::Key_F})
        f.key(k);
    EXPECT_EQ(f.page->session()->index(), 3);
    EXPECT_EQ(f.page->answeredShown(), QStringLiteral("Answered 3 of 5"));
    EXPECT_TRUE(f.page->session()->isFlagged(1));
    EXPECT_TRUE(f.page->findChild<GridBox*>(QStringLiteral("gridBox 3"))->answered());
    EXPECT_TRUE(f.page->findChild<GridBox*>(QStringLiteral("gridBox 4"))->onScreen());
    EXPECT_TRUE(f.page->findChild<GridBox*>(QStringLiteral("gridBox 4"))->flagged());
    EXPECT_EQ(f.app->activeExam()->answers.size(), 4) << "every change saved at once";
    f.key(Qt::Key_Right);
    EXPECT_EQ(f.page->findChild<QAbstractButton*>(QStringLiteral("nextButton")), nullptr);
    EXPECT_NE(f.page->findChild<QAbstractButton*>(QStringLiteral("footerHandIn")), nullptr);
    f.key(Qt::Key_N);
    EXPECT_EQ(f.page->session()->index(), 4);

    // A click on a box leaves the keys with the page.
    f.click(f.page, QStringLiteral("gridBox 1"));
    EXPECT_EQ(f.page->session()->index(), 0);
    EXPECT_EQ(f.host->focusWidget(), f.page);

    f.key(Qt::Key_S);
    QDialog* dialog = f.host->dialog(QStringLiteral("handInDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(label(dialog, QStringLiteral("handInText")),
              QStringLiteral("You answered 3 of 5, and flagged 2 to look at again. You cannot change your answers "
                             "after handing in."));
    f.key(Qt::Key_N);
    EXPECT_EQ(f.host->dialog(), nullptr);
    f.key(Qt::Key_S);
    f.key(Qt::Key_Y);
    EXPECT_NE(qobject_cast<ExamResultPage*>(f.host->top()), nullptr);
    EXPECT_FALSE(f.app->activeExam());
    EXPECT_FALSE(f.app->examOnScreen());
    EXPECT_EQ(AppWindow::protectCount(), 0);
}

// A new choice moves the old and the new tile between their looks over
// 200 ms; a flag on the way builds the card again without starting the move
// over; a new question shows its looks at once, and so does every change
// with motion off.
TEST(PaperExamPage, AChoiceTakesItsLookOver200MsAndAtOnceWithMotionOff) {
    test::DesktopMotion desktop;
    for (const bool motion : {true, false}) {
        SCOPED_TRACE(motion);
        const test::MotionPrefs prefs(motion);
        test::ManualAnimations animations;
        PaperFixture f;
        PrefsScope::provide(f.host.get(), prefs.get());
        f.open(f.pastPaper());
        const auto tile = [&](const char* label) {
            return f.page->findChild<ChoiceTile*>(QStringLiteral("option ") + QLatin1String(label));
        };
        ASSERT_NE(tile("A"), nullptr);
        EXPECT_FALSE(tile("A")->fading());
        EXPECT_EQ(tile("A")->highlight(), 0.0);

        f.key(Qt::Key_A);
        if (!motion) {
            EXPECT_FALSE(tile("A")->fading());
            EXPECT_EQ(tile("A")->highlight(), 1.0);
            f.key(Qt::Key_B);
            EXPECT_EQ(tile("A")->highlight(), 0.0);
            EXPECT_EQ(tile("B")->highlight(), 1.0);
            continue;
        }
        EXPECT_TRUE(tile("A")->fading());
        animations.advanceBy(100);
        EXPECT_NEAR(tile("A")->highlight(), 0.5, 0.05);

        // Changed half-way: A goes back from where it got to, B comes in.
        f.key(Qt::Key_B);
        EXPECT_NEAR(tile("A")->highlight(), 0.5, 0.05);
        EXPECT_EQ(tile("B")->highlight(), 0.0);
        animations.advanceBy(100);
        EXPECT_EQ(tile("A")->highlight(), 0.0);
        EXPECT_FALSE(tile("A")->fading());
        EXPECT_NEAR(tile("B")->highlight(), 0.5, 0.05);

        const int builds = f.page->cardBuilds();
        f.key(Qt::Key_F);
        EXPECT_EQ(f.page->cardBuilds(), builds + 1);
        EXPECT_NEAR(tile("B")->highlight(), 0.5, 0.05) << "the rebuilt tile carries on";
        animations.advanceBy(100);
        EXPECT_EQ(tile("B")->highlight(), 1.0);
        EXPECT_FALSE(tile("B")->fading());

        f.key(Qt::Key_N);
        f.key(Qt::Key_P);
        EXPECT_FALSE(tile("B")->fading()) << "a question shown again starts still";
        EXPECT_EQ(tile("B")->highlight(), 1.0);
    }
}

TEST(PaperExamPage, TextsOfTheClockTheHandInAndTheHints) {
    using namespace std::chrono;
    const struct {
        milliseconds left;
        const char* shown;
    } clocks[] = {{hours(1), "1:00:00"}, {hours(1) - seconds(1), "59:59"}, {minutes(4) + seconds(9), "04:09"},
                  {hours(1) + minutes(5) + seconds(3), "1:05:03"}, {milliseconds(999), "00:00"}};
    for (const auto& c : clocks) EXPECT_EQ(PaperExamPage::clockText(c.left), QString::fromUtf8(c.shown));
    EXPECT_EQ(PaperExamPage::handInText(3, 5, 0),
              QStringLiteral("You answered 3 of 5. You cannot change your answers after handing in."));

    Question noOptions;
    EXPECT_EQ(PaperExamPage::keyHint(noOptions), QStringLiteral("A–D choose · N next · P previous · F flag · S hand in"));

    Sitting school;
    school.mode = QStringLiteral("school");
    EXPECT_EQ(PaperExamPage::subtitleOf(school), QStringLiteral("School test"));
    school.criteria = Json{{"class", "SS2"}, {"teacher", 7}, {"school", "Greenfield"}, {"paper_code", "B"}};
    EXPECT_EQ(PaperExamPage::subtitleOf(school), QStringLiteral("SS2 · Greenfield · Paper B, shuffled for you"));
}

TEST(PaperExamPage, TheClockTurnsRedUnderFiveMinutes) {
    PaperFixture f;
    f.open(f.schoolTest(false, 6));
    f.fire(kTick, 60);
    EXPECT_EQ(f.page->clockShown(), QStringLiteral("05:00"));
    EXPECT_FALSE(f.page->clockRed());
    f.fire(kTick);
    EXPECT_EQ(f.page->clockShown(), QStringLiteral("04:59"));
    EXPECT_TRUE(f.page->clockRed());
}

TEST(PaperExamPage, APaperOfTwoKindsShowsItsParts) {
    {
    PaperFixture f;
    f.open(f.schoolTest(false, 30, paperJson(40, 5), Json{{"results_release", "after_close"}}));
    QStringList headings;
    for (auto* l : f.page->findChildren<QLabel*>(QStringLiteral("partHeading"))) headings.append(l->text());
    EXPECT_EQ(headings, (QStringList{QStringLiteral("OBJECTIVES  1–40"), QStringLiteral("THEORY  41–45")}));
    EXPECT_TRUE(label(f.page, QStringLiteral("sideNote")).endsWith(QStringLiteral("Your results come when it closes.")));
    f.page->session()->show(40);
    ScreenHost::settle();
    QWidget* chip = f.page->questionCard()->findChild<QWidget*>(QStringLiteral("partChip"));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->findChild<QLabel*>()->text(), QStringLiteral("THEORY 41–45"));
    EXPECT_EQ(label(f.page->questionCard(), QStringLiteral("keyHint")),
              QStringLiteral("Type your answer. Click outside the box to use N, P, F and S."));
    }
    {
    // A part of one question names that question alone.
    PaperFixture f;
    f.open(f.schoolTest(false, 30, paperJson(4, 1), Json{{"results_release", "after_close"}}));
    QStringList headings;
    for (auto* l : f.page->findChildren<QLabel*>(QStringLiteral("partHeading"))) headings.append(l->text());
    EXPECT_EQ(headings, (QStringList{QStringLiteral("OBJECTIVES  1–4"), QStringLiteral("THEORY  5")}));
    f.page->session()->show(4);
    ScreenHost::settle();
    QWidget* chip = f.page->questionCard()->findChild<QWidget*>(QStringLiteral("partChip"));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->findChild<QLabel*>()->text(), QStringLiteral("THEORY 5"));
    }
    PaperFixture past;
    past.open(past.pastPaper());
    EXPECT_TRUE(past.page->findChildren<QLabel*>(QStringLiteral("partHeading")).isEmpty());
    EXPECT_EQ(past.page->questionCard()->findChild<QWidget*>(QStringLiteral("partChip")), nullptr);
}

} // namespace
} // namespace qb
