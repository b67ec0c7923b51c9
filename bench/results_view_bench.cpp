// Building one assessment's results view (hand-ins counted, ranked and
// tallied, 400 student rows, the bands, topics and 60 question rows) on a
// teacher.db holding a test of 400 hand-ins of 60 answers each, beside
// reading those hand-ins with TeacherApp::results alone: the limit. The
// goal: the view within 3 times the read.
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/main/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/results/results_page.h"
#include "quillbrook_desktop/teacher/pages/results/student_rows.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/teacher_records.h"
#include "testkit/teacher_session.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kHandIns = 400;
constexpr int kQuestions = 60;
const QString kUuid = QStringLiteral("big-test");

struct Fixture {
    qb::test::TeacherSession session;
    qb::TeacherApp* app = nullptr;
    std::unique_ptr<qb::DeskPrefs> prefs;
    std::unique_ptr<QWidget> host;
    qb::TAssessment assessment;

    Fixture() {
        app = &session.signedIn();
        qb::TeacherDb& db = *app->db();
        qb::Json students = qb::Json::array();
        for (int s = 0; s < kHandIns; ++s)
            students.push_back(qb::Json{{"id", 1000 + s}, {"name", "Student " + std::to_string(s)}, {"class_id", 1}});
        db.setJson(QStringLiteral("roster"),
                   qb::Json{{"classes", qb::Json::array({qb::Json{{"id", 1}, {"name", "SS1"}}})}, {"students", students}});
        assessment = qb::test::teacherAssessment(kUuid);
        assessment.authorId = 900;
        assessment.classIds = {1};
        assessment.sat = kHandIns;
        assessment.questions.clear();
        for (int q = 0; q < kQuestions; ++q) {
            qb::TQuestion question = qb::test::teacherQuestion(QStringLiteral("q-%1").arg(q));
            question.topic = QStringLiteral("Topic %1").arg(q % 8);
            app->saveQuestion(question);
            assessment.questions.append(qb::QuestionRef::ofUuid(question.uuid));
        }
        db.transact([&] {
            db.takeAssessment(qb::test::serverAssessment(assessment));
            for (int h = 0; h < kHandIns; ++h) {
                qb::Json r = qb::test::handIn(kUuid + QStringLiteral("-h%1").arg(h), kUuid, 1000 + h, (h % 50) / 50.0);
                qb::Json answers = qb::Json::array();
                for (int q = 0; q < kQuestions; ++q)
                    answers.push_back(qb::Json{{"uuid", QStringLiteral("q-%1").arg(q)},
                                               {"chosen", std::string(1, char('A' + (h + q) % 4))},
                                               {"correct", (h + q) % 4 == 0}});
                r["answers"] = answers;
                db.takeResult(r);
            }
        });
        prefs = qb::DeskPrefs::load(session.path(QStringLiteral("data")));
        host = std::make_unique<QWidget>();
        qb::PrefsScope::provide(host.get(), prefs.get());
        qb::TeacherScope::provide(host.get(), app);
        new QVBoxLayout(host.get());
        host->resize(1280, 800);
        host->show();
    }
};

std::unique_ptr<Fixture> fixture;

// The limit: reading the hand-ins.
void BM_ResultsRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(fixture->app->results(kUuid).size());
}
BENCHMARK(BM_ResultsRead)->Unit(benchmark::kMillisecond);

// Building the view, as every redraw of the results page does.
void BM_ResultsViewBuild(benchmark::State& state) {
    for (auto _ : state) {
        auto* view = new qb::ResultsView(*fixture->app, fixture->assessment, fixture->host.get());
        benchmark::DoNotOptimize(view);
        if (view->ranked().size() != kHandIns) state.SkipWithError("not every hand-in is ranked");
        const auto* rows = view->findChild<qb::StudentRows*>();
        if (!rows || rows->rows().size() != kHandIns) state.SkipWithError("not every hand-in has its row");
        delete view;
    }
}
BENCHMARK(BM_ResultsViewBuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, fixture); }
