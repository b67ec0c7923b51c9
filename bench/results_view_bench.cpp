// Building one assessment's results view (hand-ins counted, ranked and
// tallied, 400 student rows, the bands, topics and 60 question rows) on a
// teacher.db holding a test of 400 hand-ins of 60 answers each, beside
// reading those hand-ins with TeacherApp::results alone: the limit. The
// goal: the view within 3 times the read.
//
// And the whole results page on a teacher.db of 100 assessments with 300
// hand-ins each: built (laid out and painted) within 50 ms, and redrawn on
// a notification of the session (as every sync step brings) within 8 ms.
// Their counter "limit" is the time over the limit, "cpu_limit" the
// thread's processor time over it, both measured in the same run.
#include "bench/share_of_budget.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/results/results_page.h"
#include "quillbrook_desktop/teacher/pages/results/student_rows.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook/teacher/teacher_db.h"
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

// A roster of one class, "SS1" (id 1), with `count` students from id 1000.
void storeRoster(qb::TeacherDb& db, int count) {
    qb::Json students = qb::Json::array();
    for (int s = 0; s < count; ++s)
        students.push_back(qb::Json{{"id", 1000 + s}, {"name", "Student " + std::to_string(s)}, {"class_id", 1}});
    db.setJson(QStringLiteral("roster"),
               qb::Json{{"classes", qb::Json::array({qb::Json{{"id", 1}, {"name", "SS1"}}})}, {"students", students}});
}

// A hand-in by the student `student` on the assessment with one answer
// per question "<prefix><n>", a quarter of them right.
qb::Json handInWithAnswers(const QString& uuid, int n, qint64 student, const QString& prefix, int questions) {
    qb::Json r = qb::test::handIn(uuid + QStringLiteral("-h%1").arg(n), uuid, student, (n % 50) / 50.0);
    qb::Json answers = qb::Json::array();
    for (int q = 0; q < questions; ++q)
        answers.push_back(qb::Json{{"uuid", prefix + QString::number(q)},
                                   {"chosen", std::string(1, char('A' + (n + q) % 4))},
                                   {"correct", (n + q) % 4 == 0}});
    r["answers"] = answers;
    return r;
}

// An offscreen window at 1280 × 800 with the scopes the results page reads.
std::unique_ptr<QWidget> resultsHost(qb::TeacherApp* app, qb::DeskPrefs* prefs) {
    auto host = std::make_unique<QWidget>();
    qb::PrefsScope::provide(host.get(), prefs);
    qb::TeacherScope::provide(host.get(), app);
    new QVBoxLayout(host.get());
    host->resize(1280, 800);
    host->show();
    return host;
}

// 100 assessments of 300 hand-ins of 20 answers each, the newest first;
// half of them still count nobody as sat.
struct PageFixture {
    static constexpr int kAssessments = 100;
    static constexpr int kEach = 300;
    static constexpr int kAnswers = 20;

    qb::test::TeacherSession session;
    qb::TeacherApp* app = nullptr;
    std::unique_ptr<qb::DeskPrefs> prefs;
    std::unique_ptr<QWidget> host;

    PageFixture() {
        qb::PlatformMotion::instance().setDisableAnimations(true);
        app = &session.signedIn();
        qb::TeacherDb& db = *app->db();
        storeRoster(db, kEach);
        QList<qb::QuestionRef> questions;
        for (int q = 0; q < kAnswers; ++q) {
            qb::TQuestion question = qb::test::teacherQuestion(QStringLiteral("pq-%1").arg(q));
            question.topic = QStringLiteral("Topic %1").arg(q % 5);
            app->saveQuestion(question);
            questions.append(qb::QuestionRef::ofUuid(question.uuid));
        }
        db.transact([&] {
            for (int a = 0; a < kAssessments; ++a) {
                const QString uuid = QStringLiteral("test-%1").arg(a, 3, 10, QLatin1Char('0'));
                qb::TAssessment assessment = qb::test::teacherAssessment(uuid);
                assessment.title = QStringLiteral("Test %1").arg(a);
                assessment.authorId = 900;
                assessment.classIds = {1};
                // Half with a "sat" count still 0, listed for their hand-ins alone.
                assessment.sat = a % 2 == 0 ? kEach : 0;
                assessment.questions = questions;
                assessment.opensAt = QDateTime(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC).addDays(a);
                db.takeAssessment(qb::test::serverAssessment(assessment));
                for (int h = 0; h < kEach; ++h)
                    db.takeResult(handInWithAnswers(uuid, h, 1000 + h, QStringLiteral("pq-"), kAnswers));
            }
        });
        prefs = qb::DeskPrefs::load(session.path(QStringLiteral("data")));
        host = resultsHost(app, prefs.get());
        settle();
    }
    qb::ResultsPage* open() {
        auto* page = new qb::ResultsPage;
        host->layout()->addWidget(page);
        while (page->rebuildCount() == 0) QCoreApplication::processEvents();
        settle();
        return page;
    }
    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }
};

struct Fixture {
    qb::test::TeacherSession session;
    qb::TeacherApp* app = nullptr;
    std::unique_ptr<qb::DeskPrefs> prefs;
    std::unique_ptr<QWidget> host;
    qb::TAssessment assessment;
    std::unique_ptr<PageFixture> pages; // made by the first page benchmark

    Fixture() {
        app = &session.signedIn();
        qb::TeacherDb& db = *app->db();
        storeRoster(db, kHandIns);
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
            for (int h = 0; h < kHandIns; ++h)
                db.takeResult(handInWithAnswers(kUuid, h, 1000 + h, QStringLiteral("q-"), kQuestions));
        });
        prefs = qb::DeskPrefs::load(session.path(QStringLiteral("data")));
        host = resultsHost(app, prefs.get());
    }
};

std::unique_ptr<Fixture> fixture;

PageFixture& pages() {
    if (!fixture->pages) fixture->pages = std::make_unique<PageFixture>();
    return *fixture->pages;
}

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

// The results page made and shown: its first frame.
void BM_ResultsPageBuild(benchmark::State& state) {
    PageFixture& f = pages();
    qb::bench::shareOfBudget(state, "limit", "cpu_limit", 0.050, [&] {
        qb::ResultsPage* page = f.open();
        if (page->listed().size() != PageFixture::kAssessments || !page->results() ||
            page->results()->ranked().size() != PageFixture::kEach)
            state.SkipWithError("not every assessment is listed with its results");
        delete page;
    });
}
BENCHMARK(BM_ResultsPageBuild)->Unit(benchmark::kMillisecond);

// A notification of the session that changes nothing the page shows, and
// the redraw it brings, laid out and painted.
void BM_ResultsPageRedraw(benchmark::State& state) {
    PageFixture& f = pages();
    qb::ResultsPage* page = f.open();
    qb::bench::shareOfBudget(state, "limit", "cpu_limit", 0.008, [&] {
        const int before = page->rebuildCount();
        f.app->notifyListeners();
        while (page->rebuildCount() == before) QCoreApplication::processEvents();
        PageFixture::settle();
    });
    if (page->listed().size() != PageFixture::kAssessments) state.SkipWithError("not every assessment is listed");
    delete page;
}
BENCHMARK(BM_ResultsPageRedraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, fixture); }
