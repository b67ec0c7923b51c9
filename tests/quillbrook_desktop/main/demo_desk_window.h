#pragma once

// The student's program as it runs, for the tests that drive it through its
// pages: the real root view inside the host's own window (1280×800, shown
// and active), against the demo service, with the sign-in page on screen.
#include "../../host/fake_window_platform.h"

#include "demo_desk.h"
#include "host/host_window.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/main/desk_app.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/shell/shell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace qb::test {

class DemoDeskWindowTest : public ::testing::Test {
protected:
    // The demo started for `name` and its sign-in page shown in the window.
    void openDesk(const QString& name) {
        desk = std::make_unique<DemoDesk>(name);
        demo = desk->demo.get();
        accounts = desk->accounts.get();
        window = std::make_unique<host::HostWindow>(platform);
        app = new DeskApp(*accounts, *desk->prefs, 0);
        window->setContent(app);
        window->resize(1280, 800);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        runTask(app->startAccounts());
        ASSERT_TRUE(waitUntil([&] { return app->screenKey() == "signed-out"; }, 30000));
    }

    void TearDown() override {
        if (accounts && accounts->studyApp()) runTask(accounts->signOut());
        window.reset();  // takes the root view with it
        QCoreApplication::processEvents();
    }

    static void settle() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // The demo student signed in with the past questions down: her shell.
    Shell* signIn() {
        study = desk->signInStudent([&] { return app->screenKey() == "student"; });
        if (!study) return nullptr;
        settle();
        return app->findChild<Shell*>();
    }

    QWidget* top() const { return app->pageStack()->top(); }

    // Starts a practice set from the session builder, a mix of every topic;
    // its page, or null.
    PracticePage* startPractice(Shell* shell) {
        shell->nav().go(Section::study);
        settle();
        if (auto* mix = shell->findChild<QAbstractButton*>(QStringLiteral("source:mix"))) {
            QTest::mouseClick(mix, Qt::LeftButton);
            settle();
        }
        auto* start = shell->findChild<QAbstractButton*>(QStringLiteral("startButton"));
        if (!start || !start->isEnabled()) return nullptr;
        QTest::mouseClick(start, Qt::LeftButton);
        waitUntil([&] { return qobject_cast<PracticePage*>(top()) != nullptr; });
        settle();
        return qobject_cast<PracticePage*>(top());
    }

    host::test::FakeWindowPlatform platform;
    std::unique_ptr<DemoDesk> desk;
    DemoService* demo = nullptr;
    AccountManager* accounts = nullptr;
    std::unique_ptr<host::HostWindow> window;
    DeskApp* app = nullptr;
    StudyApp* study = nullptr;
};

} // namespace qb::test
