# Sourced by the scripts that need an X display. start_virtual_display starts
# Xvfb on a free display number, exports DISPLAY and stops the server when the
# calling script exits.

start_virtual_display() {
  local n=90
  while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do
    n=$((n + 1))
  done
  Xvfb ":${n}" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  VELTRANE_XVFB_PID=$!
  trap 'kill "$VELTRANE_XVFB_PID" 2>/dev/null || true' EXIT
  local tries=0
  until [ -e "/tmp/.X11-unix/X${n}" ]; do
    if ! kill -0 "$VELTRANE_XVFB_PID" 2>/dev/null || [ $tries -ge 100 ]; then
      echo "cannot start Xvfb on :${n}" >&2
      return 1
    fi
    sleep 0.1
    tries=$((tries + 1))
  done
  export DISPLAY=":${n}"
}
