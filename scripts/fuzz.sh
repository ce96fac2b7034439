#!/usr/bin/env bash
# Run every libFuzzer target for a bounded time with its seed corpus (and fuzz/<target>.dict when
# there is one).
# usage: scripts/fuzz.sh BUILD_DIR SECONDS
# New inputs go to a scratch corpus in BUILD_DIR (the committed seeds stay as they are); a crash
# input is copied to fuzz/regressions/<target>/ and the script exits non-zero. The mutation seed is
# fixed (VX_FUZZ_SEED, default 1) so a CI run repeats the same inputs in the same order; set
# VX_FUZZ_SEED=0 for a fresh random seed when hunting.
set -uo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
cd "$(dirname "$0")/.."
BUILD=$1
SECONDS_EACH=$2
status=0
# target:longest input in bytes. Settings files are taken up to 1 MB, as large as a Conf.ini
# could sensibly grow; the other inputs (pictures, settings, arguments, template description files)
# stay small so the search covers more of them.
for entry in fuzz_read_image:65536 fuzz_ini:65536 fuzz_settings:1048576 fuzz_cli_args:4096 fuzz_description:4096; do
  target=${entry%%:*}
  max_len=${entry#*:}
  bin="$BUILD/bin/$target"
  if [ ! -x "$bin" ]; then
    echo "fuzz.sh: $bin not built (cmake --build $BUILD --target fuzzers)" >&2
    exit 2
  fi
  work="$BUILD/fuzz-work/$target"
  artifacts="$BUILD/fuzz-artifacts/$target"
  mkdir -p "$work" "$artifacts" "fuzz/corpus/$target"
  dict=()
  if [ -f "fuzz/$target.dict" ]; then dict=(-dict="fuzz/$target.dict"); fi
  echo "== $target for ${SECONDS_EACH}s"
  # The same suppressions as the sanitizer test runs: leaks kept by system libraries, never ours.
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
    "$bin" -seed="${VX_FUZZ_SEED:-1}" -max_total_time="$SECONDS_EACH" -timeout=60 -rss_limit_mb=4096 \
           -max_len="$max_len" "${dict[@]}" -artifact_prefix="$artifacts/" -print_final_stats=1 \
           "$work" "fuzz/corpus/$target" > "$BUILD/fuzz-$target.log" 2>&1
  rc=$?
  tail -n 15 "$BUILD/fuzz-$target.log"
  shopt -s nullglob
  found=("$artifacts"/crash-* "$artifacts"/leak-* "$artifacts"/timeout-* "$artifacts"/oom-*)
  shopt -u nullglob
  if [ $rc -ne 0 ] || [ ${#found[@]} -gt 0 ]; then
    mkdir -p "fuzz/regressions/$target"
    for f in "${found[@]}"; do
      cp "$f" "fuzz/regressions/$target/"
      echo "fuzz.sh: $target: $(basename "$f") kept in fuzz/regressions/$target/"
      rm -f "$f"
    done
    echo "fuzz.sh: $target failed (exit $rc), log in $BUILD/fuzz-$target.log" >&2
    status=1
  fi
done
exit $status
