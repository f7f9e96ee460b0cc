#!/usr/bin/env bash
# Installs what is missing, builds Tintaro, starts the sample catalogue server on this machine
# with a throwaway certificate, and opens the app against it. Closing the window stops both.
# With "--pictures DIR" first, the server serves that folder of pictures instead, imported into a
# catalogue of this run (see "Publishing your own pictures" in the README).
# Every other argument goes to the app.
set -euo pipefail
cd "$(dirname "$0")/.."

pictures=""
if [[ "${1:-}" == --pictures ]]; then
  [[ -d "${2:-}" ]] || { echo "--pictures needs a folder" >&2; exit 2; }
  pictures=$(cd "$2" && pwd)
  shift 2
fi

scripts/install-deps.sh

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target dabwell tintaro-catalog

work=$(mktemp -d)
catalog_pid=""
cleanup() {
  if [[ -n "$catalog_pid" ]]; then
    kill "$catalog_pid" 2>/dev/null || true
    # The server may be writing a picture into the folder: it ends before the folder goes.
    wait "$catalog_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

scripts/make-dev-cert.sh "$work"
catalogue=()
if [[ -n "$pictures" ]]; then
  # Files that cannot be used are named and skipped; the rest is served.
  build/default/bin/tintaro-catalog import --catalog "$work/catalog.db" "$pictures" || true
  catalogue=(--catalog "$work/catalog.db")
fi
build/default/bin/tintaro-catalog --port 0 --cert "$work/cert.pem" --key "$work/key.pem" --data "$work/pictures" \
  "${catalogue[@]}" > "$work/catalog.out" 2> "$work/catalog.log" &
catalog_pid=$!

# The server says where it listens in its first line.
until [[ -s "$work/catalog.out" ]]; do
  if ! kill -0 "$catalog_pid" 2>/dev/null; then
    cat "$work/catalog.log" >&2
    echo "The catalogue server did not start." >&2
    exit 1
  fi
  sleep 0.1
done
first_line=$(head -n 1 "$work/catalog.out")
address=${first_line##*https://}
echo "Catalogue at https://$address (log: $work/catalog.log)"

build/default/bin/dabwell --server "$address" --ca-certificates "$work/cert.pem" "$@"
