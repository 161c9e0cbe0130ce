#!/usr/bin/env bash
# Installs what is missing, builds, and starts the viewer: build/oscivista, or
# build/oscivista-motif when the first argument is --motif (other arguments go
# to the program). Without a display it starts a virtual one, captures the
# window to build/<program>-window.png and stops the viewer.
set -euo pipefail
cd "$(dirname "$0")/.."
prog=oscivista
if [ "${1:-}" = "--motif" ]; then
  prog=oscivista-motif
  shift
fi
scripts/setup.sh
scripts/build.sh
if [ ! -x "build/$prog" ]; then
  echo "run: build/$prog was not built (X toolkit, Motif or GLX development files missing?)" >&2
  exit 1
fi
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "build/$prog" "$@"
fi
shot="build/$prog-window.png"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  prog=$1 shot=$2
  shift 2
  "build/$prog" "$@" & pid=$!
  win=
  for i in $(seq 1 100); do
    win=$(xdotool search --onlyvisible --name "^Oscivista" 2>/dev/null | head -n1) && [ -n "$win" ] && break
    sleep 0.1
  done
  sleep 1
  import -window "$win" "$shot"
  kill $pid' _ "$prog" "$shot" "$@"
echo "run: no display here; the window was captured to $shot"
