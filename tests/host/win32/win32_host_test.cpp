// The Qt-free Windows layer on its own, cross-compiled with MinGW-w64 and run
// under Wine: argument conversion, the keys the exam lock swallows, the
// keyboard hook's thread, the window calls and the screen copy.
#include "host/platform/win32/win32_host.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int g_failures = 0;

void check(bool ok, const char* what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok) ++g_failures;
}

using namespace qb::win32;

void argumentsAreUtf8WithoutTheProgramPath() {
    check(utf8FromWide(L"caf\u00e9") == std::string("caf\xC3\xA9"), "UTF-16 becomes UTF-8");
    check(utf8FromWide(L"") == std::string(), "an empty argument stays empty");
    const wchar_t unpaired[] = {L'a', 0xD800, L'b', 0};
    check(!utf8FromWide(unpaired).has_value(), "an unpaired surrogate is rejected");

    std::wstring line = L"\"C:\\Program Files\\Quillbrook\\quillbrook.exe\" one \"two words\" ";
    line += unpaired;
    line += L" last";
    const std::vector<std::string> args = argumentsFromCommandLine(line.c_str());
    check(args == std::vector<std::string>{"one", "two words", "", "last"},
          "program path dropped; the invalid argument is empty in its place");
    check(argumentsFromCommandLine(L"quillbrook.exe").empty(), "no arguments");
}

void swallowsOnlyTheSwitchingKeys() {
    struct Case {
        DWORD key;
        bool alt, ctrl, swallowed;
        const char* name;
    } cases[] = {
        {VK_TAB, true, false, true, "Alt+Tab"},      {VK_F4, true, false, true, "Alt+F4"},
        {VK_LWIN, false, false, true, "left Win"},   {VK_RWIN, false, false, true, "right Win"},
        {VK_ESCAPE, true, false, true, "Alt+Esc"},   {VK_ESCAPE, false, true, true, "Ctrl+Esc"},
        {VK_TAB, false, false, false, "Tab"},        {VK_F4, false, false, false, "F4"},
        {VK_ESCAPE, false, false, false, "Esc"},     {VK_F4, false, true, false, "Ctrl+F4"},
        {'A', true, true, false, "Ctrl+Alt+A"},
    };
    for (const Case& c : cases) check(swallowsKey(c.key, c.alt, c.ctrl) == c.swallowed, c.name);
}

void hookRunsOnItsOwnThreadUntilRemoved() {
    check(!ExamKeyboardHook::installed(), "no hook at start");
    check(ExamKeyboardHook::install(), "the hook installs");
    check(ExamKeyboardHook::installed(), "the hook is installed");
    check(ExamKeyboardHook::install(), "installing again is harmless");
    ExamKeyboardHook::remove();
    check(!ExamKeyboardHook::installed(), "the hook is removed");
    ExamKeyboardHook::remove();
    check(ExamKeyboardHook::install(), "it can be installed again");
    ExamKeyboardHook::remove();
}

void windowCalls() {
    markRunning();
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, L"QuillbrookAppRunning");
    check(mutex != nullptr, "the running mark exists");
    if (mutex) CloseHandle(mutex);

    HWND window = CreateWindowExW(0, L"STATIC", L"Quillbrook", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    check(window != nullptr, "a test window");
    if (!window) return;
    setTopmost(window, true);
    check((GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, "topmost on");
    setTopmost(window, false);
    check((GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0, "topmost off");
    // The affinity reported is the one in effect: capture exclusion, else
    // monitor-only, else none where the system refuses both (as Wine does).
    const DWORD affinity = setCaptureExcluded(window, true);
    DWORD actual = 0xFFFF;
    if (GetWindowDisplayAffinity(window, &actual)) {
        check(affinity == actual, "the reported display affinity is the one in effect");
    }
    check(affinity == 0x11 || affinity == 0x01 || affinity == 0x00, "exclusion, monitor-only or none");
    check(setCaptureExcluded(window, false) == 0, "captures allowed again");
    applyTitleBarTheme(window);
    DestroyWindow(window);
    setTopmost(nullptr, true);  // no window: nothing happens
}

void screenCopy() {
    const std::optional<ScreenPixels> shot = captureVirtualScreen();
    check(shot.has_value(), "the virtual screen is copied");
    if (!shot) return;
    check(shot->width == GetSystemMetrics(SM_CXVIRTUALSCREEN) && shot->height == GetSystemMetrics(SM_CYVIRTUALSCREEN),
          "the whole virtual screen");
    check(shot->pixels.size() == static_cast<size_t>(shot->width) * shot->height, "one pixel each");
    check((shot->pixels.front() >> 24) == 0xFF, "opaque pixels");
}

} // namespace

int main() {
    argumentsAreUtf8WithoutTheProgramPath();
    swallowsOnlyTheSwitchingKeys();
    hookRunsOnItsOwnThreadUntilRemoved();
    windowCalls();
    screenCopy();
    std::printf("%d failure(s)\n", g_failures);
    return g_failures == 0 ? 0 : 1;
}
