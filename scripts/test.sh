#!/usr/bin/env bash
# Builds everything and runs every test: the plain build, the sanitizer build, the threaded
# tests under ThreadSanitizer, the fuzzers, and (as tests of the plain build) the Windows
# cross build under Wine. One CTest run at the
# end reports them all.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
configure() { cmake -S . -B "$@" -Wno-dev >/dev/null; }
# Each step's heading says how long the run has taken so far.
step() { echo "== $1 (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"; }
# The sanitizer builds keep line tables only: all a sanitizer's report needs, and full debug
# information made each sanitized copy of the signal path's loops take minutes to compile.
sanitized_flags=-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"

step "sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer)"
configure build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo "$sanitized_flags" -DVEL_SANITIZE=ON -DVEL_BENCH=OFF
cmake --build build-asan -j"$jobs"

if [ -x scripts/fuzz.sh ]; then
  step "fuzzers"
  scripts/fuzz.sh
fi

# ThreadSanitizer replaces the allocator, as the allocation-counting programs do: only the
# threaded tests are built here.
step "thread sanitizer build (threaded tests only)"
configure build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo "$sanitized_flags" -DVEL_THREAD_SANITIZE=ON -DVEL_BENCH=OFF \
  -DVEL_WINE_TESTS=OFF
cmake --build build-tsan -j"$jobs" --target threads_stress_test

step "plain build"
configure build -DCMAKE_BUILD_TYPE=Release "-DVEL_EXTRA_TEST_DIRS=build-asan;build-tsan"
cmake --build build -j"$jobs"

step "tests"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
ctest --test-dir build --output-on-failure -j"$jobs"
