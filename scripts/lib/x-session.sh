# Sourced by the scripts that run our programs on a private X display.
#
# x_session_prepare FIRST: takes the first free display number from FIRST
# on, exports DISPLAY, makes a work folder ($work) with a private runtime
# folder, and on exit ends everything in $pids (last started first) and
# removes the work folder.
# x_session_start_display: Xvfb at 1280x800 (X_SCREEN=WxHxD for another size)
# and a window manager: matchbox, or openbox with X_WM=openbox (matchbox
# fights Qt over the focus while a modal dialog is open, and the dialog is
# then never drawn); X_WM_CONFIG=FILE gives openbox that configuration
# file instead of the system's.

x_session_cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}

x_session_prepare() {
  local n=$1
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  export DISPLAY=":$n"
  work=$(mktemp -d)
  export XDG_RUNTIME_DIR=$work/run
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
  pids=()
  trap x_session_cleanup EXIT
}

x_session_start_display() {
  Xvfb "$DISPLAY" -screen 0 "${X_SCREEN:-1280x800x24}" -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
  if [ "${X_WM:-matchbox}" = openbox ]; then
    openbox ${X_WM_CONFIG:+--config-file "$X_WM_CONFIG"} >/dev/null 2>&1 &
  else
    matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
  fi
  pids+=($!)
  sleep 0.5
}
