#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only those
# that are missing. Safe to run again; never asks questions.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg62-turbo-dev
  qt6-base-dev xvfb xauth matchbox-window-manager openbox imagemagick trayer xdotool
  libhidapi-dev libudev-dev
  libx11-dev libglib2.0-dev libglib2.0-bin gsettings-desktop-schemas x11-xserver-utils
  libxtst-dev libxkbcommon-dev libxi-dev x11-xkb-utils x11-utils
  libcli11-dev nlohmann-json3-dev
  fonts-noto-cjk
  dpkg-dev file desktop-file-utils appstream groff-base man-db bash-completion
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo_cmd=(sudo); else
    echo "install-deps: need root (or sudo) to install: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
