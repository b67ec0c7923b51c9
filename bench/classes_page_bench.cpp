// Rebuilding the teacher's classes page after a notification, on a
// teacher.db of 100 assessments with 300 hand-ins each and a roster of 300
// students in 10 classes, beside the reads that build makes (the roster,
// the assessments and the hand-ins of each): the limit. The goal: the
// rebuild within 1.5 times those reads.
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/teaching_pages/classes_page.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/teacher_records.h"
#include "testkit/teacher_session.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kAssessments = 100;
constexpr int kHandIns = 300;
constexpr int kClasses = 10;
constexpr int kStudents = 300;

struct Fixture {
    qb::test::TeacherSession session;
    qb::TeacherApp* app = nullptr;
    std::unique_ptr<qb::DeskPrefs> prefs;
    std::unique_ptr<QWidget> host;
    qb::ClassesPage* page = nullptr;

    Fixture() {
        app = &session.signedIn();
        qb::TeacherDb& db = *app->db();
        qb::Json classes = qb::Json::array();
        for (int c = 0; c < kClasses; ++c) classes.push_back(qb::Json{{"id", c + 1}, {"name", "Class " + std::to_string(c + 1)}});
        qb::Json students = qb::Json::array();
        for (int s = 0; s < kStudents; ++s)
            students.push_back(qb::Json{{"id", 1000 + s},
                                        {"name", "Student " + std::to_string(kStudents - s)},
                                        {"admission_no", "GF/" + std::to_string(s)},
                                        {"class_id", s % kClasses + 1}});
        db.setJson(QStringLiteral("roster"), qb::Json{{"classes", classes}, {"students", students}});
        db.transact([&] {
            for (int n = 0; n < kAssessments; ++n) {
                const QString uuid = QStringLiteral("a-%1").arg(n, 3, 10, QLatin1Char('0'));
                qb::TAssessment a = qb::test::teacherAssessment(uuid, n % 10 == 0 ? QStringLiteral("practice")
                                                                                   : QStringLiteral("test"));
                a.sat = kHandIns;
                db.takeAssessment(qb::test::serverAssessment(a));
                for (int h = 0; h < kHandIns; ++h)
                    db.takeResult(qb::test::handIn(uuid + QStringLiteral("-h%1").arg(h), uuid, 1000 + h,
                                                   (h % 20) / 20.0));
            }
        });
        prefs = qb::DeskPrefs::load(session.path(QStringLiteral("data")));
        host = std::make_unique<QWidget>();
        qb::PrefsScope::provide(host.get(), prefs.get());
        qb::TeacherScope::provide(host.get(), app);
        new QVBoxLayout(host.get());
        page = new qb::ClassesPage(host.get());
        host->layout()->addWidget(page);
        host->resize(1280, 800);
        host->show();
        settle();
    }
    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }
};

std::unique_ptr<Fixture> fixture;

// The limit: the reads one build of the page makes.
void BM_ClassesPageReads(benchmark::State& state) {
    qb::TeacherApp& app = *fixture->app;
    for (auto _ : state) {
        const qb::Roster roster = app.roster();
        qsizetype count = roster.students.size();
        for (const qb::TAssessment& assessment : app.assessments())
            if (assessment.kind != QLatin1String("practice")) count += app.results(assessment.uuid).size();
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_ClassesPageReads)->Unit(benchmark::kMillisecond);

// A notification of the session and the rebuild of the page it brings.
void BM_ClassesPageRebuild(benchmark::State& state) {
    qb::TeacherApp& app = *fixture->app;
    qb::ClassesPage& page = *fixture->page;
    for (auto _ : state) {
        const int before = page.rebuildCount();
        app.notifyListeners();
        while (page.rebuildCount() == before) QCoreApplication::processEvents();
    }
    if (!page.findChild<QWidget*>(QStringLiteral("studentRow"))) state.SkipWithError("the students are not shown");
}
BENCHMARK(BM_ClassesPageRebuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, fixture); }
