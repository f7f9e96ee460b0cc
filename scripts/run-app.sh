#!/usr/bin/env bash
# Installs what is missing, builds Tintaro, starts the sample catalogue server on this machine
# with a throwaway certificate, and opens the app against it. Closing the window stops both.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target dabwell tintaro-catalog

work=$(mktemp -d)
catalog_pid=""
cleanup() {
  [[ -n "$catalog_pid" ]] && kill "$catalog_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

scripts/make-dev-cert.sh "$work"
build/default/bin/tintaro-catalog --port 0 --cert "$work/cert.pem" --key "$work/key.pem" --data "$work/pictures" \
  > "$work/catalog.out" 2> "$work/catalog.log" &
catalog_pid=$!

# The server says where it listens in its first line.
until [[ -s "$work/catalog.out" ]]; do
  if ! kill -0 "$catalog_pid" 2>/dev/null; then
    cat "$work/catalog.log" >&2
    echo "The sample catalogue server did not start." >&2
    exit 1
  fi
  sleep 0.1
done
first_line=$(head -n 1 "$work/catalog.out")
address=${first_line##*https://}
echo "Sample catalogue at https://$address (log: $work/catalog.log)"

build/default/bin/dabwell --server "$address" --ca-certificates "$work/cert.pem" "$@"
