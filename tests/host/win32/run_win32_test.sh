#!/bin/sh
# Builds the Qt-free Windows layer of the host with the MinGW-w64 cross
# compiler and runs its test under Wine on a private X server. Exits 77
# (skipped) with the reason when the compiler or Wine is missing.
# Usage: run_win32_test.sh <source root> <work folder>
set -u
src="$1"
out="$2"
here="$(cd "$(dirname "$0")" && pwd)"

cxx=""
for c in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++; do
  if command -v "$c" >/dev/null 2>&1; then cxx="$c"; break; fi
done
[ -n "$cxx" ] || { echo "SKIPPED: no MinGW-w64 C++ compiler (package g++-mingw-w64-x86-64-posix)"; exit 77; }

mkdir -p "$out"
"$cxx" -std=c++20 -O1 -Wall -Wextra -Werror -static -I"$src" \
  "$src/host/platform/win32/win32_host.cpp" "$here/win32_host_test.cpp" \
  -o "$out/win32_host_test.exe" -luser32 -lgdi32 -ldwmapi -ladvapi32 -lshell32 || exit 1
echo "built $out/win32_host_test.exe"
"$cxx" -std=c++20 -O1 -Wall -Wextra -Werror -static -I"$src" \
  "$src/quillbrook_desktop/teacher/pages/import/clipboard_steps.cpp" "$here/clipboard_steps_test.cpp" \
  -o "$out/clipboard_steps_test.exe" -luser32 -lkernel32 || exit 1
echo "built $out/clipboard_steps_test.exe"

# The Qt side of the Windows layer cannot be linked here (Debian has no Qt
# for Windows), but it can be compiled against Qt's headers, and the
# resources checked with windres.
qt="$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)"
mkspec="$(qmake6 -query QT_HOST_DATA 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6)/mkspecs/linux-g++"
for f in host/platform/win32/win32_window_platform.cpp host/platform/win32/process_setup.cpp \
         host/host_window.cpp host/main.cpp quillbrook_desktop/teacher/pages/import/word_clipboard.cpp; do
  "$cxx" -std=c++20 -fsyntax-only -Wall -I"$src" -I"$qt" -I"$qt/QtCore" -I"$qt/QtGui" -I"$qt/QtWidgets" -I"$mkspec" \
    "$src/$f" || exit 1
done
if command -v x86_64-w64-mingw32-windres >/dev/null 2>&1; then
  (cd "$src/host/platform/win32" && x86_64-w64-mingw32-windres quillbrook.rc -O coff -o "$out/quillbrook_rc.o") || exit 1
fi
echo "compiled the Qt side of the Windows layer"

wine=""
for w in wine64 wine /usr/lib/wine/wine64; do
  if command -v "$w" >/dev/null 2>&1; then wine="$(command -v "$w")"; break; fi
done
[ -n "$wine" ] || { echo "SKIPPED: compiled, but Wine is not installed to run it (package wine64)"; exit 77; }

# A fresh Wine prefix, without the Mono and Gecko installers.
WINEPREFIX="$out/wineprefix"
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
"$here/../run_under_x11.sh" "$wine" "$out/win32_host_test.exe"
rc=$?
if [ "$rc" -eq 0 ]; then
  "$here/../run_under_x11.sh" "$wine" "$out/clipboard_steps_test.exe"
  rc=$?
fi
"$(dirname "$wine")/wineserver" -k >/dev/null 2>&1 || true
exit "$rc"
