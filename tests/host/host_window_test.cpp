// The host window's start-up shape.
#include "fake_window_platform.h"
#include "host/host_window.h"
#include "host/opening_frame.h"
#include "quillbrook_desktop/theme/splash_backdrop.h"
#include "testkit/async.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include <gtest/gtest.h>

namespace qb::host {
namespace {

TEST(HostWindow, StartsHiddenInsideTheScreenAndShowsMaximisedOnTheNextTurn) {
    test::FakeWindowPlatform platform;
    HostWindow window(platform);
    EXPECT_EQ(window.windowTitle(), "Quillbrook");
    EXPECT_EQ(window.geometry(), HostWindow::initialPlacement(QGuiApplication::primaryScreen()->availableGeometry()));
    EXPECT_EQ(window.minimumSize(), QSize(1000, 620));

    auto* root = new QLabel(QStringLiteral("application"));
    window.setContent(root);
    EXPECT_EQ(root->parentWidget(), &window);

    window.showWhenReady();
    EXPECT_FALSE(window.isVisible()) << "not before the application's first frame";
    ASSERT_TRUE(qb::test::waitUntil([&] { return window.isVisible(); }));
    EXPECT_TRUE(window.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_TRUE(qb::test::waitUntil([&] { return root->geometry() == window.rect(); }))
        << "the application's view fills the window";

    window.resize(400, 300);
    EXPECT_GE(window.width(), 1000);
    EXPECT_GE(window.height(), 620);
}

TEST(HostWindow, TheFirstFrameIsTheSplashPageAndTheApplicationComesAfterItIsPainted) {
    test::FakeWindowPlatform platform;
    HostWindow window(platform);
    auto* opening = new OpeningFrame;
    window.setContent(opening);
    int painted = 0;
    QImage onScreen;
    QObject::connect(opening, &OpeningFrame::painted, &window, [&] {
        ++painted;
        // What the window holds when the application would be loaded.
        onScreen = window.grab().toImage();
    });
    window.showWhenReady();
    ASSERT_TRUE(qb::test::waitUntil([&] { return painted == 1; }));

    QImage page(window.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&page);
    paintSplashBackdrop(p, QRectF(page.rect()));
    p.end();
    ASSERT_EQ(onScreen.size(), page.size());
    EXPECT_EQ(onScreen.convertToFormat(page.format()), page) << "the splash's own page, whole";

    opening->update();
    window.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(painted, 1) << "once only";
}

TEST(HostWindow, OpensInsideTheScreensAvailableArea) {
    const struct {
        const char* name;
        QRect available;
        QRect expected;
    } rows[] = {
        {"room to spare", QRect(0, 0, 1920, 1080), QRect(10, 10, 1280, 800)},
        {"exactly 1280 x 800", QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 800)},
        {"a panel on top", QRect(0, 32, 1366, 736), QRect(10, 32, 1280, 736)},
        {"a second monitor", QRect(1920, 0, 1280, 1024), QRect(1920, 10, 1280, 800)},
        {"smaller than the minimum", QRect(0, 0, 800, 600), QRect(0, 0, 1000, 620)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HostWindow::initialPlacement(row.available), row.expected);
    }
}

TEST(HostWindow, ReplacingTheContentDeletesTheOldView) {
    test::FakeWindowPlatform platform;
    HostWindow window(platform);
    QPointer<QLabel> first = new QLabel;
    window.setContent(first);
    window.setContent(nullptr);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(window.content(), nullptr);
}

} // namespace
} // namespace qb::host
