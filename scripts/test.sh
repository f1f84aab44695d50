#!/usr/bin/env bash
# Installs what is missing, builds from scratch and runs the whole suite:
#  0. the format check (.clang-format) and the layer rule over #include lines;
#  1. a g++ build with warnings as errors, all tests;
#  2. a clang build with AddressSanitizer + UndefinedBehaviorSanitizer and the
#     libFuzzer targets, all tests again plus a short run of every fuzz target.
# VELKOR_QUICK=1 skips the second build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

echo "== format and layers"
bash scripts/check-format.sh
bash scripts/check-layers.sh

jobs=$(nproc)
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

echo "== build (g++, warnings as errors)"
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=g++ -DVELKOR_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build/ci -j "$jobs"
ctest --test-dir build/ci --output-on-failure -j "$jobs"

if [ "${VELKOR_QUICK:-0}" != "1" ]; then
  echo "== build (clang, ASan + UBSan, fuzz targets)"
  cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVELKOR_WERROR=ON -DVELKOR_SANITIZE=ON -DVELKOR_FUZZ=ON "${launcher[@]}" >/dev/null
  cmake --build build/asan -j "$jobs"
  ctest --test-dir build/asan --output-on-failure -j "$jobs"
fi
