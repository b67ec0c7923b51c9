// The once-a-second refresh of the paper exam page for a school test of 200
// questions with 300 tests stored (the running one with its questions, the
// others without), beside one SchoolStore::tests read of
// that database, which every refresh makes for its side note. The goal: the
// refresh within 2 times the read.
#include "quillbrook/app/study_app.h"
#include "quillbrook/school/school_store.h"
#include "quillbrook/ui/app_lifecycle.h"
#include "quillbrook_desktop/screens/exam/paper_exam_page.h"
#include "testkit/async.h"
#include "testkit/fake_school_routes.h"
#include "testkit/manual_tickers.h"
#include "testkit/screen_host.h"
#include "testkit/study_session.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kQuestions = 200;
constexpr int kTests = 300;

qb::Json paper() {
    qb::Json list = qb::Json::array();
    for (int i = 1; i <= kQuestions; ++i) {
        qb::Json options = qb::Json::array();
        for (const char* label : {"A", "B", "C", "D"})
            options.push_back(qb::Json{{"label", label}, {"body", std::string("Option ") + label},
                                       {"right", std::string(label) == "B"}});
        list.push_back(qb::Json{{"uuid", "q-" + std::to_string(i)},
                                {"stem", "Question " + std::to_string(i) + " of the paper"},
                                {"type", "single_choice"},
                                {"marks", 1},
                                {"options", options}});
    }
    return list;
}

struct Fixture {
    qb::test::StudySession session;
    qb::test::FakeSchoolRoutes school{session.service};
    qb::test::ManualTickers tickers;
    qb::ManualLifecycle lifecycle;
    qb::StudyApp* app = nullptr;
    std::unique_ptr<qb::test::ScreenHost> host;
    qb::PaperExamPage* page = nullptr;

    Fixture() {
        const QDateTime now = session.clock.nowUtc();
        school.addTest(qb::Json{{"uuid", "s-0"},
                                {"title", "Biology examination"},
                                {"kind", "exam"},
                                {"question_count", kQuestions},
                                {"duration_minutes", 120},
                                {"opens_at", qb::isoUtc(now.addSecs(-3600))},
                                {"closes_at", qb::isoUtc(now.addSecs(3 * 3600))},
                                {"settings", qb::Json{{"results_release", "after_close"}}}},
                       paper(), false);
        app = &session.signedIn();
        app->setSchoolTickers(tickers.factory());
        qb::test::runTask(app->syncSchool());
        const qb::SchoolTest test = *app->school().test(QStringLiteral("s-0"));
        for (int i = 1; i < kTests; ++i) {
            qb::SchoolTest other = test;
            other.uuid = QStringLiteral("s-%1").arg(i);
            other.title = QStringLiteral("Test %1").arg(i);
            // Tests that have come and gone, or wait sealed: no questions here.
            other.questions.reset();
            app->school().putTest(other);
        }
        const qb::Sitting sitting = app->startSchoolTest(test);
        host = std::make_unique<qb::test::ScreenHost>(*app);
        page = new qb::PaperExamPage(sitting, qb::PaperExamOptions{&session.clock, tickers.factory(), &lifecycle});
        host->push(page);
        qb::test::ScreenHost::settle();
    }
};

Fixture* fixture = nullptr;

// The limit: every stored test read afresh.
void BM_SchoolTestsRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(fixture->app->school().tests());
}
BENCHMARK(BM_SchoolTestsRead)->Unit(benchmark::kMicrosecond);

// One second of the page: the tick and the refresh it asks for.
void BM_PaperPageRefresh(benchmark::State& state) {
    for (auto _ : state) {
        fixture->session.clock.advance(qb::PaperExamSession::kTickMs);
        fixture->tickers.fire(qb::PaperExamSession::kTickMs);
        QCoreApplication::sendPostedEvents();
    }
    state.counters["rebuilds"] = fixture->page->rebuildCount();
}
BENCHMARK(BM_PaperPageRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Fixture f;
    fixture = &f;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture = nullptr;
    return 0;
}
