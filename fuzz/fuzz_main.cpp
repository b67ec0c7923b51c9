// The libFuzzer program: one binary for every harness, the harness named by
// $QB_FUZZ_TARGET (scripts/fuzz sets it). With $QB_FUZZ_LIST set it prints
// the names and stops.
#include "fuzz/fuzz_targets.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {

const qb::fuzz::Target* chosen = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (std::getenv("QB_FUZZ_LIST")) {
        for (const qb::fuzz::Target& t : qb::fuzz::targets()) std::printf("%s\n", t.name);
        std::exit(0);
    }
    const char* name = std::getenv("QB_FUZZ_TARGET");
    chosen = name ? qb::fuzz::target(name) : nullptr;
    if (!chosen) {
        std::fprintf(stderr, "qb_fuzz: set QB_FUZZ_TARGET to one of the names QB_FUZZ_LIST=1 prints\n");
        std::exit(2);
    }
    // Text and formulas are measured in real fonts, offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QB_FONTS_DIR")) qputenv("QB_FONTS_DIR", QB_FONTS_DIR);
    // Qt keeps argc and argv; give it its own, so libFuzzer's flags stay
    // libFuzzer's.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    static QGuiApplication* app = new QGuiApplication(qtArgc, qtArgv);
    (void)app;
    (void)argc;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    chosen->run(data, size);
    return 0;
}
