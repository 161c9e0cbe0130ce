#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (each stage's time is
# printed at the end):
#  1. build/: the programs and every test (GCC, warnings as errors), the
#     whole CTest suite, one process per test (end-to-end tests included),
#     but for the shell's tests: their program as one process, three times;
#  2. build-san/: one Clang build with AddressSanitizer, UndefinedBehavior-
#     Sanitizer and libFuzzer's coverage: the core, reader, open model,
#     export, framework and shell test programs, each run as one process in
#     shuffled order; then each reader's fuzz target for about 30 s, two at a time, from the
#     same build (skipped without Clang: the suites then build with GCC).
# Each stage's time is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
times=()
t0=$SECONDS
stage() {  # stage NAME COMMAND...: runs it and keeps its wall time
  local s=$SECONDS
  "${@:2}"
  times+=("$(printf '%-28s %4d s' "$1" $((SECONDS - s)))")
}

stage "setup" scripts/setup.sh
# 1. The plain build (the benchmarks too: five programs, built, not run).
# Optimised for speed of building rather than of running (-O1, no debug
# information): the tests' build costs about half the time that way. The flags
# stay in build/'s cache; scripts/build.sh -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g -DNDEBUG"
# goes back to the usual ones.
stage "build" scripts/build.sh -DOSCIVISTA_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG"
# Both programs must exist, or the end-to-end suite would quietly run on one.
for prog in oscivista oscivista-motif; do
  if [ ! -x "build/$prog" ]; then
    echo "test: build/$prog was not built (X toolkit, Motif or GLX development files missing?)" >&2
    exit 1
  fi
done
# The shell's tests run here as one process, shuffled, three times over (its
# entries of one test each, label shell_alone, are a developer's finer tool:
# 229 processes, each with its own GL context, for no test the whole-program
# runs and the sanitizers' run below do not make).
stage "ctest (every test)" bash -c "cd build && ctest --output-on-failure -j$jobs --timeout 300 -LE '^shell_alone\$'"

# 2. The sanitizers: one build folder for the suites and the fuzz targets.
CXX_CLANG="$(command -v clang++ || command -v clang++-14 || true)"
CC_CLANG="$(command -v clang || command -v clang-14 || true)"
san=(-DCMAKE_BUILD_TYPE=Debug -DOSCIVISTA_SANITIZE=ON -DOSCIVISTA_TESTS_ONE_PROCESS=ON -DOSCIVISTA_WERROR=ON)
if [ -n "$CXX_CLANG" ] && [ -n "$CC_CLANG" ]; then
  # Line tables are all a sanitizer's report needs, at two thirds of the cost of full debug information.
  san+=(-DCMAKE_C_COMPILER="$CC_CLANG" -DCMAKE_CXX_COMPILER="$CXX_CLANG" -DOSCIVISTA_FUZZ=ON
        -DCMAKE_CXX_FLAGS_DEBUG="-O0 -gline-tables-only" -DCMAKE_C_FLAGS_DEBUG="-O0 -gline-tables-only")
  fuzz=1
else
  echo "test: clang not found: the suites under the sanitizers with the default compiler, no fuzz targets" >&2
  fuzz=0
fi
stage "configure build-san" cmake -S . -B build-san "${san[@]}" >/dev/null
# The suites that run here: every test program of these labels (one CTest
# entry each, <program>[/variant].OneProcessShuffled). The programs' own
# repeated entries and the export through the programs (which would need both
# programs built with the sanitizers) are left to stage 1.
labels='^(core|readers|model|export|vgui|shell)$'
skip='Repeated|^export_cli_tests'
targets=$(cd build-san && ctest -N -L "$labels" -E "$skip" 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: \([^/.]*\).*/\1/p' | sort -u)
if [ "$fuzz" = 1 ]; then targets+=" config_fuzz volvan_fuzz volvmo_fuzz uff_fuzz functions_fuzz"; fi
# shellcheck disable=SC2086
stage "build build-san" cmake --build build-san -j"$jobs" --target $targets
# The shell suite runs without the leak check: LeakSanitizer's own tracer
# crashes at the end of that process (with Mesa's drawing threads about),
# which would say nothing of our code (its CTest entry says so).
# Two reader tests stream a word of 2^31 characters through the reader one
# character at a time (a length that must not wrap an int): a minute each in
# the plain build, many under the sanitizers' instrumentation, for no memory
# access that the shorter words of the same suite do not make. They run in
# stage 1 only.
stage "ctest build-san (suites)" bash -c "cd build-san && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  GTEST_FILTER='-*LongerThanAnyInt*' ctest --output-on-failure -j$jobs --timeout 900 -L '$labels' -E '$skip'"
# Every reader fuzzed for about 30 s, two at a time. A longer run:
# tests/fuzz/run.sh 600 (in a build folder of its own).
if [ "$fuzz" = 1 ]; then
  stage "fuzz (5 x 30 s, 2 at a time)" env FUZZ_BUILD_DIR=build-san tests/fuzz/run.sh 30
fi

echo "test: all passed; stage times:"
printf '  %s\n' "${times[@]}"
echo "  total                        $((SECONDS - t0)) s"
