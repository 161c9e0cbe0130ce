#!/usr/bin/env bash
# Builds the fuzz targets with Clang, libFuzzer and the sanitizers into
# build-fuzz/ and runs each for SECONDS (default 30), two at a time, from a
# copy of its seeds with its dictionary. Findings land in <build>/findings/;
# the run fails when a target finds a crash, a leak, a hang or undefined
# behaviour. Usage: tests/fuzz/run.sh [SECONDS]; FUZZ_TARGETS="functions uff"
# runs those targets only.
# FUZZ_BUILD_DIR=<folder> uses a build folder configured already with Clang,
# OSCIVISTA_SANITIZE and OSCIVISTA_FUZZ (scripts/test.sh's build-san): only
# the five targets are brought up to date there.
set -euo pipefail
cd "$(dirname "$0")/../.."
secs="${1:-30}"
build="${FUZZ_BUILD_DIR:-build-fuzz}"
if [ -z "${FUZZ_BUILD_DIR:-}" ]; then
  CXX_CLANG="$(command -v clang++ || command -v clang++-14 || true)"
  CC_CLANG="$(command -v clang || command -v clang-14 || true)"
  if [ -z "$CXX_CLANG" ] || [ -z "$CC_CLANG" ]; then
    echo "fuzz: clang not found, fuzz targets skipped" >&2
    exit 0
  fi
  cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER="$CC_CLANG" \
    -DCMAKE_CXX_COMPILER="$CXX_CLANG" -DOSCIVISTA_CORE_ONLY=ON -DOSCIVISTA_TESTS=OFF \
    -DOSCIVISTA_SANITIZE=ON -DOSCIVISTA_FUZZ=ON >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target config_fuzz volvan_fuzz volvmo_fuzz uff_fuzz functions_fuzz
dicts=tests/fuzz
declare -A dict=([config]=config.dict [volvan]=vol.dict [volvmo]=vol.dict [uff]=uff.dict [functions]=functions.dict)
run_one() {
  local t="$1" corpus="$build/corpus/$1" findings="$build/findings/$1"
  mkdir -p "$corpus" "$findings"
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/tests/fuzz/${t}_fuzz" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 \
      -dict="$dicts/${dict[$t]}" -artifact_prefix="$findings/" -print_final_stats=1 \
      "$corpus" "$build/tests/fuzz/seeds/$t" >"$build/fuzz-$t.log" 2>&1
}
status=0
pids=()
names=()
wait_batch() {
  for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then echo "fuzz: ${names[$i]} ok ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-${names[$i]}.log" | grep -o '[0-9]*$') runs)"
    else echo "fuzz: ${names[$i]} FAILED, see $build/fuzz-${names[$i]}.log and $build/findings/${names[$i]}/" >&2; status=1; fi
  done
  pids=(); names=()
}
for t in ${FUZZ_TARGETS:-config volvan volvmo uff functions}; do
  run_one "$t" &
  pids+=($!)
  names+=("$t")
  if [ ${#pids[@]} -eq 2 ]; then wait_batch; fi
done
wait_batch
exit $status
