// The home page on a notification, with 20 subjects of 2,000 questions
// each, beside the reads it makes of the session (each subject's
// Catalogue::standing and exam bodies, the subjects, today's plan, the
// running sittings, the mistakes due, the school lists, next-up), at
// 1280 × 800. The goal: a notification
// within a 16 ms frame.
#include "bench/share_of_budget.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook/app/study_app.h"
#include "quillbrook/school/school_lists.h"
#include "quillbrook_desktop/data/catalogue.h"
#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/screens/home/home_page.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/desktop_motion.h"
#include "testkit/screen_host.h"
#include "testkit/study_session.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kSubjects = 20;
constexpr int kQuestions = 2000;

struct Fixture {
    qb::test::StudySession session;
    qb::StudyApp* app = nullptr;
    qb::test::MotionPrefs prefs{false};
    qb::Nav nav;
    std::unique_ptr<qb::test::ScreenHost> host;
    qb::HomePage* page = nullptr;

    Fixture() {
        QList<qb::test::PackBuilder> packs;
        for (int i = 0; i < kSubjects; ++i) packs.append(qb::test::generatedPack(100 + i, kQuestions, quint32(i + 1)));
        session.install(packs);
        app = &session.signedIn();
        host = std::make_unique<qb::test::ScreenHost>(*app);
        qb::PrefsScope::provide(host.get(), prefs.get());
        qb::NavScope::provide(host.get(), &nav);
        page = new qb::HomePage;
        host->push(page);
        qb::test::ScreenHost::settle();
    }
};

std::unique_ptr<Fixture> fixture;

// The limit: the session reads one notification makes, each once (the
// page's own reads: one progress view for every standing, the streak and
// next-up).
void BM_HomeReads(benchmark::State& state) {
    qb::StudyApp& app = *fixture->app;
    for (auto _ : state) {
        qb::AppCatalogueSource source(app);
        const QList<qb::SubjectInfo> subjects = app.subjects();
        const qb::ProgressView progress = source.progress();
        for (const qb::SubjectInfo& subject : subjects) {
            benchmark::DoNotOptimize(qb::Catalogue::shared().standing(source, subject, progress));
            benchmark::DoNotOptimize(qb::Catalogue::shared().examBodies(source, subject));
        }
        benchmark::DoNotOptimize(app.dueCount());
        benchmark::DoNotOptimize(app.activeSitting());
        benchmark::DoNotOptimize(app.todaysDaily());
        benchmark::DoNotOptimize(progress.streakOn(app.todayDate()));
        benchmark::DoNotOptimize(app.unseenExam());
        benchmark::DoNotOptimize(app.activeExam());
        benchmark::DoNotOptimize(app.snapshot());
        benchmark::DoNotOptimize(qb::SchoolLists::of(app));
        benchmark::DoNotOptimize(qb::nextTopics(source, subjects, progress));
    }
}
BENCHMARK(BM_HomeReads)->Unit(benchmark::kMillisecond);

// A notification as the program sends it: StudyApp's changed(), which every
// change of the session emits (each step of a sync among them), here with
// nothing on the page changed. The page rebuilds, lays itself out and
// repaints. "of_frame" is its share of a 16 ms frame (goal: at most 1).
void BM_HomeRebuild(benchmark::State& state) {
    qb::bench::shareOfBudget(state, "of_frame", "cpu_of_frame", 0.016, [] {
        fixture->app->notifyListeners();
        qb::test::ScreenHost::settle();
    });
}
BENCHMARK(BM_HomeRebuild)->Unit(benchmark::kMillisecond);

// A notification after a figure changed: the practice sitting in progress,
// stored again (outside the timing) with one question more or less
// answered, so the continue card's line and bar differ each time.
void BM_HomeRebuildChanged(benchmark::State& state) {
    qb::StudyApp& app = *fixture->app;
    const QList<qb::SubjectInfo> subjects = app.subjects();
    qb::PracticeChoice choice;
    choice.count = 10;
    std::optional<qb::Sitting> sitting = app.startPractice(subjects.first(), choice);
    if (!sitting || sitting->questionIds.size() < 2) {
        state.SkipWithError("no practice sitting to change");
        return;
    }
    int answered = 0;
    const auto store = [&] {
        answered = answered == 1 ? 2 : 1;
        sitting->answers.clear();
        for (int i = 0; i < answered; ++i) {
            qb::AnswerDraft draft;
            draft.questionId = sitting->questionIds[i];
            draft.chosenLabel = QStringLiteral("A");
            sitting->answers.insert(draft.questionId, draft);
        }
        app.saveActive(*sitting);
    };
    store();
    fixture->app->notifyListeners();
    qb::test::ScreenHost::settle();
    store();
    qb::bench::shareOfBudget(
        state, "of_frame", "cpu_of_frame", 0.016,
        [] {
            fixture->app->notifyListeners();
            qb::test::ScreenHost::settle();
        },
        store);
}
BENCHMARK(BM_HomeRebuildChanged)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, fixture); }
