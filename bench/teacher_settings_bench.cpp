// The teacher's settings page rebuilt after a notification of the session
// (as every sync step brings), on a teacher.db holding 300 questions
// changed here, each with a 300 KB picture waiting to go up. The goal: the
// rebuild, laid out and painted, within 8 ms; the counter "limit" is its
// time over that, "cpu_limit" the thread's processor time over it, both
// measured in the same run.
#include "bench/share_of_budget.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/data/account_scope.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/settings/teacher_settings_page.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/fake_http_server.h"
#include "testkit/teacher_records.h"
#include "testkit/teacher_session.h"
#include "testkit/test_keys.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kChanged = 300;
constexpr int kPictureBytes = 300 * 1024;

struct Fixture {
    qb::test::TeacherSession session;
    qb::TeacherApp* app = nullptr;
    std::unique_ptr<qb::DeskPrefs> prefs;
    std::unique_ptr<qb::AccountManager> accounts;
    std::unique_ptr<QWidget> host;
    qb::TeacherSettingsPage* page = nullptr;

    Fixture() {
        qb::PlatformMotion::instance().setDisableAnimations(true);
        app = &session.signedIn();
        QByteArray picture(kPictureBytes, '\0');
        for (int i = 0; i < kPictureBytes; ++i) picture[i] = char((i * 7919) >> 3);
        app->db()->transact([&] {
            for (int n = 0; n < kChanged; ++n) {
                qb::TQuestion q = qb::test::teacherQuestion(QStringLiteral("changed-%1").arg(n));
                q.stem = QStringLiteral("![A diagram](asset:main)\nQuestion %1 about the diagram above").arg(n);
                app->saveQuestion(q, qb::QuestionImage{picture});
            }
        });
        prefs = qb::DeskPrefs::load(session.path(QStringLiteral("prefs")));
        qb::AccountManagerOptions options;
        options.serviceUrl = QStringLiteral("http://127.0.0.1:%1").arg(qb::test::closedPort());
        accounts = std::make_unique<qb::AccountManager>(session.path(QStringLiteral("accounts")), session.keystore,
                                                        qb::test::serviceSigningKey().publicKey, options);
        host = std::make_unique<QWidget>();
        qb::TeacherScope::provide(host.get(), app);
        qb::PrefsScope::provide(host.get(), prefs.get());
        qb::AccountScope::provide(host.get(), accounts.get());
        auto* column = new QVBoxLayout(host.get());
        page = new qb::TeacherSettingsPage;
        column->addWidget(page);
        host->resize(1280, 800);
        host->show();
        settle();
    }
    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }
};

std::unique_ptr<Fixture> fixture;

// A notification and the rebuild it brings, laid out and painted.
void BM_TeacherSettingsRebuild(benchmark::State& state) {
    qb::TeacherApp& app = *fixture->app;
    qb::TeacherSettingsPage& page = *fixture->page;
    qb::bench::shareOfBudget(state, "limit", "cpu_limit", 0.008, [&] {
        const int before = page.rebuildCount();
        app.notifyListeners();
        while (page.rebuildCount() == before) QCoreApplication::processEvents();
        Fixture::settle();
    });
    if (app.pendingCount() != kChanged) state.SkipWithError("the changed questions do not wait");
}
BENCHMARK(BM_TeacherSettingsRebuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, fixture); }
