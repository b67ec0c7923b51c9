// A normal score sheet recomputed whole, as the sheet does on a keystroke:
// the half sums and total of every row of a 60-student sheet whose layout
// has all fourteen parts with six exercises each, read from the score
// book's JSON through the sheet models. Next to it, the same sums over
// numbers parsed in advance: that is the limit, and the sheet should stay
// within ten times of it.
#include "quillbrook/teacher/scores/normal_sheet.h"
#include "quillbrook/teacher/scores/score_book.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using qb::Json;

constexpr int kStudents = 60;
constexpr int kExercises = 6;
const char* const kParts[] = {"CA1", "Clw1", "Ass1", "A1", "B1", "Pro1", "TT1",
                              "CA2", "Clw2", "Ass2", "A2", "B2", "Pro2", "TT2"};

Json name(const std::string& key) { return Json{{"t", key}, {"k", key}}; }

Json book() {
    Json parts = Json::array();
    for (int p = 0; p < 14; ++p) {
        Json maxima = Json::array();
        for (int e = 0; e < kExercises; ++e) maxima.push_back(std::to_string(10 + (p + e) % 3 * 5));
        parts.push_back(Json{{"part", kParts[p]},
                             {"half", p < 7 ? 1 : 2},
                             {"weight", std::to_string(5 + p % 4)},
                             {"maxima", maxima},
                             {"configured", true},
                             {"columns", kExercises}});
    }
    const Json layout = {{"parts", parts}, {"sum1", "20"}, {"sum2", "20"}, {"exam", "60"}, {"total", "100"}};
    Json rows = Json::array();
    for (int s = 0; s < kStudents; ++s) {
        Json typed = Json::object();
        for (int p = 0; p < 14; ++p) {
            Json values = Json::array();
            for (int e = 0; e < kExercises; ++e) values.push_back(std::to_string((s * 7 + p * 3 + e) % 11) + ".5");
            typed[kParts[p]] = values;
        }
        rows.push_back(Json{{"tag", "s" + std::to_string(s)}, {"parts", typed}, {"exam", std::to_string(30 + s % 25)}});
    }
    const Json sheet = {{"subject", name("MTH")}, {"term", name("T1")}, {"layout", layout}, {"rows", rows}};
    const Json klass = {{"class", name("JSS1")}, {"normal", Json{{"sheets", Json::array({sheet})}}}};
    return Json{{"enabled", true}, {"book", Json{{"classes", Json::array({klass})}}}};
}

void BM_SheetFromTheBook(benchmark::State& state) {
    const qb::ScoreBook scores(book());
    const qb::FName subject{"MTH", "MTH"};
    const qb::FName term{"T1", "T1"};
    for (auto _ : state) {
        const qb::NormalClass normal = *scores.classes().first().normal();
        const auto sheet = normal.sheet(subject, term);
        double sum = 0;
        for (const qb::NormalRow& row : sheet->rows) {
            const qb::NormalTotals totals = sheet->layout->work(qb::sheets::at(row.json(), "parts"), row.exam());
            sum += totals.total;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kStudents);
}
BENCHMARK(BM_SheetFromTheBook);

// The same arithmetic over numbers read beforehand.
struct PartNumbers {
    int half;
    double weight;
    double maxima;
};
struct RowNumbers {
    std::array<std::array<double, kExercises>, 14> typed;
    double exam;
};

double r2(double v) { return std::round(v * 100) / 100; }

void BM_SheetLimit(benchmark::State& state) {
    const Json source = book();
    const Json& sheet = source["book"]["classes"][0]["normal"]["sheets"][0];
    std::vector<PartNumbers> parts;
    for (const Json& part : sheet["layout"]["parts"]) {
        double maxima = 0;
        for (const Json& max : part["maxima"]) maxima += std::stod(max.get<std::string>());
        parts.push_back({part["half"].get<int>(), std::stod(part["weight"].get<std::string>()), maxima});
    }
    std::vector<RowNumbers> rows;
    for (const Json& row : sheet["rows"]) {
        RowNumbers numbers{};
        for (int p = 0; p < 14; ++p)
            for (int e = 0; e < kExercises; ++e) numbers.typed[p][e] = std::stod(row["parts"][kParts[p]][e].get<std::string>());
        numbers.exam = std::stod(row["exam"].get<std::string>());
        rows.push_back(numbers);
    }
    benchmark::DoNotOptimize(rows.data());
    for (auto _ : state) {
        double sum = 0;
        for (const RowNumbers& row : rows) {
            double halves[2] = {0, 0};
            for (int h = 1; h <= 2; ++h) {
                double w = 0;
                double t = 0;
                for (size_t p = 0; p < parts.size(); ++p) {
                    if (parts[p].half != h) continue;
                    double s = 0;
                    for (double v : row.typed[p]) s += v;
                    t += r2(s != 0 && parts[p].maxima != 0 && parts[p].weight != 0 ? s / parts[p].maxima * parts[p].weight : s);
                    w += parts[p].weight;
                }
                halves[h - 1] = t > 0 && w > 0 ? r2(t / w * 20) : 0;
            }
            sum += r2(halves[0] + halves[1] + row.exam);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kStudents);
}
BENCHMARK(BM_SheetLimit);

} // namespace

BENCHMARK_MAIN();
