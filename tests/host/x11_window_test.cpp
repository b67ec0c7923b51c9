// The window channel on a real X server with a window manager (run through
// run_under_x11.sh): full screen covers the screen and restores the maximised
// window, the exam lock keeps Alt+Tab and Alt+F4 from switching or closing
// while typing still reaches the focused field, the screen picture is a JPEG
// at most 1280 wide, and the foreground test follows the focus.
#include "host/host_window.h"
#include "host/platform/x11/x11_window_platform.h"
#include "host/window_channel.h"
#include "testkit/async.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

namespace qb::host {
namespace {

using qb::test::waitUntil;

// Lets the window manager and the X server act for a while.
void settle(int ms) { waitUntil([] { return false; }, ms); }

class X11WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
        peer_ = new QProcess;
        peer_->start(qEnvironmentVariable("QB_TEST_PEER"), {});
        if (peer_->waitForStarted(10000) &&
            waitUntil([] { return peer_->canReadLine(); }, 20000)) {
            peerWindow_ = QString::fromLatin1(peer_->readLine().trimmed());
        }
    }
    static void TearDownTestSuite() {
        if (!peer_) return;
        peer_->kill();
        peer_->waitForFinished(5000);
        delete peer_;
        peer_ = nullptr;
    }

    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X server with a window manager: run it through tests/host/run_under_x11.sh";
        }
        xdotool_ = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        ASSERT_FALSE(xdotool_.isEmpty()) << "xdotool is missing";
        ASSERT_FALSE(peerWindow_.isEmpty()) << "the peer program did not show its window";

        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        field_ = new QLineEdit;
        layout->addWidget(field_);
        layout->addStretch();
        window_.setContent(content);
        window_.showMaximized();
        ASSERT_TRUE(waitUntil([&] { return window_.windowHandle() && window_.windowHandle()->isExposed(); }, 10000));
        activate(ourWindow());
        ASSERT_TRUE(waitUntil([&] { return foreground(); }, 10000)) << "our window did not become active";
        field_->setFocus();
    }

    void TearDown() override { handleWindowCall(&window_, {"setExamLock", false}); }

    MethodResult call(const char* method, QVariant argument = {}) {
        return handleWindowCall(&window_, MethodCall{QString::fromLatin1(method), std::move(argument)});
    }
    bool foreground() { return call("isForeground").value().toBool(); }

    QString ourWindow() const { return QString::number(window_.winId()); }

    void xdo(const QStringList& args) {
        QProcess p;
        p.start(xdotool_, args);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0) << "xdotool " << args.join(' ').toStdString() << ": "
                                   << p.readAllStandardError().toStdString();
    }
    void activate(const QString& window) { xdo({"windowactivate", window}); }
    void press(const char* keys) { xdo({"key", "--clearmodifiers", QString::fromLatin1(keys)}); }

    // Presses Alt+Tab and tells whether the window manager switched away
    // within `ms`. openbox's switcher takes the keyboard only after it has
    // seen the Tab; on a loaded machine the Alt release can reach the focused
    // window first, and the switcher then waits for a release it never sees.
    // A lone Alt press ends such a waiting switch, as it would for a user;
    // when that does not switch either, the keys were lost and are pressed
    // again.
    bool altTabSwitches(int ms) {
        QElapsedTimer waited;
        waited.start();
        for (int attempt = 0; waited.elapsed() < ms; ++attempt) {
            press(attempt % 2 == 0 ? "alt+Tab" : "alt");
            if (waitUntil([&] { return !foreground(); }, 1000)) return true;
        }
        return false;
    }

    static inline QProcess* peer_ = nullptr;
    static inline QString peerWindow_;
    QString xdotool_;
    X11WindowPlatform platform_;
    HostWindow window_{platform_};
    QLineEdit* field_ = nullptr;
};

TEST_F(X11WindowTest, FullScreenCoversTheScreenAndRestoresTheMaximisedWindow) {
    const QRect screen = window_.screen()->geometry();
    ASSERT_TRUE(waitUntil([&] { return window_.windowState() == Qt::WindowMaximized && window_.width() == screen.width(); },
                          10000));
    settle(300);
    const QRect maximised = window_.geometry();
    ASSERT_NE(maximised, screen) << "a maximised window keeps its title bar";

    ASSERT_TRUE(call("setFullScreen", true).isSuccess());
    EXPECT_TRUE(waitUntil([&] { return window_.geometry() == screen; }, 10000))
        << "full screen geometry " << window_.geometry().width() << "x" << window_.geometry().height();

    ASSERT_TRUE(call("setFullScreen", false).isSuccess());
    EXPECT_TRUE(waitUntil(
        [&] { return window_.windowState() == Qt::WindowMaximized && window_.geometry() == maximised; }, 10000))
        << "restored geometry " << window_.geometry().width() << "x" << window_.geometry().height();
}

TEST_F(X11WindowTest, ExamLockKeepsSwitchingKeysFromTheDesktopButNotTyping) {
    // Without the lock, the window manager switches on Alt+Tab: the check
    // under the lock below means something.
    ASSERT_TRUE(altTabSwitches(10000)) << "openbox did not switch on Alt+Tab";
    activate(ourWindow());
    ASSERT_TRUE(waitUntil([&] { return foreground(); }, 5000));
    field_->setFocus();

    ASSERT_TRUE(call("setExamLock", true).isSuccess());
    EXPECT_TRUE(window_.keyboardHeld()) << "the keyboard grab was not taken";
    EXPECT_TRUE(window_.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));

    xdo({"type", "--delay", "30", "exam 42"});
    EXPECT_TRUE(waitUntil([&] { return field_->text() == QLatin1String("exam 42"); }, 5000))
        << "typed: " << field_->text().toStdString();

    EXPECT_FALSE(altTabSwitches(3000)) << "Alt+Tab switched away under the lock";

    press("super");
    press("ctrl+Escape");
    press("alt+F4");
    settle(1500);
    EXPECT_TRUE(window_.isVisible()) << "Alt+F4 closed the window under the lock";
    EXPECT_TRUE(foreground());

    EXPECT_FALSE(window_.close()) << "close is refused under the lock";
    EXPECT_TRUE(window_.isVisible());

    // Unlocked, the window manager's Alt+F4 closes the window again.
    ASSERT_TRUE(call("setExamLock", false).isSuccess());
    EXPECT_FALSE(window_.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    press("alt+F4");
    EXPECT_TRUE(waitUntil([&] { return !window_.isVisible(); }, 5000));
}

TEST_F(X11WindowTest, CaptureScreenIsAJpegAtMost1280Wide) {
    const MethodResult reply = call("captureScreen");
    ASSERT_TRUE(reply.isSuccess()) << reply.errorMessage().toStdString();
    const QByteArray jpeg = reply.value().toByteArray();
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    const QImage picture = QImage::fromData(jpeg, "JPEG");
    EXPECT_EQ(picture.size(), QSize(1280, 720)) << "the 1920 x 1080 screen, scaled";
}

TEST_F(X11WindowTest, ForegroundFollowsTheFocus) {
    EXPECT_TRUE(foreground());
    activate(peerWindow_);
    EXPECT_TRUE(waitUntil([&] { return !foreground(); }, 5000)) << "the other program took the focus";
    activate(ourWindow());
    EXPECT_TRUE(waitUntil([&] { return foreground(); }, 5000));
}

} // namespace
} // namespace qb::host
