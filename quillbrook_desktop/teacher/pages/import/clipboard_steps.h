#pragma once

// The Windows clipboard calls that read what Word copied, written without Qt
// so that they build with the Windows cross compiler and run under test over
// a table of stand-in functions. The calls come from a table looked up anew
// for every read; a sleep between tries is handed in.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qb::clipboard {

using Handle = std::uintptr_t;
using Bytes = std::vector<unsigned char>;

// The eight functions of "user32.dll" and "kernel32.dll" a read uses.
struct Calls {
    std::function<int(Handle window)> openClipboard;
    std::function<int()> closeClipboard;
    std::function<unsigned(const char16_t* name)> registerFormat; // 0 on failure
    std::function<int(unsigned format)> isFormatAvailable;
    std::function<Handle(unsigned format)> getData;               // 0 when none
    std::function<const unsigned char*(Handle block)> globalLock; // null on failure
    std::function<std::size_t(Handle block)> globalSize;
    std::function<int(Handle block)> globalUnlock;
};

// The raw blocks of the three forms, none where the clipboard gave none.
struct Blocks {
    std::optional<Bytes> html;
    std::optional<Bytes> rtf;
    std::optional<Bytes> text;
};

inline constexpr int kOpenTries = 10;
inline constexpr int kOpenPauseMs = 30;
inline constexpr unsigned kUnicodeText = 13;

// Opens the clipboard (up to ten tries, sleeping after each refusal), reads
// "HTML Format", "Rich Text Format" and the Unicode text in that order, and
// closes it again, also when a step fails (the failure then goes on). A
// clipboard that stays held reads as no blocks at all.
Blocks readBlocks(const Calls& calls, const std::function<void(int ms)>& sleep);

#ifdef _WIN32
// The real functions, looked up by name; fails (std::runtime_error) when a
// library or function cannot be found.
Calls windowsCalls();
// Sleeps the calling thread.
void windowsSleep(int ms);
#endif

} // namespace qb::clipboard
