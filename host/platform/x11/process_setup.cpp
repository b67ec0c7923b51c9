#include "host/platform/process_setup.h"

namespace qb::host {

void attachConsole() {}

ComScope::ComScope() = default;
ComScope::~ComScope() = default;

void markRunning() {}

std::vector<std::string> entryArguments(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return args;
}

} // namespace qb::host
