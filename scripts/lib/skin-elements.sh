# Sourced by the scripts that click our skinned windows on a private X
# display. Needs $root (the source tree); sets $build (BUILD_DIR, default
# build/ci) and $skins (its generated skin folder).
#
# prepare_script STATUS "TOOL..." TARGET...: needs_tools STATUS TOOL...,
# then builds the targets.
# needs_tools STATUS TOOL...: ends the script with STATUS (77: skipped, for
# the tests) when one of the tools is missing.
# fail MESSAGE: prints it and the program's log ($work/velkor.log), and ends
# the script with status 1.
# element_at FILE NAME [corner]: where the element lies inside its window,
# "x y": its middle, or with "corner" its top-left
# ("ButtonN=<name>, left,top,width,height" of the skin file).
# click_element WINDOW FILE NAME: moves onto the element (a skinned element
# takes a press once hovered), clicks, and moves away so that nothing is
# drawn as hovered.
# start_program MODELS TITLE: starts $build/velkor over the simulated models
# with a fresh English configuration in $work/config ($config), and waits
# for its window, whose title matches TITLE; sets $velkor and $main.
# stop_program: ends it with "velkor Destroy" and waits until it is gone.
# visible_windows: the program's visible windows, one id a line.
# open_dialog COMMAND...: runs the command (a click, keys) and prints the
# window it opens; fails when none opens within 5 s.

script_name=$(basename "$0" .sh)
build=${BUILD_DIR:-$root/build/ci}
skins=$build/skins

needs_tools() {
  local status=$1 tool note=""
  shift
  [ "$status" = 77 ] && note=": skipped"
  for tool; do
    command -v "$tool" >/dev/null || { echo "$script_name: $tool is missing$note" >&2; exit "$status"; }
  done
}

prepare_script() {
  local status=$1 tools=$2
  shift 2
  # shellcheck disable=SC2086 # the tools are a list
  needs_tools "$status" $tools
  cmake --build "$build" -j2 --target "$@" >/dev/null
}

fail() {
  echo "$script_name: $*" >&2
  [ -f "${work:-}/velkor.log" ] && cat "$work/velkor.log" >&2
  exit 1
}

element_at() {
  local file=$skins/$1 name=$2 corner=${3:-}
  awk -F'[=,]' -v name="$name" -v corner="$corner" '
    /^Button[0-9]+=/ && $2 == name {
      if (corner) printf "%d %d\n", $3, $4; else printf "%d %d\n", $3 + $5 / 2, $4 + $6 / 2
      found = 1; exit
    }
    END { if (!found) exit 1 }' "$file" || fail "no element \"$name\" in $file"
}

click_element() {
  local window=$1 file=$2 name=$3 X Y WIDTH HEIGHT SCREEN WINDOW at
  eval "$(xdotool getwindowgeometry --shell "$window")"
  at=$(element_at "$file" "$name")
  xdotool mousemove $((X + ${at% *})) $((Y + ${at#* }))
  sleep 0.3
  xdotool click 1
  xdotool mousemove 1 1
  sleep 0.3
}

start_program() {
  config=$work/config
  mkdir -p "$config"
  printf '[Setting]\r\nLanguage=0\r\n' >"$config/config_main.ini"
  "$build/velkor" --simulate "$1" --config-dir "$config" >"$work/velkor.log" 2>&1 &
  velkor=$!
  pids+=("$velkor")
  main=
  for _ in $(seq 100); do
    main=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -1 || true)
    [ -n "$main" ] && break
    sleep 0.1
  done
  [ -n "$main" ] || fail "the window did not open"
  sleep 1
}

stop_program() {
  "$build/velkor" Destroy >>"$work/velkor.log" 2>&1 || fail "velkor Destroy failed"
  for _ in $(seq 50); do
    kill -0 "$velkor" 2>/dev/null || break
    sleep 0.1
  done
  ! kill -0 "$velkor" 2>/dev/null || fail "velkor did not end on Destroy"
}

visible_windows() { xdotool search --onlyvisible --pid "$velkor" 2>/dev/null | sort || true; }

open_dialog() {
  local before new
  before=$(visible_windows)
  "$@"
  for _ in $(seq 50); do
    new=$(comm -13 <(echo "$before") <(visible_windows) | head -1)
    if [ -n "$new" ]; then
      echo "$new"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
