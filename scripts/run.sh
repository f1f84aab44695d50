#!/usr/bin/env bash
# Installs what is missing, builds and starts the tray program `velkor`: on
# the connected Velkor devices when there are any, else with every model
# simulated, so the whole program can be seen without hardware. Arguments
# are passed on to velkor instead (e.g. `--simulate Q420,V323`, `Hide`).
# Without a display (no X11 or Wayland session) the command-line tool lists
# the simulated devices instead. Ctrl-C or the tray's Exit ends velkor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build/run -j "$(nproc)" --target velkor velkorctl

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display for the tray program; the command-line tool lists the simulated devices" >&2
  exec ./build/run/velkorctl --simulate all devices
fi
if [ $# -eq 0 ]; then
  if ./build/run/velkorctl --json devices 2>/dev/null | grep -q '"model"'; then
    echo "run: starting velkor on the connected devices"
  else
    echo "run: no Velkor device connected: starting velkor with every model simulated"
    set -- --simulate all
  fi
fi
exec ./build/run/velkor "$@"
