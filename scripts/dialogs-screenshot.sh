#!/usr/bin/env bash
# Screenshots of the tray program's dialogs over the main window: starts
# the built program over a simulated Q420 and V323 under a private Xvfb
# display with a window manager, opens each dialog by clicking its element,
# saves the whole screen, closes the dialog (Escape, else its close
# element) and finally ends the program with "velkor Destroy".
#
#   scripts/dialogs-screenshot.sh [OUTPUT_DIR]
#     writes OUTPUT_DIR/dialog-light-sync.png, dialog-profile-manager.png,
#     dialog-launch.png and dialog-calibration.png; default OUTPUT_DIR: the
#     build folder
#
# BUILD_DIR selects the build folder (default build/ci). Element positions
# come from the generated skin files in the build's skins folder.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/skin-elements.sh
. "$root/scripts/lib/skin-elements.sh"
prepare_script 1 "Xvfb openbox xdotool import compare" velkor skins
out=${1:-$build}

# Whether the dialog of the screenshot is gone. A closed skinned dialog's
# window may stay mapped (without a face) for the window manager, so what
# counts is the screen: most of it must differ from the screenshot.
closed() {
  local pixels
  import -window root "$work/now.png"
  pixels=$(compare -metric AE "$1" "$work/now.png" null: 2>&1 || true)
  [ "${pixels%%.*}" -gt 20000 ] 2>/dev/null
}

# Saves the screen with the dialog open, then closes it: Escape first, its
# close element when Escape left it open.
shoot_and_close() {
  local dialog=$1 shot=$2 file=$3 close=$4
  sleep 1
  import -window root "$out/$shot"
  echo "$out/$shot"
  xdotool key Escape
  sleep 0.5
  if ! closed "$out/$shot"; then
    echo "$shot: Escape left the dialog open; closing it by \"$close\"" >&2
    click_element "$dialog" "$file" "$close"
    sleep 0.5
  fi
  closed "$out/$shot" || fail "$shot: the dialog did not close ($(xdotool getwindowgeometry "$dialog" | tr "\n" " "))"
}

# shellcheck source=scripts/lib/x-session.sh
. "$root/scripts/lib/x-session.sh"
x_session_prepare 97
X_WM=openbox x_session_start_display

mkdir -p "$out"
start_program Q420,V323 "Q420|V323"

# The two dialogs of the main window, over the first device.
dialog=$(open_dialog click_element "$main" skin_main.ini "Light Sync") || fail "no light sync dialog"
shoot_and_close "$dialog" dialog-light-sync.png skin_synchronize.ini Cancel
dialog=$(open_dialog click_element "$main" skin_main.ini "Profile Management") ||
  fail "no profile manager"
shoot_and_close "$dialog" dialog-profile-manager.png skin_profile_manager.ini Cancel

# The mouse: its assignment page ("Page3") and performance page ("Page1").
name=$(xdotool getwindowname "$main")
case $name in
  *V323*) ;;
  *) click_element "$main" skin_main.ini "Next Device Page" ;;
esac
sleep 1
case $(xdotool getwindowname "$main") in
  *V323*) ;;
  *) fail "the V323 could not be selected" ;;
esac
# The pages lie at the top-left of "Page Pos".
page_pos=$(element_at skin_main.ini "Page Pos" corner)
eval "$(xdotool getwindowgeometry --shell "$main")"
page_left=$((X + ${page_pos% *}))
page_top=$((Y + ${page_pos#* }))
click_element "$main" skin_main.ini Page3
sleep 1
# Btn1 is the only left click, which keeps its function: Btn2 opens the menu.
mid=$(element_at V323/skin_assignment.ini Btn2)
xdotool mousemove $((page_left + ${mid% *})) $((page_top + ${mid#* })) click 1
sleep 1
# The assignment menu: "Launch Program" is its second item.
dialog=$(open_dialog xdotool key Down Down Return) || fail "no launch dialog"
shoot_and_close "$dialog" dialog-launch.png skin_lanuch_program.ini Cancel

click_element "$main" skin_main.ini Page1
sleep 1
mid=$(element_at V323/skin_performance.ini "Surface Calibration")
dialog=$(open_dialog xdotool mousemove $((page_left + ${mid% *})) $((page_top + ${mid#* })) \
  click 1 mousemove 1 1) || fail "no calibration window"
shoot_and_close "$dialog" dialog-calibration.png V323/skin_calibration.ini Exit

stop_program
