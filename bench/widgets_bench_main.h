#pragma once

#include "quillbrook/ui/fonts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace qb::bench {

// The main() of a benchmark of screens: an offscreen QApplication with the
// program's fonts, the fixture made once before every benchmark asked for and
// gone before the application.
template <typename Fixture>
int runWithWidgets(int argc, char** argv, std::unique_ptr<Fixture>& fixture) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    loadFonts(fontsDirBesideProgram());
    fixture = std::make_unique<Fixture>();
    benchmark::RunSpecifiedBenchmarks();
    fixture.reset();
    benchmark::Shutdown();
    return 0;
}

} // namespace qb::bench
