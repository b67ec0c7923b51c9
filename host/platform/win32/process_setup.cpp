#include "host/platform/process_setup.h"

#include "host/platform/win32/win32_host.h"

#include <QDir>

#include <objbase.h>

namespace qb::host {

void attachConsole() { win32::attachConsole(); }

ComScope::ComScope() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComScope::~ComScope() {
    if (initialised_) CoUninitialize();
}

void markRunning() { win32::markRunning(); }

void keepUserDataPrivate(const QString& folder) { QDir().mkpath(folder); }

std::vector<std::string> entryArguments(int, char**) { return win32::commandLineArguments(); }

} // namespace qb::host
