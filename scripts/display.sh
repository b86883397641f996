# Sourced by the scripts that need an X display. start_virtual_display starts
# Xvfb on a free display number, exports DISPLAY and stops the server when the
# calling script exits.
#
# The server picks the number itself (-displayfd) and writes it once it takes
# connections: a number chosen here from the lock files could be taken by
# another script starting at the same moment, and both would then share one
# server that the first to finish stops under the other.

start_virtual_display() {
  local numberfile
  numberfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$numberfile" >/dev/null 2>&1 &
  VELTRANE_XVFB_PID=$!
  trap 'kill "$VELTRANE_XVFB_PID" 2>/dev/null || true' EXIT
  local tries=0
  until [ -s "$numberfile" ]; do
    if ! kill -0 "$VELTRANE_XVFB_PID" 2>/dev/null || [ $tries -ge 100 ]; then
      echo "cannot start Xvfb" >&2
      rm -f "$numberfile"
      return 1
    fi
    sleep 0.1
    tries=$((tries + 1))
  done
  export DISPLAY=":$(tr -d '[:space:]' <"$numberfile")"
  rm -f "$numberfile"
}
