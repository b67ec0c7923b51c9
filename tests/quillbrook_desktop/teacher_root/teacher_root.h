#pragma once

// Mrs Bello signed in to the fake service through the real root view, with
// the program's theme and wheel rule, in a window of the size a test asks
// for: the teacher's window as a teacher meets it.
#include "../accounts/accounts_env.h"
#include "../main/splash_at_once.h"

#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook/ui/view.h"
#include "quillbrook/ui/wheel_guard.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/main/desk_app.h"
#include "quillbrook_desktop/main/startup.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook_desktop/tessel/host.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/widgets/file_chooser.h"
#include "testkit/async.h"
#include "testkit/manual_tickers.h"
#include "testkit/teacher_records.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace qb::test {

class TeacherRootTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        PlatformMotion::instance().setDisableAnimations(true);
        ASSERT_TRUE(loadFonts(fontsDirBesideProgram()));
        installDeskTheme(*qApp);
        installWheelGuard(*qApp);
    }

    void TearDown() override {
        FileChooser::setChooser({});
        delete window;
        window = nullptr;
        env.closeAll();
    }

    // The root view in a window of `size`, Mrs Bello signed in, her shell
    // shown. Her session's sync runs only when the test says so: at sign-in,
    // and when a test fires the debounce after her changes.
    void open(QSize size = {1280, 800}) {
        env.teacherTickers = tickers.factory();
        manager = &env.make();
        prefs = DeskPrefs::load(env.tmp.filePath(QStringLiteral("prefs")));
        app = showRootView(window, *manager, *prefs, env.clock, size);
        settle();
        Json reply = env.routes->loginReply();
        reply["account"] = AccountsEnv::staffAccount();
        reply.erase("student");
        env.service.addAccount(QStringLiteral("bello@greenfield.ng"), QStringLiteral("pw"), reply);
        runTask(manager->signIn(QStringLiteral("bello@greenfield.ng"), QStringLiteral("pw"), false));
        ASSERT_TRUE(waitUntil([&] { return app->screenKey() == "teacher"; }, 60000));
        ASSERT_TRUE(waitUntil([&] { return !manager->teacherApp()->syncRunning(); }));
        teacher = manager->teacherApp();
        prefs->update({.animations = false});
        auto* host = qobject_cast<TesselHost*>(app->screen());
        ASSERT_NE(host, nullptr);
        shell = qobject_cast<TeacherShell*>(host->child());
        ASSERT_NE(shell, nullptr);
        settle();
    }

    static void settle() {
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    PageStack* stack() const { return app->pageStack(); }
    QWidget* top() const { return stack()->top(); }

    // Whether `page` is on top, built, laid out at the stack's size and
    // shown, with no part of it still waiting to be shown.
    bool shownAndLaidOut(QWidget* page) const {
        if (top() != page || !page->isVisible() || page->size() != stack()->contentsRect().size()) return false;
        if (auto* view = qobject_cast<View*>(page); view && view->rebuildCount() == 0) return false;
        if (page->layout() && page->layout()->geometry() != page->rect()) return false;
        // A widget added to a shown page is shown one turn later.
        for (QWidget* w : page->findChildren<QWidget*>())
            if (!w->isWindow() && w->isHidden() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
                w->parentWidget()->isVisible())
                return false;
        return true;
    }

    // Pushes `page` over the shell and waits until it is shown and laid out.
    template <class Page>
    Page* pushShown(Page* page) {
        (void)stack()->push(page);
        EXPECT_TRUE(waitUntil([&] { return shownAndLaidOut(page); })) << "the pushed page did not show";
        return page;
    }

    // The question editor on a stored question, over the shell.
    QuestionEditorPage* editQuestion(const QString& uuid) {
        return pushShown(new QuestionEditorPage(*teacher->question(uuid), false));
    }

    // Lets the sync that follows her changes run now, as the debounce after
    // them would, and waits until it has ended.
    void syncAfterChanges() {
        ASSERT_EQ(tickers.fire(TeacherAppOptions{}.debounceMs), 1) << "no change waits for its sync";
        ASSERT_TRUE(teacher->syncRunning());
        ASSERT_TRUE(waitUntil([&] { return !teacher->syncRunning(); }));
    }

    // Tests of these titles that three students sat, the first opening
    // latest (as the lists show them first), uuids "a0", "a1"...
    void storeSatTests(const QStringList& titles) {
        for (int i = 0; i < titles.size(); ++i) {
            TAssessment a = teacherAssessment(QStringLiteral("a%1").arg(i));
            a.title = titles[i];
            a.sat = 3;
            a.opensAt = QDateTime(QDate(2026, 2, 20), QTime(8, 0), Qt::UTC).addDays(-i);
            teacher->db()->takeAssessment(serverAssessment(a));
        }
        teacher->notifyListeners();
        settle();
    }

    // A roster of one class, SS2 Gold (id 3), with Ada Obi (11) in it.
    void storeOneClass() {
        teacher->db()->setJson(QStringLiteral("roster"),
                               Json{{"classes", Json::array({Json{{"id", 3}, {"name", "SS2 Gold"}}})},
                                    {"students", Json::array({Json{{"id", 11}, {"name", "Ada Obi"}, {"class_id", 3}}})}});
        teacher->notifyListeners();
        settle();
    }

    // A small file of that name, which the next file dialog chooses.
    QString chooseNextFile(const QString& name) {
        const QString path = env.tmp.filePath(name);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly)) out.write(QByteArray(2048, 'x'));
        out.close();
        FileChooser::setChooser([path](QWidget*, FileChoice) -> QCoro::Task<std::optional<QString>> { co_return path; });
        return path;
    }

    // The first shown drop-down under `in` with more than two items, or null.
    static QComboBox* shownDropDown(QWidget* in) {
        for (QComboBox* each : in->findChildren<QComboBox*>())
            if (each->isVisible() && each->count() > 2) return each;
        return nullptr;
    }

    // The visible dialog over the window, or null.
    QDialog* shownDialog() const {
        for (QDialog* d : window->findChildren<QDialog*>())
            if (d->isVisible()) return d;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) return d;
        return nullptr;
    }

    ManualTickers tickers;
    AccountsEnv env;
    AccountManager* manager = nullptr;
    std::unique_ptr<DeskPrefs> prefs;
    QWidget* window = nullptr;
    DeskApp* app = nullptr;
    TeacherApp* teacher = nullptr;
    TeacherShell* shell = nullptr;
};

} // namespace qb::test
