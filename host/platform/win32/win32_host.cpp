#include "win32_host.h"

#include <dwmapi.h>
#include <shellapi.h>

#include <cstdio>
#include <io.h>

namespace qb::win32 {

namespace {

constexpr DWORD kAffinityNone = 0x00;
constexpr DWORD kAffinityMonitor = 0x01;
constexpr DWORD kAffinityExcludeFromCapture = 0x11;
constexpr DWORD kDwmUseImmersiveDarkMode = 20;
constexpr DWORD kCaptureBlt = 0x40000000;

void pointStreamsAtConsole() {
    FILE* unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0) _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0) _dup2(_fileno(stdout), 2);
    setvbuf(stderr, nullptr, _IONBF, 0);
}

// The hook's thread and handle: touched only by install() and remove() on
// the UI thread, and by the hook thread before it signals that it started.
HANDLE g_hookThread = nullptr;
DWORD g_hookThreadId = 0;
HHOOK g_hook = nullptr;

LRESULT CALLBACK examKeyboardHook(int code, WPARAM message, LPARAM event) {
    if (code == HC_ACTION) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(event);
        const bool alt = (key->flags & LLKHF_ALTDOWN) != 0;
        const bool ctrl = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
        if (swallowsKey(key->vkCode, alt, ctrl)) return 1;
    }
    return CallNextHookEx(nullptr, code, message, event);
}

struct HookStart {
    HANDLE ready = nullptr;
    bool ok = false;
};

DWORD WINAPI hookThread(void* param) {
    auto* start = static_cast<HookStart*>(param);
    MSG msg;
    // Creates this thread's message queue before anyone posts to it.
    PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    g_hook = SetWindowsHookExW(WH_KEYBOARD_LL, examKeyboardHook, GetModuleHandleW(nullptr), 0);
    start->ok = g_hook != nullptr;
    const bool ok = start->ok;
    SetEvent(start->ready);
    if (!ok) return 1;
    // The system calls the hook through this loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
    return 0;
}

} // namespace

void attachConsole() {
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        pointStreamsAtConsole();
        return;
    }
    if (IsDebuggerPresent() && AllocConsole()) pointStreamsAtConsole();
}

void markRunning() {
    // Deliberately kept open until the process ends.
    static const HANDLE mutex = CreateMutexW(nullptr, FALSE, L"QuillbrookAppRunning");
    (void)mutex;
}

std::optional<std::string> utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) return std::string();
    const int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    if (length <= 0) return std::nullopt;
    std::string out(static_cast<size_t>(length), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), static_cast<int>(wide.size()), out.data(),
                            length, nullptr, nullptr) != length) {
        return std::nullopt;
    }
    return out;
}

std::vector<std::string> argumentsFromCommandLine(const wchar_t* commandLine) {
    std::vector<std::string> args;
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(commandLine, &count);
    if (!argv) return args;
    for (int i = 1; i < count; ++i) args.push_back(utf8FromWide(argv[i]).value_or(std::string()));
    LocalFree(argv);
    return args;
}

std::vector<std::string> commandLineArguments() { return argumentsFromCommandLine(GetCommandLineW()); }

bool swallowsKey(DWORD virtualKey, bool altDown, bool ctrlDown) {
    switch (virtualKey) {
    case VK_TAB:
    case VK_F4:
        return altDown;
    case VK_LWIN:
    case VK_RWIN:
        return true;
    case VK_ESCAPE:
        return altDown || ctrlDown;
    default:
        return false;
    }
}

bool ExamKeyboardHook::install() {
    if (g_hookThread) return true;
    HookStart start;
    start.ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!start.ready) return false;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, hookThread, &start, 0, &id);
    if (!thread) {
        CloseHandle(start.ready);
        return false;
    }
    WaitForSingleObject(start.ready, INFINITE);
    CloseHandle(start.ready);
    if (!start.ok) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        return false;
    }
    g_hookThread = thread;
    g_hookThreadId = id;
    return true;
}

void ExamKeyboardHook::remove() {
    if (!g_hookThread) return;
    PostThreadMessageW(g_hookThreadId, WM_QUIT, 0, 0);
    WaitForSingleObject(g_hookThread, INFINITE);
    CloseHandle(g_hookThread);
    g_hookThread = nullptr;
    g_hookThreadId = 0;
}

bool ExamKeyboardHook::installed() { return g_hookThread != nullptr; }

void setTopmost(HWND window, bool on) {
    if (!window) return;
    SetWindowPos(window, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

DWORD setCaptureExcluded(HWND window, bool on) {
    if (!window) return kAffinityNone;
    if (!on) {
        SetWindowDisplayAffinity(window, kAffinityNone);
        return kAffinityNone;
    }
    if (SetWindowDisplayAffinity(window, kAffinityExcludeFromCapture)) return kAffinityExcludeFromCapture;
    if (SetWindowDisplayAffinity(window, kAffinityMonitor)) return kAffinityMonitor;
    return kAffinityNone;
}

bool processIsForeground() {
    HWND front = GetForegroundWindow();
    if (!front) return false;
    DWORD process = 0;
    GetWindowThreadProcessId(front, &process);
    return process == GetCurrentProcessId();
}

std::optional<ScreenPixels> captureVirtualScreen() {
    ScreenPixels shot;
    shot.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    shot.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    shot.width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    shot.height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (shot.width <= 0 || shot.height <= 0) return std::nullopt;

    HDC screen = GetDC(nullptr);
    if (!screen) return std::nullopt;
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(screen, shot.width, shot.height) : nullptr;
    bool ok = false;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        // CAPTUREBLT includes layered windows.
        ok = BitBlt(memory, 0, 0, shot.width, shot.height, screen, shot.left, shot.top, SRCCOPY | kCaptureBlt) != 0;
        SelectObject(memory, old);
    }
    if (ok) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = shot.width;
        info.bmiHeader.biHeight = -shot.height;  // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        shot.pixels.resize(static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height));
        ok = GetDIBits(memory, bitmap, 0, static_cast<UINT>(shot.height), shot.pixels.data(), &info, DIB_RGB_COLORS) ==
             shot.height;
        for (std::uint32_t& p : shot.pixels) p |= 0xFF000000u;
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!ok) return std::nullopt;
    return shot;
}

void applyTitleBarTheme(HWND window) {
    if (!window) return;
    DWORD light = 1;
    DWORD size = sizeof(light);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size) != ERROR_SUCCESS) {
        return;
    }
    const BOOL dark = light == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kDwmUseImmersiveDarkMode, &dark, sizeof(dark));
}

} // namespace qb::win32
