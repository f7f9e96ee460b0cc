#!/usr/bin/env bash
# Requests per second and 99th-percentile latency of tintaro-catalog against nginx serving the
# same answers as static files, both over TLS on loopback with the same certificate and the same
# load tool (wrk), at 1 and 100 connections. Builds nothing: give the built program.
#
# usage: bench/catalog_vs_nginx.sh [TINTARO_CATALOG [CERT KEY]] [SECONDS]
#   defaults: build/default/bin/tintaro-catalog, the test certificate of build/default, 5 seconds
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/default/bin/tintaro-catalog}
cert=${2:-$root/build/default/tests/tls/cert.pem}
key=${3:-$root/build/default/tests/tls/key.pem}
seconds=${4:-5}
"$root/scripts/install-deps.sh" bench
[[ -x $program ]] || { echo "no program at $program: build tintaro-catalog first" >&2; exit 2; }

work=$(mktemp -d /tmp/catalog-vs-nginx.XXXXXX)
catalog_pid='' nginx_pid=''
cleanup() {
    [[ -n $catalog_pid ]] && kill "$catalog_pid" 2>/dev/null && wait "$catalog_pid" 2>/dev/null
    [[ -n $nginx_pid ]] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

# The first page of the newest pictures, as the app asks for it.
list=/api/v1/coloring_images?page=1
picture=/static/pictures/1001/line-art.png

# Our server, its log kept out of the way of the measurement.
# The load comes from one address, as through a proxy, so that address gets every place.
per_address=()
"$program" --help | grep -q -- --max-connections-per-address && per_address=(--max-connections-per-address 512)
"$program" --cert "$cert" --key "$key" --port 0 "${per_address[@]}" >"$work/catalog.out" 2>/dev/null &
catalog_pid=$!
for _ in $(seq 100); do grep -q serving "$work/catalog.out" 2>/dev/null && break; sleep 0.1; done
catalog=$(sed -n 's/^tintaro-catalog serving //p' "$work/catalog.out")
[[ -n $catalog ]] || { echo "tintaro-catalog did not start" >&2; exit 1; }

# The same bytes as static files for nginx. Its workers run as nobody, so everything is readable.
# nginx finds a file by the path alone, whatever the query.
list_file=${list%%\?*}
mkdir -p "$work/www$(dirname "$list_file")" "$work/www$(dirname "$picture")"
curl -sfk "$catalog$list" -o "$work/www$list_file"
curl -sfk "$catalog$picture" -o "$work/www$picture"
chmod -R a+rX "$work"
nginx_port=$(free_port)
cat >"$work/nginx.conf" <<CONF
worker_processes auto;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
daemon off;
events { worker_connections 1024; }
http {
    access_log off;
    types { image/png png; }
    default_type application/json;
    sendfile on;
    keepalive_requests 100000;
    server {
        listen 127.0.0.1:$nginx_port ssl;
        ssl_certificate $cert;
        ssl_certificate_key $key;
        ssl_protocols TLSv1.2 TLSv1.3;
        root $work/www;
    }
}
CONF
nginx -c "$work/nginx.conf" -p "$work" &
nginx_pid=$!
for _ in $(seq 100); do curl -sfk "https://127.0.0.1:$nginx_port$list" -o /dev/null && break; sleep 0.1; done
cmp -s <(curl -sfk "https://127.0.0.1:$nginx_port$picture") "$work/www$picture" || { echo "nginx does not serve the copies" >&2; exit 1; }
cmp -s <(curl -sfk "https://127.0.0.1:$nginx_port$list") <(curl -sfk "$catalog$list") || { echo "nginx does not serve the list" >&2; exit 1; }

# "Requests/sec" and the 99% latency in milliseconds of one wrk run.
measure() { # url connections
    local threads=$(( $2 < 2 ? 1 : 2 ))
    wrk -t"$threads" -c"$2" -d"${seconds}s" --latency "$1" | awk '
        /Requests\/sec:/ { rps = $2 }
        $1 == "99%" { v = $2; unit = v; gsub(/[0-9.]/, "", unit); sub(/[a-z]+$/, "", v);
                      p99 = (unit == "us") ? v / 1000 : (unit == "s") ? v * 1000 : v }
        END { printf "%.0f %.2f\n", rps, p99 }'
}

printf '%-9s %5s | %12s %12s | %12s %12s | %8s %8s\n' answer conns "ours req/s" "nginx req/s" "ours p99 ms" "nginx p99 ms" "req/s" "p99"
for target in list picture; do
    path=${!target}
    for connections in 1 100; do
        read -r ours_rps ours_p99 < <(measure "$catalog$path" "$connections")
        read -r nginx_rps nginx_p99 < <(measure "https://127.0.0.1:$nginx_port$path" "$connections")
        awk -v t="$target" -v c="$connections" -v orps="$ours_rps" -v nrps="$nginx_rps" -v op="$ours_p99" -v np="$nginx_p99" 'BEGIN {
            printf "%-9s %5d | %12.0f %12.0f | %12.2f %12.2f | %8.2f %8.2f\n", t, c, orps, nrps, op, np,
                   (nrps > 0 ? orps / nrps : 0), (np > 0 ? op / np : 0) }'
    done
done
echo "ratios are ours / nginx: req/s above 0.5 and p99 below 2 are within 2x of nginx"
