#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the full build under
# CTest, then the core and readers again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then both programs under the same sanitizers
# through the end-to-end suite.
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
# end-to-end suite: a memory fault in a backend ends its program and fails the
# test. (Leak checks stay off here: the X toolkits keep one-time allocations.)
cmake -S . -B build-asan-gui -DCMAKE_BUILD_TYPE=Debug -DOSCIVISTA_SANITIZE=ON >/dev/null
cmake --build build-asan-gui -j"$(nproc)" --target oscivista oscivista-motif oscivista_e2e oscivista_workflows_e2e \
  oscivista_feedback_e2e oscivista_large_model_e2e oscivista_pointer_e2e oscivista_fe_e2e
(cd build-asan-gui && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$(nproc)" --timeout 300 -L e2e)
