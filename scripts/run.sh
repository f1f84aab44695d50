#!/usr/bin/env bash
# Installs what is missing, builds and starts the program. Until the tray
# program lands this starts the command-line tool; arguments are passed on
# (default: the simulated devices of every model, listed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build/run -j "$(nproc)" --target velkorctl
if [ $# -eq 0 ]; then set -- --simulate all devices; fi
exec ./build/run/velkorctl "$@"
