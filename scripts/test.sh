#!/usr/bin/env bash
# Set up, build and run every test: the release suites, the core suites again under
# AddressSanitizer and UBSan, and a bounded libFuzzer run of the file readers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
JOBS=$(nproc)

echo "== tests (release build)"
ctest --test-dir build --output-on-failure -j "$JOBS" --timeout 600

echo "== tests under AddressSanitizer and UBSan (core libraries)"
if [ ! -f build-asan/build.ninja ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=ON \
        -DVX_BUILD_UI=OFF -DVX_BUILD_BENCH=OFF -DVX_BUILD_DATA=OFF
fi
cmake --build build-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS" --timeout 900

if command -v clang++ >/dev/null 2>&1; then
  echo "== fuzzing the readers (bounded)"
  if [ ! -f build-fuzz/build.ninja ]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_SANITIZE=ON \
          -DVX_FUZZ=ON -DVX_BUILD_UI=OFF -DVX_BUILD_BENCH=OFF -DVX_BUILD_DATA=OFF
  fi
  cmake --build build-fuzz -j "$JOBS" --target fuzzers
  scripts/fuzz.sh build-fuzz "${VX_FUZZ_SECONDS:-30}"
fi
echo "== all tests passed"
