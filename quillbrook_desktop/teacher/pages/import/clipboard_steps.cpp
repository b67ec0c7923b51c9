#include "quillbrook_desktop/teacher/pages/import/clipboard_steps.h"

#include <cstring>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

namespace qb::clipboard {

namespace {

// Runs `done` when it leaves its scope, also by an exception.
template <class F>
struct Finally {
    F done;
    ~Finally() { done(); }
};
template <class F>
Finally(F) -> Finally<F>;

std::optional<Bytes> blockOf(const Calls& calls, unsigned format) {
    if (format == 0) return std::nullopt;
    if (calls.isFormatAvailable(format) == 0) return std::nullopt;
    const Handle handle = calls.getData(format);
    if (handle == 0) return std::nullopt;
    const unsigned char* data = calls.globalLock(handle);
    if (data == nullptr) return std::nullopt;
    Finally unlock{[&] { calls.globalUnlock(handle); }};
    const std::size_t size = calls.globalSize(handle);
    return Bytes(data, data + size);
}

unsigned registered(const Calls& calls, const std::u16string& name) {
    // The name goes over as a NUL-terminated UTF-16 copy, freed after the call.
    const std::u16string copy = name;
    return calls.registerFormat(copy.c_str());
}

} // namespace

Blocks readBlocks(const Calls& calls, const std::function<void(int ms)>& sleep) {
    bool open = false;
    for (int i = 0; i < kOpenTries && !open; ++i) {
        open = calls.openClipboard(0) != 0;
        if (!open) sleep(kOpenPauseMs);
    }
    if (!open) return {};
    Finally close{[&] { calls.closeClipboard(); }};
    Blocks blocks;
    blocks.html = blockOf(calls, registered(calls, u"HTML Format"));
    blocks.rtf = blockOf(calls, registered(calls, u"Rich Text Format"));
    blocks.text = blockOf(calls, kUnicodeText);
    return blocks;
}

#ifdef _WIN32

namespace {

FARPROC lookUp(HMODULE library, const char* libraryName, const char* name) {
    if (!library) throw std::runtime_error(std::string("cannot load ") + libraryName);
    const FARPROC f = GetProcAddress(library, name);
    if (!f) throw std::runtime_error(std::string("no ") + name + " in " + libraryName);
    return f;
}

template <class T>
T as(FARPROC f) {
    T out;
    static_assert(sizeof(out) == sizeof(f));
    std::memcpy(&out, &f, sizeof(out));
    return out;
}

} // namespace

Calls windowsCalls() {
    const HMODULE user32 = LoadLibraryW(L"user32.dll");
    const HMODULE kernel32 = LoadLibraryW(L"kernel32.dll");
    const auto open = as<BOOL(WINAPI*)(HWND)>(lookUp(user32, "user32.dll", "OpenClipboard"));
    const auto close = as<BOOL(WINAPI*)()>(lookUp(user32, "user32.dll", "CloseClipboard"));
    const auto reg = as<UINT(WINAPI*)(LPCWSTR)>(lookUp(user32, "user32.dll", "RegisterClipboardFormatW"));
    const auto available = as<BOOL(WINAPI*)(UINT)>(lookUp(user32, "user32.dll", "IsClipboardFormatAvailable"));
    const auto get = as<HANDLE(WINAPI*)(UINT)>(lookUp(user32, "user32.dll", "GetClipboardData"));
    const auto lock = as<LPVOID(WINAPI*)(HGLOBAL)>(lookUp(kernel32, "kernel32.dll", "GlobalLock"));
    const auto size = as<SIZE_T(WINAPI*)(HGLOBAL)>(lookUp(kernel32, "kernel32.dll", "GlobalSize"));
    const auto unlock = as<BOOL(WINAPI*)(HGLOBAL)>(lookUp(kernel32, "kernel32.dll", "GlobalUnlock"));
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    Calls calls;
    calls.openClipboard = [open](Handle window) { return int(open(reinterpret_cast<HWND>(window))); };
    calls.closeClipboard = [close] { return int(close()); };
    calls.registerFormat = [reg](const char16_t* name) { return unsigned(reg(reinterpret_cast<LPCWSTR>(name))); };
    calls.isFormatAvailable = [available](unsigned format) { return int(available(format)); };
    calls.getData = [get](unsigned format) { return reinterpret_cast<Handle>(get(format)); };
    calls.globalLock = [lock](Handle h) { return static_cast<const unsigned char*>(lock(reinterpret_cast<HGLOBAL>(h))); };
    calls.globalSize = [size](Handle h) { return std::size_t(size(reinterpret_cast<HGLOBAL>(h))); };
    calls.globalUnlock = [unlock](Handle h) { return int(unlock(reinterpret_cast<HGLOBAL>(h))); };
    return calls;
}

void windowsSleep(int ms) { Sleep(DWORD(ms)); }

#endif

} // namespace qb::clipboard
