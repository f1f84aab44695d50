#!/usr/bin/env bash
# The layer rule, over the #include lines of src/: the core includes nothing
# from the simulator, the platform layer, the skin engine or Qt; the
# simulator and the platform layer build on the core alone; the skin engine
# on the core and Qt; the skin generator on the skin engine; the window layer
# (src/ui) on all of them, and main (src/app) on the window layer. Includes
# are written from src/ ("core/util/files.h") and never climb out of a folder with "..". The build enforces the same
# through per-module include roots (cmake/VelkorModules.cmake); this check
# says in plain words what is wrong.
set -euo pipefail
cd "$(dirname "$0")/.."

qt='^(Q[A-Za-z]|Qt[A-Za-z]*/|qt)'
platform_libs='^(hidapi|libudev|X11/|xcb/)'
status=0

# check FOLDER ALLOWED REFUSED WORDS: quoted includes under FOLDER must match
# ALLOWED, angle includes must not match REFUSED (regexes); WORDS is the rule.
check() {
  local folder=$1 allowed=$2 refused=$3 words=$4 hit file rest line text target wrong
  [ -d "$folder" ] || return 0
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    text=${rest#*:}
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*)[">].*/\1/' <<<"$text")
    wrong=""
    if [[ $text =~ include[[:space:]]*\" ]]; then
      if [[ $target == ../* || $target == */../* ]]; then
        wrong="an include never climbs out of its folder with \"..\""
      elif ! [[ $target =~ $allowed ]]; then
        wrong=$words
      fi
    elif [[ $target =~ $refused ]]; then
      wrong=$words
    fi
    if [ -n "$wrong" ]; then
      echo "check-layers: $file:$line: $(sed -E 's/^[[:space:]]+//' <<<"$text"): $wrong" >&2
      status=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' "$folder" --include='*.cpp' --include='*.h' || true)
}

check src/core '^core/' "($qt)|($platform_libs)" \
  "the core includes only core/ headers: nothing from the simulator, the platform layer, the skin engine or Qt"
check src/sim '^(core|sim)/' "($qt)|($platform_libs)" \
  "the simulator builds on the core alone: core/ and sim/ headers only"
check src/platform '^(core|platform)/' "$qt" \
  "the platform layer builds on the core alone: core/ and platform/ headers, no Qt"
check src/skin '^(core|skin)/' '^$' \
  "the skin engine builds on the core and Qt: core/ and skin/ headers only"
check src/ui '^(core|sim|platform|skin|ui)/' '^$' \
  "the window layer builds on the skin engine, the platform layer, the simulator and the core"
check src/app '^(core|platform|ui)/' '^$' \
  "the program's main wires the window layer: core/, platform/ and ui/ headers only"
for tool in src/tools/*/; do
  tool=${tool%/}
  if [ "$tool" = src/tools/skingen ]; then
    # The build tool that draws the skin set paints with Qt and writes
    # through the skin engine.
    check "$tool" '^(core|skin|tools/skingen)/' '^$' \
      "the skin generator builds on the skin engine, the core and Qt: core/, skin/ and its own headers"
  else
    check "$tool" '^(core|sim|platform|tools)/' "$qt" \
      "the tools build on the core, the simulator and the platform layer: no skin engine, no Qt"
  fi
done

if [ "$status" != 0 ]; then
  echo "check-layers: the layer rule is broken (see above)" >&2
  exit 1
fi
echo "check-layers: every #include under src/ keeps to its layer"
