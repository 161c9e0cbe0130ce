#!/usr/bin/env bash
# Makes the Debian package build-deb/oscivista_<version>_<arch>.deb: installs
# what is missing, builds both programs for release into build-deb/ (no tests,
# no benchmarks) and packs what the install rules install under /usr and /etc
# (CPack; the dependencies come from the shared libraries the programs link,
# through dpkg-shlibdeps). Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DOSCIVISTA_TESTS=OFF -DOSCIVISTA_BENCH=OFF "$@" >/dev/null
cmake --build build-deb -j"$(nproc)"
(cd build-deb && cpack -G DEB)
for prog in oscivista oscivista-motif; do
  if [ ! -x "build-deb/$prog" ]; then
    echo "package: build-deb/$prog was not built (X toolkit, Motif or GLX development files missing?)" >&2
    exit 1
  fi
done
echo "package: $(ls build-deb/oscivista_*.deb); install it with: sudo apt-get install ./$(ls build-deb/oscivista_*.deb)"
