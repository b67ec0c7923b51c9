#pragma once

// The Windows layer of the host program, in plain Win32 (no Qt), so it can be
// built and tested on its own. The Qt side (Win32WindowPlatform and the
// process set-up) calls into it.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb::win32 {

// Console: attach to the parent process's console (started from a command
// prompt), or open a new one when a debugger is present; then point the C
// standard streams at it. Without a parent console and a debugger: nothing.
void attachConsole();

// The named mutex "QuillbrookAppRunning": created once, kept for the life of
// the process, never tested (the installer looks for it).
void markRunning();

// UTF-16 to UTF-8, rejecting invalid UTF-16 (an unpaired surrogate).
std::optional<std::string> utf8FromWide(std::wstring_view wide);

// Splits a command line with the system's rules and drops the first argument
// (the program path); an argument that is not valid UTF-16 becomes an empty
// string in its place. Empty when the line cannot be split.
std::vector<std::string> argumentsFromCommandLine(const wchar_t* commandLine);
// The same for this process's command line.
std::vector<std::string> commandLineArguments();

// Whether the exam lock swallows a key: Tab and F4 with Alt, either Windows
// key always, Esc with Alt or Ctrl. Key down and key up alike.
bool swallowsKey(DWORD virtualKey, bool altDown, bool ctrlDown);

// The exam lock's low-level keyboard hook. It runs on a thread of its own
// with its own message loop, so that work on the UI thread (a screen capture
// in particular) cannot make the system time the hook out, let keys pass and
// at last drop the hook without notice.
class ExamKeyboardHook {
public:
    // Installs the hook for every thread of the desktop; true when it holds
    // (also when it already did).
    static bool install();
    // Removes it and ends its thread; nothing when none is installed.
    static void remove();
    static bool installed();
};

// The window into (true) or out of (false) the topmost band, not moved or
// sized, not activated.
void setTopmost(HWND window, bool on);

// Excludes the window from screen captures (WDA_EXCLUDEFROMCAPTURE), or where
// the system refuses that, shows it black in captures (WDA_MONITOR); false
// allows captures again (WDA_NONE). Returns the affinity set, 0 when none
// could be.
DWORD setCaptureExcluded(HWND window, bool on);

// Whether the foreground window belongs to this process (the program's
// dialogs are windows of their own).
bool processIsForeground();

// The virtual screen (the rectangle spanning every monitor; left and top may
// be negative), copied with layered windows included.
struct ScreenPixels {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // top-down rows, 0xFFRRGGBB
};
std::optional<ScreenPixels> captureVirtualScreen();

// Dark or light title bar from the user's "AppsUseLightTheme" setting; left
// as it is when the setting cannot be read.
void applyTitleBarTheme(HWND window);

} // namespace qb::win32
