// The school's-bank picker of the assessment editor over 5,000 ready
// questions of one subject: opening it (the dialog built, laid out and
// painted, as the first frame shows it) within 100 ms, and one keystroke
// in its search box (the list narrowed and the dialog laid out and painted
// again) within a 16 ms frame. The counter "limit" is the time over the
// limit, "cpu_limit" the thread's processor time over it (what the wall
// time is on an idle machine), both measured in the same run.
#include "bench/share_of_budget.h"
#include "bench/widgets_bench_main.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/bank/pickers.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook/teacher/teacher_db.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/teacher_records.h"
#include "testkit/teacher_session.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr qint64 kSubject = 3;
constexpr int kQuestions = 5000;

struct Fixture {
    std::unique_ptr<qb::test::TeacherSession> session;
    std::unique_ptr<qb::DeskPrefs> prefs;
    std::unique_ptr<QWidget> host;
    qb::TeacherApp* app = nullptr;

    Fixture() {
        qb::PlatformMotion::instance().setDisableAnimations(true);
        session = std::make_unique<qb::test::TeacherSession>();
        app = &session->signedIn();
        qb::TeacherDb& db = *app->db();
        db.transact([&] {
            for (int n = 0; n < kQuestions; ++n) {
                qb::TQuestion q = qb::test::teacherQuestion(QStringLiteral("bank-%1").arg(n, 5, 10, QLatin1Char('0')), kSubject);
                q.status = QStringLiteral("approved");
                q.stem = QStringLiteral("Question %1: how many moles of water are in %2 g of it?").arg(n).arg(n % 90 + 9);
                q.topic = QStringLiteral("Topic %1").arg(n % 24);
                q.explanation = QStringLiteral("Divide the mass by 18.");
                db.takeQuestion(qb::test::serverQuestion(q));
            }
        });
        prefs = qb::DeskPrefs::load(session->path(QStringLiteral("data")));
        host = std::make_unique<QWidget>();
        qb::PrefsScope::provide(host.get(), prefs.get());
        qb::TeacherScope::provide(host.get(), app);
        host->resize(1280, 800);
        host->show();
        settle();
    }
    qb::BankPicker* open() {
        auto* picker = new qb::BankPicker(*app, kSubject, {}, host.get());
        picker->show();
        settle();
        return picker;
    }
    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }
};

std::unique_ptr<Fixture> fixture;

// The dialog made and shown: its first frame. Closing it is not timed.
void BM_BankPickerOpen(benchmark::State& state) {
    qb::BankPicker* picker = nullptr;
    qb::bench::shareOfBudget(
        state, "limit", "cpu_limit", 0.100, [&] { picker = fixture->open(); },
        [&] {
            if (picker->shown().size() != kQuestions) state.SkipWithError("not every question is offered");
            delete picker;
        });
}
BENCHMARK(BM_BankPickerOpen)->Unit(benchmark::kMillisecond);

// One letter typed in the search and taken away again, alternately: each
// a keystroke that leaves hundreds of questions shown.
void BM_BankPickerKeystroke(benchmark::State& state) {
    qb::BankPicker* picker = fixture->open();
    QLineEdit* box = picker->searchBox();
    box->setText(QStringLiteral("question 4"));
    Fixture::settle();
    bool longer = false;
    qb::bench::shareOfBudget(state, "limit", "cpu_limit", 0.016, [&] {
        longer = !longer;
        box->setText(longer ? QStringLiteral("question 42") : QStringLiteral("question 4"));
        Fixture::settle();
    });
    if (picker->shown().size() < 100) state.SkipWithError("the search leaves too few shown");
    delete picker;
}
BENCHMARK(BM_BankPickerKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, fixture); }
