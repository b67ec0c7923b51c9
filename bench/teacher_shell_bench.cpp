// Rebuilding the teacher window's sidebar and sync pill after a
// notification, on a teacher.db of 2,000 assessments and 300 score drafts,
// beside the database reads those builds make (the assessments for the
// results badge, the score drafts for the scores badge and whether scores
// show, the waiting count for the pill). The goal: the rebuild within a
// 16 ms frame; its counter "limit" is its time over that, "cpu_limit" the
// thread's processor time over it, both measured in the same run.
#include "bench/share_of_budget.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/shell/teacher_nav.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell_texts.h"
#include "quillbrook_desktop/widgets/sidebar_views.h"
#include "quillbrook/teacher/teacher_app.h"
#include "testkit/teacher_records.h"
#include "testkit/teacher_session.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kAssessments = 2000;
constexpr int kDrafts = 300;

struct Fixture {
    qb::test::TeacherSession session;
    qb::TeacherApp* app = nullptr;
    qb::TeacherNav nav;
    std::unique_ptr<QWidget> host;
    qb::TeacherSidebar* sidebar = nullptr;
    qb::TeacherSyncPill* pill = nullptr;

    Fixture() {
        app = &session.signedIn();
        qb::TeacherDb& db = *app->db();
        db.setJson(QStringLiteral("school"), qb::Json{{"scoreloft", true}, {"scoreloft_scores", true}});
        db.transact([&] {
            for (int n = 0; n < kAssessments; ++n) {
                qb::TAssessment a = qb::test::teacherAssessment(QStringLiteral("a-%1").arg(n, 5, 10, QLatin1Char('0')),
                                                                n % 5 == 0 ? QStringLiteral("practice")
                                                                           : QStringLiteral("test"));
                a.title = QStringLiteral("Assessment %1").arg(n);
                a.sat = n % 3;
                if (n % 4 == 0) a.releasedAt = QDateTime(QDate(2026, 11, 2), QTime(9, 0), Qt::UTC);
                db.editAssessment(a);
            }
            for (int n = 0; n < kDrafts; ++n) {
                qb::ScoreDraft draft(QStringLiteral("normal"),
                                     qb::FName{QStringLiteral("Class %1").arg(n), QStringLiteral("c%1").arg(n)},
                                     qb::FName{QStringLiteral("2026/2027"), QStringLiteral("s26")},
                                     qb::FName{QStringLiteral("Mathematics"), QStringLiteral("m")},
                                     qb::FName{QStringLiteral("First term"), QStringLiteral("t1")});
                draft.setup = qb::Json::object();
                draft.rows = qb::Json{{"s1", qb::Json{{"ca", n % 40}}}};
                draft.queued = n % 2 == 0;
                db.saveScoreDraft(draft);
            }
        });
        host = std::make_unique<QWidget>();
        qb::TeacherScope::provide(host.get(), app);
        qb::TeacherNavScope::provide(host.get(), &nav);
        sidebar = new qb::TeacherSidebar(host.get());
        pill = new qb::TeacherSyncPill(host.get());
        host->resize(1280, 800);
        host->show();
        settle();
    }
    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }
};

std::unique_ptr<Fixture> fixture;

// The limit: the database reads one build of the sidebar and the pill makes.
void BM_TeacherShellReads(benchmark::State& state) {
    qb::TeacherApp& app = *fixture->app;
    for (auto _ : state) {
        const bool shown = app.scoresShown();
        const int results = qb::resultsBadge(app.assessments());
        const int scores = shown ? qb::scoresBadge(app.db()->scoreDrafts()) : 0;
        const int pending = app.pendingCount();
        benchmark::DoNotOptimize(results + scores + pending);
    }
}
BENCHMARK(BM_TeacherShellReads)->Unit(benchmark::kMillisecond);

// A notification of the session and the rebuild of both views it brings.
void BM_TeacherShellRebuild(benchmark::State& state) {
    qb::TeacherApp& app = *fixture->app;
    qb::TeacherSidebar& sidebar = *fixture->sidebar;
    qb::TeacherSyncPill& pill = *fixture->pill;
    qb::bench::shareOfBudget(state, "limit", "cpu_limit", 0.016, [&] {
        const int sidebarBefore = sidebar.rebuildCount();
        const int pillBefore = pill.rebuildCount();
        app.notifyListeners();
        while (sidebar.rebuildCount() == sidebarBefore || pill.rebuildCount() == pillBefore)
            QCoreApplication::processEvents();
    });
    if (!sidebar.item(qb::TeacherSection::scores) || sidebar.item(qb::TeacherSection::results)->badge() == 0)
        state.SkipWithError("the badges are not shown");
}
BENCHMARK(BM_TeacherShellRebuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, fixture); }
