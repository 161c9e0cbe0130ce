#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the full build under
# CTest, then the core and readers again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the framework and shell suites and both
# programs under the same sanitizers (the programs through the end-to-end
# suite), then each reader's fuzz target for about 30 s.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
# Both programs must exist, or the end-to-end suite would quietly run on one.
for prog in oscivista oscivista-motif; do
  if [ ! -x "build/$prog" ]; then
    echo "test: build/$prog was not built (X toolkit, Motif or GLX development files missing?)" >&2
    exit 1
  fi
done
(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 300)
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DOSCIVISTA_SANITIZE=ON -DOSCIVISTA_CORE_ONLY=ON >/dev/null
cmake --build build-asan -j"$(nproc)"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$(nproc)" --timeout 300)
# Both programs built with the same sanitizers and driven through the
# end-to-end suite, and the framework and shell suites on the headless
# backend: a memory fault in a backend ends its program and fails the test.
# (Leak checks stay off for the programs: the X toolkits keep one-time
# allocations.)
cmake -S . -B build-asan-gui -DCMAKE_BUILD_TYPE=Debug -DOSCIVISTA_SANITIZE=ON >/dev/null
cmake --build build-asan-gui -j"$(nproc)" --target oscivista oscivista-motif oscivista_e2e oscivista_workflows_e2e \
  oscivista_feedback_e2e oscivista_pointer_e2e oscivista_fe_e2e oscivista_hostile_files_e2e \
  oscivista_glx_errors_e2e oscivista_export_e2e shell_tests vgui_tests
# The two suites as one process each, shuffled (one pass: the plain build
# repeats them three times over). The shell suite runs without the leak
# check: LeakSanitizer's own tracer crashes at the end of that process (with
# Mesa's drawing threads about), which would say nothing of our code.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 build-asan-gui/tests/vgui/vgui_tests --gtest_shuffle --gtest_brief=1
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 build-asan-gui/tests/shell/shell_tests --gtest_shuffle --gtest_brief=1
(cd build-asan-gui && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$(nproc)" --timeout 300 -L e2e)
# Every reader fuzzed for about 30 s under the same sanitizers (Clang's
# libFuzzer; skipped when Clang is missing). A longer run: tests/fuzz/run.sh 600
tests/fuzz/run.sh 30
