#!/usr/bin/env bash
# Set up, build and run every test: the release suites, the core suites again under
# AddressSanitizer and UBSan, and a bounded libFuzzer run of the file readers. Every stage runs even
# when an earlier one fails (a stage whose build fails has failed); the last line names the failed
# stages, and the exit status is non-zero when there are any. With CI=true every tree is built with
# -Werror.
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

sanitizer_tests() {
  configure build-asan -DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=ON \
    -DVX_BUILD_UI=OFF -DVX_BUILD_BENCH=OFF -DVX_BUILD_DATA=OFF &&
    cmake --build build-asan -j "$JOBS" &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir build-asan --output-on-failure -j "$JOBS" --timeout 900
}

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
stage "tests under AddressSanitizer and UBSan (core libraries)" sanitizer_tests
if command -v clang++ >/dev/null 2>&1; then
  stage "fuzzing the readers (bounded)" fuzzing
else
  echo "== fuzzing the readers: skipped, clang++ is not installed"
fi

if [ ${#failed[@]} -gt 0 ]; then
  summary=$(printf '%s; ' "${failed[@]}")
  echo "== ${#failed[@]} stage(s) failed: ${summary%; }"
  exit 1
fi
echo "== all tests passed"
