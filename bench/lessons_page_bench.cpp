// The lessons page rebuilt for each typed character of a search over 2,000
// lessons, beside LessonBank::list for the same text alone: the limit. The
// goal: the page within 3 times the list.
#include "bench/widgets_bench_main.h"
#include "quillbrook/app/study_app.h"
#include "quillbrook/lessons/lesson_bank.h"
#include "quillbrook_desktop/screens/library/lessons/lessons_page.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/desktop_motion.h"
#include "testkit/screen_host.h"
#include "testkit/study_session.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kSubjects = 10;
constexpr int kPerSubject = 200;
// What a student types, one character at a time.
const QString kTyped = QStringLiteral("equations");

const QStringList kWords = {"equations", "motion", "cells", "forces", "acids", "energy", "graphs", "waves",
                            "fractions", "light", "salts", "vectors", "heat", "circles", "indices", "plants"};
const QStringList kLevels = {"SS1", "SS2", "SS3"};

struct Fixture {
    qb::test::StudySession session;
    qb::StudyApp* app = nullptr;
    qb::test::MotionPrefs prefs{false};
    std::unique_ptr<qb::test::ScreenHost> host;
    qb::LessonsPage* page = nullptr;

    Fixture() {
        QList<qb::test::PackBuilder> packs;
        qint64 id = 1;
        for (int s = 0; s < kSubjects; ++s) {
            qb::test::PackBuilder pack(100 + s);
            pack.subject(QStringLiteral("Subject %1").arg(s + 1));
            for (int t = 0; t < 20; ++t) pack.topic(1000 * (s + 1) + t, QStringLiteral("Topic %1").arg(t));
            for (int n = 0; n < kPerSubject; ++n, ++id) {
                qb::test::LessonFixture lesson;
                lesson.id = id;
                lesson.uuid = QStringLiteral("lesson-%1").arg(id);
                lesson.topicId = 1000 * (s + 1) + n % 20;
                lesson.classLevel = kLevels[n % 3];
                lesson.title = kWords[int(id % kWords.size())] + QStringLiteral(" and ") +
                               kWords[int((id * 7) % kWords.size())] + QStringLiteral(" ") + QString::number(n);
                lesson.intro = QStringLiteral("How ") + kWords[int((id * 3) % kWords.size())] +
                               QStringLiteral(" work, one step at a time");
                lesson.body = qb::Json{{"blocks", qb::Json::array()}, {"key_points", qb::Json::array()}};
                pack.lesson(lesson);
            }
            packs.append(pack);
        }
        session.install(packs);
        app = &session.signedIn();
        host = std::make_unique<qb::test::ScreenHost>(*app);
        qb::PrefsScope::provide(host.get(), prefs.get());
        page = new qb::LessonsPage;
        host->push(page);
        qb::test::ScreenHost::settle();
    }
};

std::unique_ptr<Fixture> fixture;

// The limit: the bank's search for each prefix typed.
void BM_LessonBankList(benchmark::State& state) {
    qb::LessonBank& bank = *fixture->app->lessons();
    qsizetype found = 0;
    for (auto _ : state) {
        for (qsizetype n = 1; n <= kTyped.size(); ++n) {
            const QList<qb::LessonInfo> list = bank.list(std::nullopt, std::nullopt, kTyped.left(n));
            found += list.size();
            benchmark::DoNotOptimize(list);
        }
    }
    state.counters["lessons"] = double(bank.list().size());
    state.counters["rows/search"] = double(found) / double(state.iterations() * kTyped.size());
}
BENCHMARK(BM_LessonBankList)->Unit(benchmark::kMillisecond);

// The page: each character typed rebuilds and lays out the list.
void BM_LessonsPageTyping(benchmark::State& state) {
    QLineEdit* field = fixture->page->searchField();
    for (auto _ : state) {
        for (qsizetype n = 1; n <= kTyped.size(); ++n) {
            field->setText(kTyped.left(n));
            qb::test::ScreenHost::settle();
        }
        state.PauseTiming();
        field->clear();
        qb::test::ScreenHost::settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LessonsPageTyping)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, fixture); }
