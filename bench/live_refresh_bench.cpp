// One refresh of an exam with 500 candidates on the live page's side:
// reading the rows reply (every row checked once), the six filter counts and
// the texts each listed line shows, against parsing the reply alone (the
// limit). Goal: within 3×. The refresh is also run 100 times over to show
// that memory stays steady ("rss_growth_kb").
#include "quillbrook_desktop/teacher/pages/live/live_records.h"
#include "quillbrook_desktop/teacher/pages/live/live_rules.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

QByteArray replyOf500() {
    static const char* statuses[] = {"writing", "writing", "writing", "paused", "submitted", "not_started", "removed"};
    qb::Json rows = qb::Json::array();
    for (int i = 0; i < 500; ++i) {
        qb::Json r{{"student_id", 10000 + i},
                   {"name", QStringLiteral("Candidate %1 Surname").arg(i)},
                   {"admission_no", QStringLiteral("GF/%1").arg(2000 + i)},
                   {"class", "JSS 2A"},
                   {"status", statuses[i % 7]},
                   {"connected", i % 5 != 0},
                   {"answered", i % 21},
                   {"total", 20},
                   {"seconds_left", 2400 - i},
                   {"last_seen", i % 60},
                   {"left_screen", i % 4},
                   {"in_app", true},
                   {"computer", QStringLiteral("LAB-%1").arg(i % 40)},
                   {"blocked", false},
                   {"locked", true},
                   {"exit_ready", i % 2 == 0}};
        if (i % 7 == 4) r["score"] = "14/20";
        if (i == 3) r["watching"] = qb::Json{{"by", "Mr Musa"}};
        rows.push_back(std::move(r));
    }
    return qb::dumpJson(qb::Json{{"rows", rows},
                                 {"proctor", qb::Json{{"watch", "camera"}, {"pictures", true}}},
                                 {"notices", qb::Json::array({qb::Json{{"text", "Read kg as g"}, {"by", "Mrs Bello"}}})}});
}

// What the page does with a reply: read it, count the filters, and make the
// texts of every line of "Everyone".
qint64 refresh(const QByteArray& body) {
    const qb::LiveRowsReply reply = qb::LiveRowsReply::fromJson(qb::parseJson(body));
    qint64 made = 0;
    for (const qb::LiveFilter& f : qb::liveFilters()) made += qb::filterCount(f.key, reply.rows);
    for (const qb::LiveRow& row : reply.rows) {
        if (!qb::inFilter(QStringLiteral("all"), row)) continue;
        made += row.name().size() + qb::idLine(row).size() + qb::liveStatusLook(row.status()).label.size();
        if (row.live()) made += qb::progressLine(row).size() + qb::contactLine(row, false).text.size();
        else if (const auto score = qb::scoreLine(row)) made += score->size();
        made += qb::liveMenu(row, true, false).size();
    }
    return made;
}

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

void BM_ParseReplyOnly(benchmark::State& state) {
    const QByteArray body = replyOf500();
    for (auto _ : state) benchmark::DoNotOptimize(qb::parseJson(body));
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_ParseReplyOnly)->Unit(benchmark::kMicrosecond);

void BM_RefreshOf500(benchmark::State& state) {
    const QByteArray body = replyOf500();
    for (int i = 0; i < 10; ++i) benchmark::DoNotOptimize(refresh(body)); // warm the allocator
    const long before = residentKb();
    for (int i = 0; i < 100; ++i) benchmark::DoNotOptimize(refresh(body));
    state.counters["rss_growth_kb"] = double(residentKb() - before);
    for (auto _ : state) benchmark::DoNotOptimize(refresh(body));
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_RefreshOf500)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
