// One keystroke in a normal mark sheet of 60 students whose layout switches
// on all fourteen parts, as the editor does it: the stored draft as the
// score sync keeps it, the cell typed into a copy and the draft written to
// teacher.db, then the model over the saved draft (only the typed row
// worked out again) with every cell's value read and the red ones counted.
// The limit is saving the same draft once (a save that writes); the goal is
// to stay within three times of it. Reading the draft back from teacher.db,
// which a keystroke no longer does, is measured beside them.
#include "quillbrook/teacher/scores/normal_sheet_model.h"
#include "quillbrook/teacher/scores/score_sync.h"
#include "quillbrook/teacher/teacher_db.h"
#include "testkit/fake_clock.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

const QByteArray kDbKey(32, '\x24');
constexpr int kPupils = 60;
constexpr int kTests = 3; // exercises per part

qb::Json keyName(const char* text) { return qb::Json{{"t", text}, {"k", text}}; }

// The class: its template is the stored sheet's layout; the draft holds a
// typed row for every student.
struct Sheet {
    Sheet() {
        qb::Json parts = qb::Json::array();
        const QStringList& keys = qb::NormalSheetModel::partKeys();
        for (int i = 0; i < keys.size(); ++i) {
            qb::Json maxima = qb::Json::array();
            for (int e = 0; e < kTests; ++e) maxima.push_back(std::to_string(10 + 5 * ((i + e) % 2)));
            parts.push_back(qb::Json{{"part", keys[i]}, {"half", i < 7 ? 1 : 2}, {"weight", std::to_string(4 + i % 3)},
                                     {"maxima", maxima}, {"configured", true}, {"columns", kTests}});
        }
        const qb::Json layout{{"parts", parts}, {"sum1", "20"}, {"sum2", "20"}, {"exam", "60"}, {"total", "100"}};
        qb::Json students = qb::Json::array();
        for (int s = 0; s < kPupils; ++s) students.push_back(qb::Json{{"tag", "p" + std::to_string(s)}});
        klass.emplace(qb::Json{{"template", layout},
                               {"comment", "Targets"},
                               {"sheets", qb::Json::array({qb::Json{{"subject", keyName("MTH")},
                                                                    {"term", keyName("T1")},
                                                                    {"layout", layout},
                                                                    {"rows", qb::Json::array()}}})}});
        draft = qb::ScoreDraft(QStringLiteral("normal"), {"JSS 1", "c"}, {"2026", "s"}, qb::FName{"MTH", "MTH"},
                               qb::FName{"T1", "T1"});
        for (int s = 0; s < kPupils; ++s) {
            qb::Json typed = qb::Json::object();
            for (const QString& key : keys) {
                qb::Json texts = qb::Json::array({"", "", "", "", "", ""});
                for (int e = 0; e < kTests; ++e) texts[e] = std::to_string((s + e) % 10);
                typed[key.toStdString()] = texts;
            }
            draft.setRow(QStringLiteral("p%1").arg(s), QString(),
                         qb::Json{{"parts", typed}, {"exam", std::to_string(20 + s % 40)}, {"comment", "Keep going"}});
        }
        db.emplace(qb::TeacherDb::pathIn(dir.path()), kDbKey, clock);
        db->saveScoreDraft(draft);
    }
    QTemporaryDir dir;
    qb::test::FakeClock clock;
    std::optional<qb::TeacherDb> db;
    std::optional<qb::NormalClass> klass;
    qb::ScoreDraft draft;
};

Sheet& sheet() {
    static Sheet s;
    return s;
}

void BM_Keystroke(benchmark::State& state) {
    Sheet& s = sheet();
    const qb::FName subject{"MTH", "MTH"};
    const qb::FName term{"T1", "T1"};
    QStringList notices;
    qb::ScoreSync sync(*s.db, notices, [&s] { return s.clock.nowUtc(); });
    const QString key = s.draft.key();
    // The model of the last build, as the editor holds it between keystrokes.
    auto model = std::make_shared<const qb::NormalSheetModel>(*s.klass, subject, term, sync.storedDraft(key));
    const QList<qb::GridColumn> columns = model->columns();
    int n = 0;
    for (auto _ : state) {
        // Typing: the stored draft copied, changed and written to teacher.db.
        const QString tag = QStringLiteral("p%1").arg(n % kPupils);
        const qb::StoredDraft stored = sync.storedDraft(key);
        qb::ScoreDraft typed = **stored;
        model->type(typed, tag, columns[n % 40], QString::number(n % 9));
        const qb::StoredDraft saved = sync.saveKept(std::move(typed));
        model = stored == model->storedDraft() ? std::make_shared<const qb::NormalSheetModel>(*model, saved, tag)
                                               : std::make_shared<const qb::NormalSheetModel>(*s.klass, subject, term, saved);
        // The rebuild over the draft just saved: every cell, and the red ones counted.
        qsizetype chars = 0;
        for (int p = 0; p < kPupils; ++p) {
            const QString row = QStringLiteral("p%1").arg(p);
            for (const qb::GridColumn& column : columns) chars += model->value(row, column).size();
        }
        benchmark::DoNotOptimize(chars + model->bad(columns));
        ++n;
    }
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMillisecond);

// A save that leaves the stored bytes as they are is skipped by SQLite (no
// page written, encrypted or synced), which a keystroke's save never is: the
// limit saves the same draft with one cell changed back and forth, so that
// each save writes, as a keystroke's does.
void BM_SaveDraftLimit(benchmark::State& state) {
    Sheet& s = sheet();
    qb::ScoreDraft other = s.draft;
    other.rows["p0"]["exam"] = "99";
    const qb::ScoreDraft* both[] = {&s.draft, &other};
    int n = 0;
    for (auto _ : state) s.db->saveScoreDraft(*both[n++ % 2]);
}
BENCHMARK(BM_SaveDraftLimit)->Unit(benchmark::kMillisecond);

// For comparison: saving the very draft that is stored, which writes nothing.
void BM_SaveUnchangedDraft(benchmark::State& state) {
    Sheet& s = sheet();
    for (auto _ : state) s.db->saveScoreDraft(s.draft);
}
BENCHMARK(BM_SaveUnchangedDraft)->Unit(benchmark::kMillisecond);

void BM_ReadDraft(benchmark::State& state) {
    Sheet& s = sheet();
    const QString key = s.draft.key();
    for (auto _ : state) benchmark::DoNotOptimize(s.db->scoreDraft(key));
}
BENCHMARK(BM_ReadDraft)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
