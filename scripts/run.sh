#!/usr/bin/env bash
# Installs what is missing, builds, and starts the viewer. Without a display
# it starts a virtual one, captures the window to build/oscivista-window.png
# and stops the viewer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [ ! -x build/oscivista ]; then
  echo "run: build/oscivista was not built (Xt/Xaw or GLX development files missing?)" >&2
  exit 1
fi
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec build/oscivista "$@"
fi
shot=build/oscivista-window.png
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  build/oscivista "$@" & pid=$!
  for i in $(seq 1 100); do
    win=$(xdotool search --sync --onlyvisible --name "^Oscivista" 2>/dev/null | head -n1) && [ -n "$win" ] && break
    sleep 0.1
  done
  sleep 1
  import -window "$win" "'"$shot"'"
  kill $pid' _ "$@"
echo "run: no display here; the window was captured to $shot"
