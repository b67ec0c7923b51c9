// The host window's start-up shape.
#include "fake_window_platform.h"
#include "host/host_window.h"
#include "testkit/async.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace qb::host {
namespace {

TEST(HostWindow, StartsHiddenAt1280By800AndShowsMaximisedOnTheNextTurn) {
    test::FakeWindowPlatform platform;
    HostWindow window(platform);
    EXPECT_EQ(window.windowTitle(), "Quillbrook");
    EXPECT_EQ(window.geometry(), QRect(10, 10, 1280, 800));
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
