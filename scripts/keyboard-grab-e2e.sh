#!/usr/bin/env bash
# The keyboard grab of the function setup window under a private Xvfb
# display with openbox, whose configuration binds Ctrl+Alt+Delete to
# touching a marker file:
#  - on the hot-key page, with its key field focused, Ctrl+Alt+Delete goes
#    into the field and not to the window manager; after OK and APPLY,
#    velkorctl shows the button's hot key: Ctrl, Alt and Delete;
#  - once the page is closed, the window manager has the keys again;
#  - the key-repeat page holds them only while its key field has the
#    focus;
#  - a click on another program's window while the page is open hands
#    them back too, and a click on the page takes them again;
#  - closing the macro manager in the middle of a recording releases the
#    keyboard as well.
#
#   scripts/keyboard-grab-e2e.sh [OUTPUT_DIR]
#     writes OUTPUT_DIR/hot-key-grabbed.png (the page with the keys
#     caught); default OUTPUT_DIR: the build folder
#
# BUILD_DIR selects the build folder (default build/ci). Exit status 77
# (skipped) when Xvfb, openbox or one of the X tools is missing.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/skin-elements.sh
. "$root/scripts/lib/skin-elements.sh"
prepare_script 77 "Xvfb openbox xdotool import xmessage" velkor velkorctl skins
out=${1:-$build}

# shellcheck source=scripts/lib/x-session.sh
. "$root/scripts/lib/x-session.sh"
x_session_prepare 97

# The system's openbox configuration with two bindings more: Ctrl+Alt+Delete
# touches the marker, and a right click with Ctrl and Alt held closes the
# window under the pointer, as a taskbar's close would (our windows have no
# frame, and the keys are ours while the keyboard is grabbed).
marker=$work/window-manager-took-ctrl-alt-delete
rc=$work/openbox-rc.xml
sed -e "/<keyboard>/a <keybind key=\"C-A-Delete\"><action name=\"Execute\"><command>touch $marker</command></action></keybind>" \
  -e '/<context name="Frame">/a <mousebind button="C-A-Right" action="Press"><action name="Close"/></mousebind>' \
  /etc/xdg/openbox/rc.xml >"$rc"
# Room right of the main window for another program's window.
X_SCREEN=1600x900x24 X_WM=openbox X_WM_CONFIG=$rc x_session_start_display

mkdir -p "$out"
start_program V323 "V323"

# Ctrl+Alt+Delete; then whether the window manager acted on it (the
# marker appeared within 2 s; it is removed again).
window_manager_took_it() {
  rm -f "$marker"
  xdotool key ctrl+alt+Delete
  for _ in $(seq 20); do
    if [ -e "$marker" ]; then
      rm -f "$marker"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Opens the assignment menu of the V323's second button and picks the item
# reached with N presses of Down; prints the window that opens.
open_setup() {
  local page at X Y WIDTH HEIGHT SCREEN WINDOW
  click_element "$main" skin_main.ini Page3
  page=$(element_at skin_main.ini "Page Pos" corner)
  eval "$(xdotool getwindowgeometry --shell "$main")"
  at=$(element_at V323/skin_assignment.ini Btn2)
  xdotool mousemove $((X + ${page% *} + ${at% *})) $((Y + ${page#* } + ${at#* })) click 1
  sleep 1
  # shellcheck disable=SC2046
  open_dialog xdotool key $(printf 'Down %.0s' $(seq "$1")) Return
}

window_manager_took_it || fail "the window manager's Ctrl+Alt+Delete binding does not work"

# a. The hot-key page ("Combo Key", the 18th item): Ctrl and Alt checked,
# and Ctrl+Alt+Delete typed into the focused key field.
setup=$(open_setup 18) || fail "the hot-key page did not open"
sleep 1
click_element "$setup" skin_shortcut.ini Ctrl
click_element "$setup" skin_shortcut.ini Alt
click_element "$setup" skin_shortcut.ini "Single Key"
! window_manager_took_it || fail "Ctrl+Alt+Delete reached the window manager on the hot-key page"
import -window root "$out/hot-key-grabbed.png"
echo "$out/hot-key-grabbed.png"
click_element "$setup" skin_shortcut.ini Ok
sleep 1

# b. The page is closed: the keys are the window manager's again.
window_manager_took_it || fail "the keyboard stayed grabbed after the hot-key page closed"

click_element "$main" skin_main.ini Apply
sleep 1
shown=$("$build/velkorctl" --config-dir "$config" profile show V323 1) ||
  fail "velkorctl profile show failed"
# Button 2: the hot key Ctrl, Alt and Delete (0x4C).
button=$(echo "$shown" | grep -A1 -E '^ +2 +hot key')
for part in "+ctrl" "+alt" "press key 0x4C"; do
  [[ $button == *"$part"* ]] || {
    echo "$shown" >&2
    fail "button 2 is not the hot key Ctrl+Alt+Delete"
  }
done

# The key-repeat page ("Keyboard keys", the 17th item) holds the keyboard
# while its key field has the focus, and not while the speed field has it.
setup=$(open_setup 17) || fail "the key-repeat page did not open"
sleep 1
! window_manager_took_it || fail "Ctrl+Alt+Delete reached the window manager on the key-repeat page"
click_element "$setup" skin_fire_keyboard.ini speed
window_manager_took_it || fail "the keyboard stayed grabbed with the speed field focused"
click_element "$setup" skin_fire_keyboard.ini btn
! window_manager_took_it || fail "the key field focused again did not take the keyboard"
click_element "$setup" skin_fire_keyboard.ini Cancel
sleep 1
window_manager_took_it || fail "the keyboard stayed grabbed after the key-repeat page closed"

# A click on another program's window lets go of the keyboard; a click on
# the page takes it again.
xmessage -geometry +1420+20 "another program" &
pids+=($!)
other=
for _ in $(seq 50); do
  other=$(xdotool search --onlyvisible --class xmessage 2>/dev/null | head -1 || true)
  [ -n "$other" ] && break
  sleep 0.1
done
[ -n "$other" ] || fail "xmessage did not open"
setup=$(open_setup 18) || fail "the hot-key page did not open again"
sleep 1
! window_manager_took_it || fail "Ctrl+Alt+Delete reached the window manager on the reopened page"
eval "$(xdotool getwindowgeometry --shell "$other")"
xdotool mousemove $((X + 10)) $((Y + 10)) click 1
sleep 1
window_manager_took_it || fail "the keyboard stayed grabbed after a click on another program"
click_element "$setup" skin_shortcut.ini "Single Key"
sleep 0.5
! window_manager_took_it || fail "a click back on the page did not take the keyboard again"
click_element "$setup" skin_shortcut.ini Cancel
sleep 1

# c. The macro manager (the first item), closed while recording.
setup=$(open_setup 1) || fail "the macro manager did not open"
sleep 1
click_element "$setup" skin_macro_manager.ini BUTTON_New
click_element "$setup" skin_macro_manager.ini BUTTON_Start_Record
! window_manager_took_it || fail "Ctrl+Alt+Delete reached the window manager while recording"
# While recording only the stop control is live and Escape is recorded:
# the desktop closes the window.
eval "$(xdotool getwindowgeometry --shell "$setup")"
xdotool mousemove $((X + 8)) $((Y + 300)) keydown ctrl alt click 3 keyup alt ctrl
sleep 1
[ -z "$(comm -12 <(echo "$setup") <(visible_windows))" ] ||
  fail "the macro manager did not close on the desktop's request"
window_manager_took_it || fail "the keyboard stayed grabbed after the macro manager closed mid-recording"

stop_program
echo "keyboard-grab-e2e: the setup window took Ctrl+Alt+Delete and gave it back"
