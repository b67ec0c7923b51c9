#pragma once

#include "quillbrook/app/study_app.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/shell/shell.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/pack_builder.h"
#include "testkit/study_session.h"

#include <QCoreApplication>
#include <QWidget>

#include <memory>

namespace qb::test {

// Chemistry (subject 7) with the topics "Chemical equations" and "Mole
// concept", one question each: a session to search and study in.
inline PackBuilder chemistryPack() {
    PackBuilder pack(7);
    pack.subject(QStringLiteral("Chemistry"), QStringLiteral("chemistry"))
        .topic(1, QStringLiteral("Chemical equations"))
        .topic(2, QStringLiteral("Mole concept"))
        .simpleQuestion(101, QStringLiteral("Balance it"), {1})
        .simpleQuestion(102, QStringLiteral("How many moles?"), {2});
    return pack;
}

// A signed-in student's shell (with the chemistry pack) on a page stack in a
// 1280 x 800 window, shown.
class ShellHost {
public:
    void open() {
        session.install({chemistryPack()});
        app = &session.signedIn();
        prefs = DeskPrefs::load(session.path(QStringLiteral("data")));
        PrefsScope::provide(&root, prefs.get());
        AppScope::provide(&root, app);
        stack = new PageStack(&root);
        shell = new Shell(session.clock);
        (void)stack->push(shell);
        root.resize(1280, 800);
        stack->resize(1280, 800);
        root.show();
        settle();
    }

    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }

    StudySession session;
    StudyApp* app = nullptr;
    std::unique_ptr<DeskPrefs> prefs;
    QWidget root;
    PageStack* stack = nullptr;
    Shell* shell = nullptr;
};

} // namespace qb::test
