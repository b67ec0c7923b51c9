// The clipboard steps of the question import with the real Windows calls,
// cross-compiled with MinGW-w64 and run under Wine: this program puts Word's
// three forms on the clipboard itself and reads them back.
#include "quillbrook_desktop/teacher/pages/import/clipboard_steps.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int g_failures = 0;
int g_passes = 0;

void check(bool ok, const char* what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok) ++g_failures;
    else ++g_passes;
}

bool put(UINT format, const void* bytes, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return false;
    void* to = GlobalLock(block);
    std::memcpy(to, bytes, size);
    GlobalUnlock(block);
    if (!SetClipboardData(format, block)) {
        GlobalFree(block);
        return false;
    }
    return true;
}

std::string text(const qb::clipboard::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

} // namespace

int main() {
    using namespace qb::clipboard;
    const std::string html = "Version:0.9\r\nStartHTML:0000000105\r\n<p>1. Name a gas.</p>";
    const std::string rtf = "{\\rtf1 1. Name a gas.}";
    const wchar_t unicode[] = L"1. Name a gas.";
    const UINT htmlFormat = RegisterClipboardFormatW(L"HTML Format");
    const UINT rtfFormat = RegisterClipboardFormatW(L"Rich Text Format");
    check(OpenClipboard(nullptr) && EmptyClipboard(), "the clipboard opens and empties");
    check(put(htmlFormat, html.c_str(), html.size() + 1), "HTML put");
    check(put(rtfFormat, rtf.c_str(), rtf.size() + 1), "RTF put");
    check(put(CF_UNICODETEXT, unicode, sizeof unicode), "Unicode text put");
    CloseClipboard();

    const Blocks blocks = readBlocks(windowsCalls(), windowsSleep);
    check(blocks.html && text(*blocks.html).rfind(html, 0) == 0, "the HTML block starts with what was put");
    check(blocks.rtf && text(*blocks.rtf).rfind(rtf, 0) == 0, "the RTF block starts with what was put");
    check(blocks.text && blocks.text->size() >= sizeof unicode &&
              std::memcmp(blocks.text->data(), unicode, sizeof unicode) == 0,
          "the text block holds the UTF-16 text and its terminator");

    // Held by a window of a second thread: the reader's ten tries all fail.
    HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    struct Hold {
        HANDLE opened, release;
    } hold{opened, release};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            auto* h = static_cast<Hold*>(p);
            // A window of its own holds it, as another program would.
            HWND window = CreateWindowExW(0, L"STATIC", L"holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
            OpenClipboard(window);
            SetEvent(h->opened);
            WaitForSingleObject(h->release, INFINITE);
            CloseClipboard();
            DestroyWindow(window);
            return 0;
        },
        &hold, 0, nullptr);
    WaitForSingleObject(opened, INFINITE);
    int sleeps = 0;
    const Blocks held = readBlocks(windowsCalls(), [&](int ms) {
        ++sleeps;
        Sleep(DWORD(ms));
    });
    check(!held.html && !held.rtf && !held.text && sleeps == kOpenTries, "a clipboard held elsewhere reads as empty after ten tries");
    SetEvent(release);
    WaitForSingleObject(thread, INFINITE);

    std::printf("%d passed, %d failed\n", g_passes, g_failures);
    return g_failures ? 1 : 0;
}
