// Rebuilding the School Tests page after a notification, with 100 stored
// tests and 500 hand-ins waiting in the school outbox, beside SchoolLists::of
// over the same session: the limit. The goal: the rebuild within 3 times it.
#include "bench/widgets_bench_main.h"
#include "quillbrook/app/study_app.h"
#include "quillbrook/school/school_lists.h"
#include "quillbrook/school/school_store.h"
#include "quillbrook_desktop/screens/exam/school/school_tests_page.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/desktop_motion.h"
#include "testkit/screen_host.h"
#include "testkit/study_session.h"

#include <QAbstractButton>
#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kTests = 100;
constexpr int kWaiting = 500;

qb::Json questions() {
    qb::Json list = qb::Json::array();
    for (int i = 1; i <= 10; ++i)
        list.push_back(qb::Json{{"uuid", "q-" + std::to_string(i)},
                                {"stem", "Question " + std::to_string(i)},
                                {"options", qb::Json::array({qb::Json{{"label", "A"}, {"body", "One"}, {"right", true}},
                                                             qb::Json{{"label", "B"}, {"body", "Two"}}})}});
    return list;
}

struct Fixture {
    qb::test::StudySession session;
    qb::StudyApp* app = nullptr;
    qb::test::MotionPrefs prefs{false};
    std::unique_ptr<qb::test::ScreenHost> host;
    qb::SchoolTestsPage* page = nullptr;

    Fixture() {
        app = &session.signedIn();
        const QDateTime now = session.clock.nowUtc();
        qb::SchoolStore& store = app->school();
        // A third open, a third coming, a third closed.
        for (int i = 0; i < kTests; ++i) {
            const qint64 shift = qint64(i % 3 - 1) * 48 * 3600;
            qb::Json meta{{"uuid", "t-" + std::to_string(i)},
                          {"title", "Test " + std::to_string(i)},
                          {"kind", i % 2 ? "test" : "exam"},
                          {"subject_code", "mathematics"},
                          {"teacher", "Mrs Eze"},
                          {"question_count", 10},
                          {"duration_minutes", 30},
                          {"opens_at", qb::isoUtc(now.addSecs(shift - 3600))},
                          {"closes_at", qb::isoUtc(now.addSecs(shift + 3600))},
                          {"settings", {{"attempts", 0}}},
                          {"questions", questions()}};
            store.putTest(qb::SchoolTest::fromJson(meta));
        }
        for (int i = 0; i < kWaiting; ++i) {
            const QString id = QStringLiteral("h-%1").arg(i);
            store.addHandIn(qb::SchoolHandIn{id, QStringLiteral("t-%1").arg(i % kTests),
                                             qb::Json{{"id", id.toStdString()}}, now.addSecs(-i), std::nullopt});
        }
        host = std::make_unique<qb::test::ScreenHost>(*app);
        qb::PrefsScope::provide(host.get(), prefs.get());
        page = new qb::SchoolTestsPage;
        host->push(page);
        qb::test::ScreenHost::settle();
        // The longest tab: every hand-in as a row.
        page->chooseTab(QStringLiteral("done"));
        qb::test::ScreenHost::settle();
    }
};

std::unique_ptr<Fixture> fixture;

// The limit: the lists one build works from.
void BM_SchoolLists(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(qb::SchoolLists::of(*fixture->app));
}
BENCHMARK(BM_SchoolLists)->Unit(benchmark::kMillisecond);

// A notification: the page builds again and lays itself out.
void BM_SchoolTestsRebuild(benchmark::State& state) {
    for (auto _ : state) {
        fixture->page->markNeedsRebuild();
        qb::test::ScreenHost::settle();
    }
}
BENCHMARK(BM_SchoolTestsRebuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, fixture); }
