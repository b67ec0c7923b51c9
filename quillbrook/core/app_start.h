#pragma once

// The one entry point of the application library (data/app.so), called by
// the host program once its QApplication and window exist.

class QWidget;

namespace qb {
class ChannelRegistry;
}

extern "C" {
// Returns the application's root view, which the host places in its window;
// null when the application could not start (it has logged why).
// `registry` is the host's table of channel handlers and outlives the call.
// `argv` holds the command-line arguments as UTF-8, without the program path.
typedef QWidget* (*QbAppStartFn)(int argc, char** argv, qb::ChannelRegistry* registry);
}

namespace qb {
inline constexpr const char* kAppStartSymbol = "qb_app_start";
inline constexpr const char* kAppLibraryPath = "data/app.so";  // relative to the executable's folder
}
