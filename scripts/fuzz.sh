#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for a fixed number of
# inputs, starting from the seed corpus in fuzz/corpus. A crash stops the script with its
# input in build-fuzz/artifacts; such inputs become regression cases in the unit tests.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${VEL_FUZZ_RUNS:-30000}
# A fixed seed makes a run from the same corpus repeatable (CI starts with the seeds alone).
seed=${VEL_FUZZ_SEED:-1}
cmake -S . -B build-fuzz -Wno-dev -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVEL_FUZZ=ON -DVEL_TESTS=OFF -DVEL_BENCH=OFF >/dev/null
# The plug-in modules too: they must link under clang's sanitizers as well as under gcc.
cmake --build build-fuzz -j"$(nproc)" --target vel_fuzz_state_text vel_fuzz_state_load vel_fuzz_events Ivra DemoGain

mkdir -p build-fuzz/artifacts
for target in state_text state_load events; do
  corpus=build-fuzz/corpus/$target # grows from run to run; the seeds stay as they are
  log=build-fuzz/$target.log
  mkdir -p "$corpus"
  echo "-- $target: $runs runs, seed $seed"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      build-fuzz/fuzz/vel_fuzz_$target -runs="$runs" -seed="$seed" -max_len=4096 \
      -artifact_prefix=build-fuzz/artifacts/$target- "$corpus" fuzz/corpus/$target >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz target $target failed; the input is in build-fuzz/artifacts" >&2
    exit 1
  fi
  grep -E '^Done [0-9]+ runs' "$log"
done
