// One redraw of the past-question picker after a filter change, on a pack
// of 5,000 questions, against reading the subject's selection records and
// loading the same 25 questions alone, both through the pack as a first
// read does (the bank's cache forgotten): the limit. The goal: a redraw
// within 2 times the limit. The redraw finds the records in the bank's
// cache, read when the picker opened, and loads its new page's 25 from the
// pack, as after a filter change in use.
#include "bench/widgets_bench_main.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/bank/pickers.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/pack_builder.h"
#include "testkit/teacher_session.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr qint64 kSubject = 3;
constexpr int kQuestions = 5000;

struct Fixture {
    std::unique_ptr<qb::test::TeacherSession> session;
    std::unique_ptr<qb::DeskPrefs> prefs;
    std::unique_ptr<QWidget> host;
    qb::TeacherApp* app = nullptr;
    qb::PoolPicker* picker = nullptr;
    qint64 topic = 0;

    Fixture() {
        qb::PlatformMotion::instance().setDisableAnimations(true);
        session = std::make_unique<qb::test::TeacherSession>();
        app = &session->signedIn();
        qb::test::installPack(*app->packs(), qb::test::generatedPack(kSubject, kQuestions));
        app->bank()->forgetCache();
        prefs = qb::DeskPrefs::load(session->path(QStringLiteral("data")));
        host = std::make_unique<QWidget>();
        qb::PrefsScope::provide(host.get(), prefs.get());
        qb::TeacherScope::provide(host.get(), app);
        picker = new qb::PoolPicker(*app, kSubject, {}, host.get());
        host->resize(1280, 800);
        host->show();
        picker->show();
        settle();
        const QList<qb::TopicInfo> topics = app->bank()->topics(kSubject);
        if (topics.isEmpty() || picker->lines().size() != qb::PoolPicker::kPageSize)
            throw std::runtime_error("the picker shows no full page");
        topic = topics.first().id;
    }
    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }
};

std::unique_ptr<Fixture> fixture;

// The two pages a filter change moves between: the subject's first 25
// questions and the topic's.
QList<qint64> firstPage(std::optional<qint64> topic) {
    QList<qint64> ids;
    for (const qb::QuestionMeta& meta : fixture->app->bank()->metas(QSet<qint64>{kSubject}))
        if ((!topic || meta.topicIds.contains(*topic)) && ids.size() < qb::PoolPicker::kPageSize) ids.append(meta.id);
    return ids;
}

// Before each redraw: the questions loaded so far forgotten, the records
// read again, untimed.
void forgetLoaded(benchmark::State& state) {
    state.PauseTiming();
    fixture->app->bank()->forgetCache();
    (void)fixture->app->bank()->metas(QSet<qint64>{kSubject});
    state.ResumeTiming();
}

// The limit: the subject's selection records and the 25 questions of the
// page, read through the pack.
void BM_MetasAndPageAlone(benchmark::State& state) {
    qb::QuestionBank* bank = fixture->app->bank();
    const QList<qint64> pages[2] = {firstPage(fixture->topic), firstPage(std::nullopt)};
    if (pages[0].size() != qb::PoolPicker::kPageSize) state.SkipWithError("the topic has no full page");
    int turn = 0;
    for (auto _ : state) {
        bank->forgetCache();
        const QList<qb::QuestionMeta> metas = bank->metas(QSet<qint64>{kSubject});
        const QList<qb::Question> page = bank->loadMany(pages[turn++ % 2]);
        benchmark::DoNotOptimize(metas.size() + page.size());
    }
}
BENCHMARK(BM_MetasAndPageAlone)->Unit(benchmark::kMillisecond);

// A topic chosen and set aside again, alternately: each a redraw of the
// lists, the count and the page's 25 lines, the page's questions loaded.
void BM_RedrawAfterFilter(benchmark::State& state) {
    bool chosen = false;
    for (auto _ : state) {
        forgetLoaded(state);
        chosen = !chosen;
        fixture->picker->chooseTopic(chosen ? std::optional<qint64>(fixture->topic) : std::nullopt);
        benchmark::DoNotOptimize(fixture->picker->matching());
    }
    if (fixture->picker->lines().size() != qb::PoolPicker::kPageSize) state.SkipWithError("the page is not full");
}
BENCHMARK(BM_RedrawAfterFilter)->Unit(benchmark::kMillisecond);

// The same, with the event loop's layout and paint of the dialog after it.
void BM_RedrawAfterFilterShown(benchmark::State& state) {
    bool chosen = false;
    for (auto _ : state) {
        forgetLoaded(state);
        chosen = !chosen;
        fixture->picker->chooseTopic(chosen ? std::optional<qint64>(fixture->topic) : std::nullopt);
        Fixture::settle();
    }
}
BENCHMARK(BM_RedrawAfterFilterShown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, fixture); }
