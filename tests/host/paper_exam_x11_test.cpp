// The paper exam page of a locked school test in the real window on an X
// server with a window manager (run through run_under_x11.sh): full screen
// with the keyboard grab, Alt+Tab does not leave it, minimising hands it in
// with "tab_hidden", and an accepted exit code releases both.
#include "host/host_window.h"
#include "host/platform/x11/x11_window_platform.h"
#include "host/window_channel.h"
#include "quillbrook/app/study_app.h"
#include "quillbrook/core/method_channel.h"
#include "quillbrook/school/school_store.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/exam/paper_exam_page.h"
#include "quillbrook_desktop/screens/exam/school/school_results.h"
#include "testkit/async.h"
#include "testkit/fake_school_routes.h"
#include "testkit/study_session.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace qb::host {
namespace {

using qb::test::waitUntil;

void settle(int ms) { waitUntil([] { return false; }, ms); }

Json paperJson() {
    Json list = Json::array();
    for (int i = 1; i <= 3; ++i) {
        Json options = Json::array();
        for (const char* label : {"A", "B", "C", "D"})
            options.push_back(Json{{"label", label}, {"body", std::string("Option ") + label},
                                   {"right", std::string(label) == "B"}});
        list.push_back(Json{{"uuid", "q-" + std::to_string(i)}, {"stem", "Question " + std::to_string(i)},
                            {"type", "single_choice"}, {"marks", 1}, {"options", options}});
    }
    return list;
}

class PaperExamX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server with a window manager: run it through tests/host/run_under_x11.sh";
        xdotool_ = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        ASSERT_FALSE(xdotool_.isEmpty()) << "xdotool is missing";
        ChannelRegistry::setCurrent(&registry_);
        installWindowChannel(registry_, &window_);

        const QDateTime now = session_.clock.nowUtc();
        school_.addTest(Json{{"uuid", "s-1"},
                             {"title", "Biology test"},
                             {"kind", "test"},
                             {"question_count", 3},
                             {"duration_minutes", 30},
                             {"opens_at", isoUtc(now.addSecs(-3600))},
                             {"closes_at", isoUtc(now.addSecs(3 * 3600))}},
                        paperJson(), false);
        app_ = &session_.signedIn();
        test::runTask(app_->syncSchool());
        sitting_ = app_->startSchoolTest(*app_->school().test(QStringLiteral("s-1")));

        auto* content = new QWidget;
        AppScope::provide(content, app_);
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        stack_ = new PageStack(content);
        column->addWidget(stack_);
        (void)stack_->push(new QWidget);
        window_.setContent(content);
        window_.showMaximized();
        ASSERT_TRUE(waitUntil([&] { return window_.windowHandle() && window_.windowHandle()->isExposed(); }, 10000));
        xdo({"windowactivate", QString::number(window_.winId())});
        ASSERT_TRUE(waitUntil([&] { return window_.isForeground(); }, 10000)) << "our window did not become active";

        page_ = new PaperExamPage(sitting_, PaperExamOptions{&session_.clock, {}, nullptr});
        (void)stack_->push(page_);
        ASSERT_TRUE(waitUntil([&] { return page_->session() && app_->schoolControl().has_value(); }, 10000));
    }

    void TearDown() override {
        // The page goes before the session it reads.
        if (stack_) stack_->popUntilFirst();
        waitUntil([&] { return page_.isNull(); }, 5000);
        if (app_) session_.close(*app_);
        handleWindowCall(&window_, {"setExamLock", false});
        ChannelRegistry::setCurrent(nullptr);
    }

    void xdo(const QStringList& args) {
        QProcess p;
        p.start(xdotool_, args);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0) << "xdotool " << args.join(' ').toStdString();
    }

    bool lockedFullScreen() {
        const QRect screen = window_.screen()->geometry();
        return window_.examLocked() && window_.keyboardHeld() && window_.geometry() == screen;
    }

    ChannelRegistry registry_;
    X11WindowPlatform platform_;
    HostWindow window_{platform_};
    test::StudySession session_;
    test::FakeSchoolRoutes school_{session_.service};
    StudyApp* app_ = nullptr;
    Sitting sitting_;
    PageStack* stack_ = nullptr;
    QPointer<PaperExamPage> page_;
    // The sitting of the handed-in page on top, once there is one.
    std::optional<Sitting> handed() const {
        if (auto* page = qobject_cast<SchoolHandedInPage*>(stack_ ? stack_->top() : nullptr)) return page->sitting();
        return std::nullopt;
    }
    QString xdotool_;
};

TEST_F(PaperExamX11Test, ALockedPageHoldsTheScreenAndMinimisingHandsItIn) {
    ASSERT_TRUE(waitUntil([&] { return lockedFullScreen(); }, 10000)) << "not full screen with the keyboard grab";

    xdo({"key", "--clearmodifiers", "alt+Tab"});
    settle(1500);
    EXPECT_TRUE(window_.isForeground()) << "Alt+Tab left the locked test";
    EXPECT_FALSE(handed());

    xdo({"windowminimize", QString::number(window_.winId())});
    ASSERT_TRUE(waitUntil([&] { return handed().has_value(); }, 10000)) << "minimising did not hand it in";
    const Sitting handedIn = *handed();
    QStringList types;
    for (const Json& e : handedIn.criteria["events"]) types.append(QString::fromStdString(e["type"].get<std::string>()));
    EXPECT_EQ(types, (QStringList{"tab_hidden", "left_handed_in"}));
    EXPECT_TRUE(waitUntil([&] { return !window_.examLocked() && !window_.fullScreenOn(); }, 10000));
}

TEST_F(PaperExamX11Test, AnAcceptedCodeReleasesTheLockAndFullScreen) {
    ASSERT_TRUE(waitUntil([&] { return lockedFullScreen(); }, 10000)) << "not full screen with the keyboard grab";
    const QString code = school_.exitCode(sitting_.id, 1);
    ASSERT_EQ(code.size(), 8);

    xdo({"key", "--clearmodifiers", "Escape"});
    ASSERT_TRUE(waitUntil([&] { return page_->window()->findChild<ExitCodeDialog*>() != nullptr; }, 10000));
    auto* dialog = page_->window()->findChild<ExitCodeDialog*>();
    ASSERT_TRUE(waitUntil([&] { return dialog->field()->hasFocus(); }, 5000));
    xdo({"type", "--delay", "30", code.left(4) + u' ' + code.mid(4)});
    ASSERT_TRUE(waitUntil([&] { return dialog->field()->text().size() == 9; }, 5000));
    xdo({"key", "--clearmodifiers", "Return"});
    EXPECT_TRUE(waitUntil([&] { return !window_.examLocked() && !window_.keyboardHeld() && !window_.fullScreenOn(); },
                          10000))
        << "the accepted code did not release the window";
    EXPECT_FALSE(handed());
}

} // namespace
} // namespace qb::host
