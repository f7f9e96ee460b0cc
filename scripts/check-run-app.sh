#!/usr/bin/env bash
# Checks the README's run command: starts scripts/run-app.sh on a virtual X server, waits for the
# main window, takes screenshots until the newest tab shows loaded pictures (or gives up), and stops
# everything it started, also on failure. The last screenshot stays at build/run-app/newest.png.
# Expects build/default to be built (scripts/test.sh does that first).
set -euo pipefail
cd "$(dirname "$0")/.."

window_timeout=${CHECK_RUN_APP_WINDOW_TIMEOUT:-300}
pictures_timeout=${CHECK_RUN_APP_PICTURES_TIMEOUT:-120}
out=build/run-app
shot=$out/newest.png
checker=build/default/bin/newest_tab_shot_check
mkdir -p "$out"
rm -f "$shot"

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  local status=$?
  # run-app.sh leads a process group of its own: the server and the window go with it.
  if [[ -n "$app_pid" ]]; then
    kill -TERM -- "-$app_pid" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 -- "-$app_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL -- "-$app_pid" 2>/dev/null || true
  fi
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  if [[ $status -ne 0 && -f "$work/run-app.log" ]]; then
    echo "--- run-app.sh output" >&2
    tail -n 40 "$work/run-app.log" >&2
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A display of its own: Xvfb picks a free number and writes it to the descriptor given.
Xvfb -displayfd 3 -screen 0 1024x900x24 -nolisten tcp 3> "$work/display" > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
deadline=$((SECONDS + 30))
until grep -q . "$work/display" 2>/dev/null; do
  if ! kill -0 "$xvfb_pid" 2>/dev/null || (( SECONDS >= deadline )); then
    cat "$work/xvfb.log" >&2
    echo "Xvfb did not start." >&2
    exit 1
  fi
  sleep 0.1
done
display=$(head -n 1 "$work/display")
export DISPLAY=":$display"
echo "Virtual display $DISPLAY"

# The app's data, settings and cache in a home of its own, so the check reads and leaves nothing of
# the user's.
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
  setsid scripts/run-app.sh --theme light > "$work/run-app.log" 2>&1 < /dev/null &
app_pid=$!

window=""
deadline=$((SECONDS + window_timeout))
while [[ -z "$window" ]]; do
  kill -0 "$app_pid" 2>/dev/null || { echo "run-app.sh ended before its window showed." >&2; exit 1; }
  (( SECONDS < deadline )) || { echo "No window within ${window_timeout}s." >&2; exit 1; }
  window=$(xdotool search --onlyvisible --name '^Tintaro' 2>/dev/null | head -n 1) || true
  [[ -n "$window" ]] || sleep 0.5
done
echo "Main window $window"

deadline=$((SECONDS + pictures_timeout))
until import -window "$window" "$shot" 2>/dev/null && "$checker" "$shot" > "$work/check.log" 2>&1; do
  kill -0 "$app_pid" 2>/dev/null || { echo "run-app.sh ended before the pictures showed." >&2; exit 1; }
  if (( SECONDS >= deadline )); then
    cat "$work/check.log" >&2
    echo "The newest tab showed no loaded pictures within ${pictures_timeout}s; last screenshot: $shot" >&2
    exit 1
  fi
  sleep 1
done
cat "$work/check.log"

# Closing the window while the catalogue's connections are still open ends the program cleanly:
# the network side closes in order, with nothing said on the way out.
xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+q
deadline=$((SECONDS + 60))
while kill -0 "$app_pid" 2>/dev/null; do
  (( SECONDS < deadline )) || { echo "The program did not end within 60s of Ctrl+Q." >&2; exit 1; }
  sleep 0.2
done
wait "$app_pid" || { echo "The program ended with status $? after Ctrl+Q." >&2; exit 1; }
app_pid=""
if grep -E 'QObject::|QSslSocket|QThread: Destroyed' "$work/run-app.log" >&2; then
  echo "The program complained while it ended (above)." >&2
  exit 1
fi
echo "Ended cleanly on Ctrl+Q"
