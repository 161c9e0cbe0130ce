#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; packages already
# present are left alone. Uses sudo when not root.
set -euo pipefail
PKGS=(cmake g++ make pkg-config libgtest-dev libbenchmark-dev libgif-dev libimagequant-dev
      libx11-dev libxt-dev libxaw7-dev libmotif-dev libxtst-dev libpng-dev
      libgl1-mesa-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri
      libfreetype-dev libfontconfig-dev fonts-dejavu-core  # text in the picture (labels, legend)
      xvfb xauth xfonts-base x11-apps x11-utils imagemagick xdotool locales
      clang-14 libclang-rt-14-dev  # the readers' fuzz targets (libFuzzer)
      libxres-dev  # the end-to-end resource count (X-Resource extension)
      # The install tests and the package: the desktop's checkers and
      # databases, manual pages, dpkg-shlibdeps.
      desktop-file-utils shared-mime-info libglib2.0-bin libxml2-utils groff-base man-db dpkg-dev)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
