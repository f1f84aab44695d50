#!/usr/bin/env bash
# Records a macro in the function setup window of the running program under
# a private Xvfb display with a window manager: keys typed with xdotool
# while recording become lines with their delays, Alt+Tab goes to the
# recording and not to the window manager, and SAVE writes "macro.nox",
# which velkorctl then lists.
#
#   scripts/macro-record-e2e.sh [OUTPUT_DIR]
#     writes OUTPUT_DIR/macro-recorded.png; default OUTPUT_DIR: the build
#     folder
#
# BUILD_DIR selects the build folder (default build/ci). Exit status 77
# (skipped) when Xvfb, openbox or one of the X tools is missing.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/skin-elements.sh
. "$root/scripts/lib/skin-elements.sh"
prepare_script 77 "Xvfb openbox xdotool import" velkor velkorctl skins
out=${1:-$build}

# shellcheck source=scripts/lib/x-session.sh
. "$root/scripts/lib/x-session.sh"
x_session_prepare 97
X_WM=openbox x_session_start_display

mkdir -p "$out"
start_program V323 "V323"

# The assignment page's second button opens the assignment menu; its first
# item is the macro manager.
click_element "$main" skin_main.ini Page3
page=$(element_at skin_main.ini "Page Pos" corner)
eval "$(xdotool getwindowgeometry --shell "$main")"
at=$(element_at V323/skin_assignment.ini Btn2)
xdotool mousemove $((X + ${page% *} + ${at% *})) $((Y + ${page#* } + ${at#* })) click 1
sleep 1
setup=$(open_dialog xdotool key Down Return) || fail "the macro manager did not open"
sleep 1

click_element "$setup" skin_macro_manager.ini BUTTON_New
click_element "$setup" skin_macro_manager.ini BUTTON_Start_Record
# Off the window's elements; the keys go to the recording.
eval "$(xdotool getwindowgeometry --shell "$setup")"
xdotool mousemove $((X + 8)) $((Y + 300))
active=$(xdotool getactivewindow)
xdotool key --delay 200 a b c
xdotool key alt+Tab
sleep 0.5
[ "$(xdotool getactivewindow)" = "$active" ] || fail "Alt+Tab reached the window manager while recording"
click_element "$setup" skin_macro_manager.ini BUTTON_Start_Record
import -window root "$out/macro-recorded.png"
echo "$out/macro-recorded.png"
click_element "$setup" skin_macro_manager.ini Ok
sleep 1

stop_program
[ -f "$config/macro.nox" ] || fail "no macro.nox was written"
list=$("$build/velkorctl" --config-dir "$config" macro list) || fail "velkorctl macro list failed"
echo "$list"
# "  1  NAME  N actions, ...": the first macro's name.
name=$(echo "$list" | awk 'NF >= 2 { print $2; exit }')
[ -n "$name" ] || fail "velkorctl lists no macro"
shown=$("$build/velkorctl" --config-dir "$config" macro show "$name") || fail "velkorctl macro show failed"
echo "$shown"
# The typed keys (a, b, c: 0x04..0x06) with the time between them, and
# Alt+Tab (0xE2, 0x2B).
for key in 0x04 0x05 0x06 0xE2 0x2B; do
  echo "$shown" | grep -q "press key $key" || fail "the macro lacks the key $key"
done
echo "$shown" | grep -Eq 'delay (9[0-9]|[12][0-9][0-9]) ms' ||
  fail "the macro lacks the delays between the typed keys"
echo "macro-record-e2e: recorded, saved and listed"
