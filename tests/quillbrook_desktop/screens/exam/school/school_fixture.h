#pragma once

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/json.h"
#include "quillbrook/school/school_store.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/async.h"
#include "testkit/fake_school_routes.h"
#include "testkit/manual_tickers.h"
#include "testkit/qt_printing.h"
#include "testkit/recording_host.h"
#include "testkit/screen_host.h"
#include "testkit/study_session.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace qb::test {

// `objectives` choice questions (A-C, right "B") then `theory` theory ones
// worth 5 marks each.
inline Json schoolPaper(int objectives, int theory = 0) {
    Json list = Json::array();
    for (int i = 1; i <= objectives; ++i) {
        Json options = Json::array();
        for (const char* label : {"A", "B", "C"})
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

// A signed-in student with the school routes on the fake service, the
// school's tickers fired by hand and a screen host at 1280 x 800.
class SchoolFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app = &session.signedIn();
        app->setSchoolTickers(tickers.factory());
        makeHost();
    }
    // The window, with still motion.
    void makeHost() {
        host = std::make_unique<ScreenHost>(*app);
        if (!prefs) {
            prefs = DeskPrefs::load(prefsDir.path());
            prefs->update({.animations = false});
        }
        PrefsScope::provide(host.get(), prefs.get());
    }
    void TearDown() override {
        if (host) host->stack().popUntilFirst();
        ScreenHost::settle();
        host.reset();
        RecordingHost::drain();
        if (app) session.close(*app);
    }

    QDateTime now() const { return session.clock.nowUtc(); }

    // A test's JSON fields: open from `opensIn` to `closesIn` seconds from
    // now (0: no such time), in the given order of its questions.
    Json meta(const char* uuid, const char* title, const char* kind, qint64 opensIn, qint64 closesIn,
              Json settings = Json::object(), int minutes = 30) const {
        settings["shuffle_questions"] = false;
        settings["shuffle_options"] = false;
        Json m{{"uuid", uuid}, {"title", title}, {"kind", kind}, {"subject", "Biology"}, {"subject_code", "biology"},
               {"teacher", "Mrs Okafor"}, {"question_count", 3}, {"duration_minutes", minutes},
               {"settings", settings}};
        if (opensIn) m["opens_at"] = isoUtc(now().addSecs(opensIn));
        if (closesIn) m["closes_at"] = isoUtc(now().addSecs(closesIn));
        return m;
    }

    void sync() { runTask(app->syncSchool()); }

    SchoolTest stored(const QString& uuid) { return *app->school().test(uuid); }

    static QString textOf(const QWidget* in, const QString& name) {
        auto* label = in->findChild<QLabel*>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }

    // The texts of the message toasts shown in the host's window.
    QStringList toasts() const {
        QStringList shown;
        for (QLabel* label : host->window()->findChildren<QLabel*>(QStringLiteral("qbMessageToast")))
            shown << label->text();
        return shown;
    }

    RecordingHost window;
    StudySession session;
    QTemporaryDir prefsDir;
    std::unique_ptr<DeskPrefs> prefs;
    FakeSchoolRoutes school{session.service};
    ManualTickers tickers;
    StudyApp* app = nullptr;
    std::unique_ptr<ScreenHost> host;
};

} // namespace qb::test
