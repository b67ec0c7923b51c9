# Shared by scripts/test and scripts/run: one build folder and one compiler
# cache, keyed so that a clone in another folder reuses what this one built.
# Unity builds (eight sources to a compile) cut the header parsing that
# dominates a cold build; file-local names must therefore be unique within a
# library.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QB_BUILD_DIR:-$root/build}"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
# Depend mode: a miss (every compile of a cold run) is not preceded by a
# separate preprocessor run; the compiler's own dependency list keys the hit.
export CCACHE_DEPEND=1
jobs="${QB_JOBS:-$(nproc 2>/dev/null || echo 2)}"
# Tests run half as many again as there are jobs: a sanitized test spends
# about a fifth of its time waiting (on a child process, the loopback, the
# event loop), so as many tests as cores leave the cores idle that long.
# QB_TEST_JOBS sets the number outright.
test_jobs="${QB_TEST_JOBS:-$(( jobs + (jobs + 1) / 2 ))}"
# The web view's Chromium will not start its sandbox as root (CI runs as
# root); the program itself never turns the sandbox off.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
# CI (.ci/run sets QB_CI=1) builds with line tables only, enough for file and
# line in sanitizer reports; a developer's build keeps full debug information.
# QB_DEBUG_INFO (full, lines, none) chooses for a new build folder.
if [ "${QB_CI:-0}" = 1 ]; then debug_info="${QB_DEBUG_INFO:-lines}"; else debug_info="${QB_DEBUG_INFO:-full}"; fi
# The compiler: clang (scripts/setup installs it) compiles this code base,
# sanitizers and all, in about two thirds of GCC's time. QB_COMPILER=gcc
# builds with GCC instead.
case "${QB_COMPILER:-clang}" in
  clang) cc=clang-19 cxx=clang++-19 ;;
  gcc) cc=gcc cxx=g++ ;;
  *) echo "QB_COMPILER is clang or gcc, not ${QB_COMPILER}" >&2; exit 2 ;;
esac

# configure_and_build [target...]: configures the build folder when it has
# not been, then builds the targets named (everything when none is).
# scripts/run names only qb_run, the program and what it runs with; a later
# full build in the same folder reuses every object of it.
configure_and_build() {
  # A build folder made by another compiler starts again (the compiler cache
  # keeps what each one built).
  if [ -f "$build/CMakeCache.txt" ] &&
     ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$(command -v "$cxx" || echo "$cxx")" "$build/CMakeCache.txt"; then
    rm -rf "$build"
  fi
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja \
      -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
      -DQB_SANITIZE=ON -DQB_DEMO_BUILD=ON -DQB_DEBUG_INFO="$debug_info" -DQB_SHARED_LIBS=ON -DQB_PCH_CODEGEN=ON \
      -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 \
      -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
  fi
  local targets=()
  if [ "$#" -gt 0 ]; then targets=(--target "$@"); fi
  cmake --build "$build" --parallel "$jobs" "${targets[@]}"
}
