#pragma once

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <functional>

namespace qb::bench {

// The main() of a benchmark that needs Qt's event loop: a QCoreApplication,
// an optional set-up (fixtures), then every benchmark asked for.
inline int runWithQt(int argc, char** argv, const std::function<void()>& setUp = {}) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (setUp) setUp();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace qb::bench
