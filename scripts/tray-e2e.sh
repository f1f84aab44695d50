#!/usr/bin/env bash
# End-to-end run of the tray program under a private Xvfb display with a
# window manager and a tray: `velkor --simulate Q420,V323` in a fresh
# configuration folder, then what a user and second starts do to it:
#   - the first device opens the window, centred; the tray icon is there
#   - the close box hides it; a second `velkor` shows it and ends quickly
#   - `--sim unplug` of the shown device moves the window to the next model;
#     unplugging the last hides it; `--sim` is refused for a model that
#     is not simulated
#   - `Hide` keeps the window hidden until the tray's Config (a double
#     click on the tray icon)
#   - `Destroy` ends the program; `Destroy DestroyDelete` also removes the
#     settings and nothing else; `Destroy` with nothing running ends at once
#
#   scripts/tray-e2e.sh [SCREENSHOT.png]
#
# BUILD_DIR selects the build folder (default build/ci); the program must
# be built. The time a second start takes is reported; it fails only past
# TRAY_E2E_START_MS (default 2000), which no busy machine explains (the
# program answers at once; a second start that waits for something is a
# fault), so the check stays no timing test. Exit status 77 (skipped) when Xvfb, the window manager or
# xdotool is missing.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/ci}
velkor=$build/velkor
shot=${1:-$build/tray-e2e.png}
start_ms=${TRAY_E2E_START_MS:-2000}
# The program must meet the display, not an offscreen stand-in.
unset QT_QPA_PLATFORM

for tool in Xvfb matchbox-window-manager xdotool; do
  command -v "$tool" >/dev/null || { echo "tray-e2e: $tool is missing: skipped"; exit 77; }
done
[ -x "$velkor" ] || { echo "tray-e2e: $velkor is not built" >&2; exit 1; }

# shellcheck source=scripts/lib/x-session.sh
. "$root/scripts/lib/x-session.sh"
x_session_prepare 90
config=$work/config

fail() {
  echo "tray-e2e: FAIL: $*" >&2
  [ -f "$work/velkor.log" ] && sed 's/^/  velkor: /' "$work/velkor.log" >&2
  exit 1
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# The main window's id while it is shown with a title matching $1.
shown() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
# Waits up to $2 ms (default 5000) for the command $1 to succeed.
wait_for() {
  local deadline=$(($(now_ms) + ${2:-5000}))
  until eval "$1" >/dev/null 2>&1; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
running() { [ -n "${main:-}" ] && kill -0 "$main" 2>/dev/null; }
start() {
  "$velkor" "$@" >"$work/velkor.log" 2>&1 &
  main=$!
  pids+=("$main")
}

screen_w=1280
screen_h=800
Xvfb "$DISPLAY" -screen 0 ${screen_w}x${screen_h}x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
wait_for "xdpyinfo -display $DISPLAY || xdotool getmouselocation" 5000 || fail "no display"
matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
pids+=($!)
sleep 0.5
tray=no
# trayer may go down with an icon whose program ended: started again where
# the tray is needed. The panel spans the screen: the window manager widens
# a dock to the full width but may keep the left end trayer gave a narrower
# one, which pushes the icons past the screen's right edge, out of reach of
# the pointer.
start_tray() {
  trayer --edge bottom --align right --widthtype percent --width 100 --height 28 \
    --SetDockType true --transparent false >/dev/null 2>&1 &
  trayer_pid=$!
  pids+=("$trayer_pid")
  sleep 0.5
}
if command -v trayer >/dev/null; then
  start_tray
  tray=yes
fi

# The tray icon's centre on the screen as "X Y", once the panel has docked
# it and it is on the screen; the click goes where the icon is, not where
# it is expected.
tray_icon_xy() {
  local panel geometry w h x y
  panel=$(xwininfo -root -tree | awk '/"panel": \("panel" "trayer"\)/ { print $1; exit }')
  [ -n "$panel" ] || return 1
  # The docked icon: a velkor window somewhere under the panel.
  geometry=$(xwininfo -tree -id "$panel" | awk '/\("velkor" / { print $(NF - 1), $NF; exit }')
  [ -n "$geometry" ] || return 1
  read -r w h x y < <(sed -E 's/^([0-9]+)x([0-9]+)[-+][-0-9]+[-+][-0-9]+ \+(-?[0-9]+)\+(-?[0-9]+)$/\1 \2 \3 \4/' <<<"$geometry")
  if [ "$x" -lt 0 ] || [ $((x + w)) -gt "$screen_w" ] || [ "$y" -lt 0 ] || [ $((y + h)) -gt "$screen_h" ]; then
    return 1
  fi
  xwininfo -id "$panel" | grep -q 'IsViewable' || return 1
  echo $((x + w / 2)) $((y + h / 2))
}
# A double click on the tray icon, which must show the window.
tray_config() {
  local xy
  xy=$(tray_icon_xy) || return 1
  # shellcheck disable=SC2086
  xdotool mousemove $xy click --repeat 2 --delay 80 1
  sleep 0.2
  [ -n "$(shown Q420)" ]
}

# ---- first start: the first device opens the window, centred ----
start --simulate Q420,V323 --config-dir "$config"
wait_for 'shown Q420' 10000 || fail "the window did not open on the first device"
win=$(shown Q420)
eval "$(xdotool getwindowgeometry --shell "$win")"
[ $((X + WIDTH / 2 - screen_w / 2)) -le 2 ] && [ $((screen_w / 2 - X - WIDTH / 2)) -le 2 ] ||
  fail "window not centred: x=$X width=$WIDTH"
[ -f "$config/Default1.Q420" ] || fail "no profile files in $config"
sleep 0.3
command -v import >/dev/null && import -window root "$shot"

# ---- the close box hides; a second start shows it and ends quickly ----
xdotool mousemove --window "$win" $((WIDTH - 28)) 20 click 1
wait_for '! shown Q420' 2000 || fail "the close box did not hide the window"
running || fail "closing the window ended the program"
t0=$(now_ms)
"$velkor" || fail "second start failed"
took=$(($(now_ms) - t0))
[ "$took" -lt "$start_ms" ] || fail "second start took $took ms"
wait_for 'shown Q420' 2000 || fail "a second start did not show the window"
echo "tray-e2e: second start ended after $took ms (aim: under 300 ms)"

# ---- simulation control ----
if "$velkor" --sim plug V650 2>/dev/null; then fail "--sim for a model not simulated was taken"; fi
"$velkor" --sim key Q420 3 || fail "--sim key refused"
"$velkor" --sim unplug Q420 || fail "--sim unplug refused"
wait_for 'shown V323' 3000 || fail "unplugging the shown device did not move to the next model"
"$velkor" --sim unplug V323 || fail "--sim unplug refused"
wait_for '! shown Velkor' 3000 || fail "unplugging the last device did not hide the window"
"$velkor"
sleep 0.3
[ -z "$(shown Velkor)" ] || fail "the window showed with no device"
running || fail "the program ended with the last device"

# ---- Destroy ----
"$velkor" Destroy || fail "Destroy failed"
wait_for '! running' 1000 || fail "Destroy did not end the program"

# ---- Hide: hidden until the tray's Config ----
if [ "$tray" = yes ] && ! kill -0 "$trayer_pid" 2>/dev/null; then start_tray; fi
start --simulate Q420 --config-dir "$config" Hide
wait_for '[ -S "$XDG_RUNTIME_DIR/velkor/instance.sock" ]' 5000 || fail "no socket"
sleep 1
[ -z "$(shown Q420)" ] || fail "Hide: the window opened on the first device"
if [ "$tray" = yes ]; then
  wait_for tray_config 8000 ||
    fail "the tray icon's double click did not show the window (icon at: $(tray_icon_xy || echo none on the screen))"
fi

# ---- Destroy DestroyDelete: the settings go, nothing else ----
echo mine >"$config/notes.txt"
"$velkor" DestroyDelete # without Destroy: a second start like any other
running || fail "DestroyDelete without Destroy ended the program"
[ -f "$config/Default1.Q420" ] || fail "DestroyDelete without Destroy deleted settings"
"$velkor" Destroy DestroyDelete || fail "Destroy DestroyDelete failed"
wait_for '! running' 1000 || fail "Destroy DestroyDelete did not end the program"
[ ! -e "$config/Default1.Q420" ] || fail "the profiles are still there"
[ "$(ls "$config")" = notes.txt ] || fail "left in $config: $(ls "$config")"

# ---- Destroy with nothing running ----
t0=$(now_ms)
"$velkor" Destroy || fail "Destroy with nothing running failed"
[ $(($(now_ms) - t0)) -lt 3000 ] || fail "Destroy with nothing running waited"

echo "tray-e2e: passed (tray: $tray; screenshot: $shot)"
