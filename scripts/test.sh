#!/usr/bin/env bash
# Set up, build and run every test: the release suites; every suite again (core, UI on the
# offscreen platform, the data generator) under AddressSanitizer, LeakSanitizer and UBSan, once
# built by GCC and once by clang; and a bounded libFuzzer run of everything that reads outside
# input. Every stage runs even when an earlier one fails (a stage whose build fails has failed);
# the last line names the failed stages, and the exit status is non-zero when there are any. With
# CI=true every tree is built with -Werror.
#
# Measured from nothing with CI=true on a 15-core AMD EPYC: 8 min 46 s, 62 CPU-minutes (release
# 1:54, GCC sanitizers 2:40, clang sanitizers 1:46, fuzzing 2:26 of which 2:04 is the four 30 s
# runs). On 2 cores that makes about 31 minutes of builds and tests plus the 2 minutes of fuzzing.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
JOBS=$(nproc)
WERROR=()
if [ "${CI:-}" = true ]; then WERROR=(-DVX_WERROR=ON); fi

# configure DIR CMAKE_ARGS...: the first time; under CI every time, so a tree configured before
# still gets -Werror.
configure() {
  local dir=$1
  shift
  if [ -f "$dir/build.ninja" ] && [ ${#WERROR[@]} -eq 0 ]; then return 0; fi
  cmake -S . -B "$dir" -G Ninja "$@" "${WERROR[@]}"
}

release_tests() {
  scripts/setup.sh &&
    ctest --test-dir build --output-on-failure -j "$JOBS" --timeout 600
}

# sanitizer_tests DIR CC CXX: the whole tree (the data generator runs under the sanitizers as it
# generates the data library) built by one compiler with the sanitizers, and every suite run.
# Leaks that Qt's font handling leaves to fontconfig at exit are suppressed by tests/lsan.supp,
# which names outside libraries only.
sanitizer_tests() {
  local dir=$1 cc=$2 cxx=$3
  CC=$cc CXX=$cxx configure "$dir" -DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=ON -DVX_BUILD_BENCH=OFF &&
    cmake --build "$dir" -j "$JOBS" &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir "$dir" --output-on-failure -j "$JOBS" --timeout 900
}
sanitizer_tests_gcc() { sanitizer_tests build-asan-gcc gcc g++; }
sanitizer_tests_clang() { sanitizer_tests build-asan-clang clang clang++; }

fuzzing() {
  CC=clang CXX=clang++ configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_SANITIZE=ON \
    -DVX_FUZZ=ON -DVX_BUILD_UI=OFF -DVX_BUILD_BENCH=OFF -DVX_BUILD_DATA=OFF &&
    cmake --build build-fuzz -j "$JOBS" --target fuzzers &&
    scripts/fuzz.sh build-fuzz "${VX_FUZZ_SECONDS:-30}"
}

failed=()
# stage NAME FUNCTION: run one stage and remember its name when it fails.
stage() {
  echo "== $1"
  if "$2"; then
    echo "== $1: passed"
  else
    echo "== $1: FAILED"
    failed+=("$1")
  fi
}

stage "tests (release build)" release_tests
stage "tests under AddressSanitizer and UBSan, GCC (core, UI, data generator)" sanitizer_tests_gcc
if command -v clang++ >/dev/null 2>&1; then
  stage "tests under AddressSanitizer and UBSan, clang (core, UI, data generator)" sanitizer_tests_clang
  stage "fuzzing the readers and the command line (bounded)" fuzzing
else
  echo "== tests under clang and fuzzing: skipped, clang++ is not installed"
fi

if [ ${#failed[@]} -gt 0 ]; then
  summary=$(printf '%s; ' "${failed[@]}")
  echo "== ${#failed[@]} stage(s) failed: ${summary%; }"
  exit 1
fi
echo "== all tests passed"
