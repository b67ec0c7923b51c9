#pragma once

#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/shell/teacher_nav.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/async.h"
#include "testkit/teacher_records.h"
#include "testkit/teacher_session.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace qb::test {

// Mrs Bello (staff 900) signed in, with the preferences, her session and a
// teacher navigator handed down to `page`, the first page of a page stack in
// a shown 1280 x 800 window. Views under test go into `page`.
class TeacherViewHost {
public:
    TeacherViewHost() {
        session.clock.setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC));
        app = &session.signedIn();
        PlatformMotion::instance().setDisableAnimations(false);
        prefs = DeskPrefs::load(session.path(QStringLiteral("data")));
        PrefsScope::provide(&root, prefs.get());
        TeacherScope::provide(&root, app);
        TeacherNavScope::provide(&root, &nav);
        stack = new PageStack(&root);
        page = new QWidget;
        new QVBoxLayout(page);
        (void)stack->push(page);
        root.resize(1280, 800);
        stack->resize(1280, 800);
        root.show();
        settle();
    }

    static void settle() {
        for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
    }

    // Adds the widget to the page.
    template <class W>
    W* put(W* widget) {
        page->layout()->addWidget(widget);
        widget->show();
        settle();
        return widget;
    }

    // The texts of the toasts shown over the window so far.
    QStringList toasts() const {
        QStringList out;
        for (QLabel* label : root.findChildren<QLabel*>(QStringLiteral("qbMessageToast"))) out << label->text();
        return out;
    }

    // The dialog of that name once it shows; null when it never does.
    QDialog* shownDialog(const QString& name) {
        QDialog* found = nullptr;
        waitUntil([&] {
            found = root.findChild<QDialog*>(name);
            return found && found->isVisible();
        });
        return found;
    }

    // Classes 3 "JSS 1A" and 4 "JSS 1B"; Ada (11) and Bola (12) in 3, Chidi
    // (13) in 4, Dayo (14) without a class and Efe (15) in the unknown 99.
    void storeRoster() {
        app->db()->setJson(QStringLiteral("roster"), rosterJson());
        app->db()->setJson(QStringLiteral("subjects"),
                           Json{{"list", Json::array({Json{{"id", 3}, {"name", "Mathematics"}, {"code", "MTH"}},
                                                      Json{{"id", 5}, {"name", "English"}, {"code", "ENG"}}})}});
        app->notifyListeners();
        settle();
    }
    static Json rosterJson() {
        return Json{{"classes", Json::array({Json{{"id", 3}, {"name", "JSS 1A"}}, Json{{"id", 4}, {"name", "JSS 1B"}}})},
                    {"students", Json::array({Json{{"id", 11}, {"name", "Ada Obi"}, {"admission_no", "GF/001"}, {"class_id", 3}},
                                              Json{{"id", 12}, {"name", "Bola Ade"}, {"class_id", 3}},
                                              Json{{"id", 13}, {"name", "Chidi Eze"}, {"admission_no", "GF/013"}, {"class_id", 4}},
                                              Json{{"id", 14}, {"name", "Dayo Ola"}},
                                              Json{{"id", 15}, {"name", "Efe Uko"}, {"class_id", 99}}})},
                    {"staff", Json::array({Json{{"id", 901}, {"name", "Mr Musa"}}})}};
    }

    TeacherSession session;
    TeacherApp* app = nullptr;
    std::unique_ptr<DeskPrefs> prefs;
    TeacherNav nav;
    QWidget root;
    PageStack* stack = nullptr;
    QWidget* page = nullptr;
};

} // namespace qb::test
