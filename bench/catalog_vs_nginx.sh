#!/usr/bin/env bash
# Requests per second and 99th-percentile latency of tintaro-catalog against nginx serving the
# same answers as static files, both over TLS on loopback with the same certificate and the same
# load tool (wrk), at 1 and 100 connections, with each side writing its request log to a file.
# Three catalogues: the generated sample, and a folder of 200 drawings in books imported into a
# SQLite file and into a PostgreSQL database (a private cluster started here). Then, on a SQLite
# catalogue of 100,000 pictures, the cost of answering a search against a list page, neither kept
# by the answer cache, and the speed of importing both folders into both stores. Builds nothing:
# give the built program.
#
# usage: bench/catalog_vs_nginx.sh [--quick] [--cpus LIST] [TINTARO_CATALOG [CERT KEY]] [SECONDS]
#   defaults: build/default/bin/tintaro-catalog, the test certificate of build/default, 5 seconds
#   --quick: 2 seconds, and PostgreSQL's import of tiny pictures timed on 10,000 of them
#   --cpus LIST: everything (servers, imports, PostgreSQL, the load tool) runs on those
#   processors only, as taskset takes them: "0,1" measures a two-core machine on a larger one
#   Takes about half an hour on 2 cores (--quick: about 15 minutes), most of it importing the
#   100,000 pictures.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
quick=false
pin=()
arguments=()
while [[ $# -gt 0 ]]; do
    case $1 in
        --quick) quick=true ;;
        --cpus) pin=(taskset -c "$2"); shift ;;
        *) arguments+=("$1") ;;
    esac
    shift
done
program=${arguments[0]:-$root/build/default/bin/tintaro-catalog}
cert=${arguments[1]:-$root/build/default/tests/tls/cert.pem}
key=${arguments[2]:-$root/build/default/tests/tls/key.pem}
seconds=${arguments[3]:-$($quick && echo 2 || echo 5)}
tiny_pictures=100000
postgres_tiny_pictures=$($quick && echo 10000 || echo "$tiny_pictures")
"$root/scripts/install-deps.sh" bench
[[ -x $program ]] || { echo "no program at $program: build tintaro-catalog first" >&2; exit 2; }
pg_bin=$(find /usr/lib/postgresql -mindepth 2 -maxdepth 2 -name bin 2>/dev/null | sort -V | tail -n 1)
[[ -x $pg_bin/initdb ]] || { echo "no PostgreSQL server under /usr/lib/postgresql" >&2; exit 2; }

# Holds the folders, the catalogues (several GB with 100,000 pictures) and the logs. The servers'
# users (nobody, for nginx's workers and PostgreSQL) must reach into it.
work=$(mktemp -d /tmp/catalog-vs-nginx.XXXXXX)
chmod 755 "$work"
catalog_pid='' nginx_pid='' pg_started=false
as_server_user() {
    if [[ $(id -u) -eq 0 ]]; then (cd "$work/pg" && "${pin[@]}" runuser -u nobody -- "$@"); else (cd "$work/pg" && "${pin[@]}" "$@"); fi
}
cleanup() {
    [[ -n $catalog_pid ]] && kill "$catalog_pid" 2>/dev/null && wait "$catalog_pid" 2>/dev/null
    [[ -n $nginx_pid ]] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
    $pg_started && as_server_user "$pg_bin/pg_ctl" --pgdata="$work/pg/data" --mode=immediate --wait stop >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

# The folders to import, and the request targets that defeat the answer cache. One PNG stands for
# every tiny picture (hard links): the 100,000 differ by name only, which is all a search reads.
echo "making the folders: 200 drawings, $tiny_pictures tiny pictures"
python3 - "$work" "$tiny_pictures" <<'PY'
import concurrent.futures, json, math, os, random, shutil, subprocess, sys

work, tiny_count = sys.argv[1], int(sys.argv[2])
words = sorted(set("""
red blue green yellow orange purple pink brown black white grey golden silver happy sleepy funny
little big tiny giant brave shy jolly busy lazy quiet noisy fluffy spotty stripy curly fuzzy shiny
sparkly magic royal wild gentle clever proud kind friendly grumpy hungry thirsty sunny rainy snowy
windy stormy cloudy frosty autumn spring summer winter morning evening midnight ancient modern
wooden paper crystal velvet cosy tall short round square bright dark lucky merry smiling dancing
flying swimming running jumping singing dreaming hidden secret lost found sweet sour spicy fresh
frozen warm cool cheerful playful sneaky wobbly bouncy tidy messy
cat dog fox wolf bear lion tiger zebra giraffe elephant hippo rhino monkey gorilla panda koala
kangaroo rabbit bunny squirrel hedgehog mouse rat hamster beaver otter badger deer moose reindeer
camel llama alpaca horse pony donkey cow bull calf pig piglet sheep lamb goat chicken hen rooster
chick duck duckling goose swan turkey owl eagle hawk falcon parrot penguin flamingo peacock pelican
robin sparrow crow raven pigeon seagull stork heron toucan hummingbird frog toad turtle tortoise
lizard snake crocodile alligator dinosaur dragon unicorn whale dolphin shark octopus squid crab
lobster shrimp jellyfish starfish seahorse seal walrus fish goldfish salmon butterfly bee ladybird
ant spider snail caterpillar dragonfly beetle worm bat leopard cheetah panther jaguar lynx mole
skunk raccoon sloth meerkat lemur bison buffalo yak puppy kitten foal
car bus truck tractor train tram bicycle scooter motorbike rocket plane helicopter boat ship
sailboat submarine balloon kite castle palace tower house cottage cabin tent igloo barn farm
windmill lighthouse bridge road garden park forest jungle desert island beach ocean river lake
pond mountain volcano valley cave meadow field village city street market school library museum
zoo circus carnival playground swing slide sandcastle treasure map compass anchor pirate knight
princess prince king queen wizard witch fairy elf robot astronaut alien planet moon sun star
comet galaxy rainbow cloud snowman snowflake raindrop umbrella lantern candle lamp clock watch
bell drum guitar piano violin trumpet flute harp book pencil crayon brush paint easel basket
bucket spade shovel hammer ladder wheel kettle teapot cup mug plate spoon fork bowl jar bottle
cake cupcake cookie biscuit candy lollipop icecream donut pie pizza sandwich bread cheese apple
banana cherry grape lemon melon peach pear plum strawberry raspberry blueberry pineapple coconut
carrot potato tomato pumpkin pepper onion corn pea bean mushroom flower rose tulip daisy
sunflower lily lotus orchid poppy violet tree oak pine palm maple willow bamboo cactus leaf acorn
seed vine fern moss grass hat cap crown scarf glove mitten sock boot shoe dress shirt coat jacket
skirt ribbon bow button necklace bracelet mask costume shield sword arrow ball doll teddy puzzle
blocks yoyo marble whistle gift present party cracker firework sled ski skate surfboard hammock
campfire picnic quilt pillow blanket bed chair table sofa window door chimney roof fence gate
mailbox letter envelope stamp postcard camera telescope microscope magnet feather shell pebble
diamond pearl coin key lock chest mirror comb vase pot fountain statue pyramid temple pagoda fan
kimono noodle dumpling rice tea coffee juice milk honey jam butter egg nest hive web
""".split()))
rng = random.Random(2024)
def name_words():
    return rng.sample(words, 2)

def write_json(path, value):
    with open(path, "w", encoding="utf-8") as file:
        json.dump(value, file, ensure_ascii=False)

# Drawings at the line art's size: strokes of a few shapes, as a publisher's scanned line art.
def drawing_command(path):
    shapes = []
    for _ in range(rng.randint(4, 9)):
        x, y = rng.randint(100, 980), rng.randint(100, 1250)
        a, b = rng.randint(40, 300), rng.randint(40, 300)
        kind = rng.choice(["circle", "ellipse", "rectangle", "roundrectangle", "polyline", "bezier"])
        if kind == "circle":
            shapes.append(f"circle {x},{y} {x + a},{y}")
        elif kind == "ellipse":
            shapes.append(f"ellipse {x},{y} {a},{b} 0,360")
        elif kind == "rectangle":
            shapes.append(f"rectangle {x - a // 2},{y - b // 2} {x + a // 2},{y + b // 2}")
        elif kind == "roundrectangle":
            shapes.append(f"roundrectangle {x - a // 2},{y - b // 2} {x + a // 2},{y + b // 2} 30,30")
        else:
            points = " ".join(f"{rng.randint(60, 1020)},{rng.randint(60, 1290)}" for _ in range(rng.randint(3, 6)))
            shapes.append(f"{kind} {points}")
    command = ["convert", "-size", "1080x1350", "xc:white", "-fill", "none", "-stroke", "black",
               "-strokewidth", str(rng.randint(4, 8))]
    for shape in shapes:
        command += ["-draw", shape]
    return command + ["-type", "Grayscale", "-depth", "8", path]

drawings = os.path.join(work, "drawings")
books = {  # folder: (English, Vietnamese, pictures)
    "animals": ("Animals", "Động vật", 0),
    "animals/farm": ("On the farm", "Ở nông trại", 40),
    "animals/wild": ("Wild animals", "Động vật hoang dã", 40),
    "sea": ("Under the sea", "Dưới biển", 40),
    "vehicles": ("Things that go", "Xe cộ", 40),
    "": (None, None, 40),  # pictures outside every book
}
commands = []
number = 0
for folder, (english, vietnamese, count) in books.items():
    path = os.path.join(drawings, folder)
    os.makedirs(path, exist_ok=True)
    files = []
    for _ in range(count):
        number += 1
        first, second = name_words()
        base = f"{first}_{second}-{number}"
        files.append(base + ".png")
        commands.append(drawing_command(os.path.join(path, base + ".png")))
        if number % 4 == 0:  # a sidecar names every fourth picture
            write_json(os.path.join(path, base + ".json"),
                       {"name": {"en": f"The {first} {second}", "vi": f"Tranh tô màu số {number}"}})
    if english:
        book = {"name": {"en": english, "vi": vietnamese}}
        if folder == "sea":
            book["cover"] = files[-1]
        write_json(os.path.join(path, "book.json"), book)
with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
    list(pool.map(lambda command: subprocess.run(command, check=True), commands))

tiny = os.path.join(work, "tiny")
os.makedirs(tiny)
tiny_png = os.path.join(work, "tiny.png")
subprocess.run(["convert", "-size", "64x80", "xc:white", "-fill", "none", "-stroke", "black", "-strokewidth", "2",
                "-draw", "circle 32,40 32,16", "-draw", "line 6,6 58,74", "-type", "Grayscale", "-depth", "8",
                tiny_png], check=True)
names = []
for index in range(1, tiny_count + 1):
    # A file takes some tens of thousands of links at most: a copy of the same bytes every 50,000.
    if index % 50000 == 0:
        source = f"{tiny_png}.{index}"
        shutil.copyfile(tiny_png, source)
        tiny_png = source
    pair = name_words()
    names.append(pair)
    os.link(tiny_png, os.path.join(tiny, f"{pair[0]}_{pair[1]}_{index}.png"))

# Search texts as people type them: every word, and every beginning of three letters or more of
# one, each with every page of pictures it finds (a picture is found when one of its words begins
# with the text).
page_size = 24
found = {}
for pair in names:
    prefixes = {word[:length] for word in pair for length in range(3, len(word) + 1)}
    for prefix in prefixes:
        found[prefix] = found.get(prefix, 0) + 1
search = [(text, page) for text, count in found.items() for page in range(1, math.ceil(count / page_size) + 1)]
# Each page of the newest and of the popular list, in both languages: one list's pages alone fit in
# the answer cache. The popular list is the newest one reordered, as costly to answer.
pages = math.ceil(tiny_count / page_size)
lists = [f"{language}/api/v1/coloring_images{kind}?page={page}"
         for language in ("", "/vi") for kind in ("", "/popular") for page in range(1, pages + 1)]
# Shuffled, so that any stretch of a run asks for a fair mix.
rng.shuffle(search)
rng.shuffle(lists)
with open(os.path.join(work, "search.targets"), "w") as file:
    file.writelines(f"/api/v1/coloring_images/search?q={text}&page={page}\n" for text, page in search)
with open(os.path.join(work, "list.targets"), "w") as file:
    file.writelines(target + "\n" for target in lists)
mean_found = sum(found[text] for text, _ in search) / len(search)
with open(os.path.join(work, "targets.txt"), "w") as file:
    print(f"search targets: {len(search)} ({len(found)} texts from {len(words)} words, "
          f"{mean_found:.0f} pictures found per target on average)", file=file)
    print(f"list targets: {len(lists)} ({pages} pages of each list)", file=file)
PY
cat "$work/targets.txt"
tiny_postgres=$work/tiny
if (( postgres_tiny_pictures < tiny_pictures )); then
    tiny_postgres=$work/tiny-postgres
    mkdir "$tiny_postgres"
    # Listed whole first: head leaving the pipe early would stop sort with SIGPIPE.
    find "$work/tiny" -name '*.png' | sort >"$work/tiny.list"
    head -n "$postgres_tiny_pictures" "$work/tiny.list" | xargs ln -t "$tiny_postgres"
fi

# A private PostgreSQL cluster, reached through a Unix socket in its folder only, run as nobody
# when this is root (PostgreSQL refuses root). Durable as a real server is: each commit is synced.
for variable in $(compgen -e | grep '^PG' || true); do unset "$variable"; done
export LC_ALL=C
mkdir -p "$work/pg/socket"
[[ $(id -u) -eq 0 ]] && chown -R nobody "$work/pg"
pg_port=$(( 40000 + $$ % 20000 ))
as_server_user "$pg_bin/initdb" --pgdata="$work/pg/data" --auth=trust --username=tintaro --encoding=UTF8 --locale=C \
    >"$work/pg/initdb.log" 2>&1 || { cat "$work/pg/initdb.log" >&2; exit 1; }
as_server_user "$pg_bin/pg_ctl" --pgdata="$work/pg/data" --log="$work/pg/server.log" --wait --timeout=60 \
    --options="-k '$work/pg/socket' -p $pg_port -c listen_addresses=''" start >/dev/null \
    || { cat "$work/pg/server.log" >&2; exit 1; }
pg_started=true
socket=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1], safe=""))' "$work/pg/socket")
for database in drawings tiny; do
    "$pg_bin/createdb" --host="$work/pg/socket" --port="$pg_port" --username=tintaro "$database"
done
postgres_address() { echo "postgresql://tintaro@/$1?host=$socket&port=$pg_port"; }

# Times an import: pictures, seconds, pictures per second, and the processor time it took per
# picture, which other work on a shared machine disturbs less than the seconds.
imports=()
import_folder() { # label folder catalogue
    local count real user system
    count=$(find "$2" -name '*.png' | wc -l)
    read -r real user system < <({ TIMEFORMAT='%R %U %S'; time "${pin[@]}" "$program" import --catalog "$3" "$2" >"$work/import.out" 2>&1; } 2>&1)
    grep -q "^$count added, 0 changed, 0 unchanged, 0 skipped" "$work/import.out" \
        || { echo "the import of $2 did not add every picture:" >&2; cat "$work/import.out" >&2; exit 1; }
    imports+=("$(awk -v l="$1" -v n="$count" -v r="$real" -v u="$user" -v s="$system" 'BEGIN {
        printf "%-28s %9d %9.1f %12.1f %14.1f", l, n, r, n / r, (u + s) * 1000 / n }')")
    echo "imported: ${imports[-1]}"
}

# The load comes from one address, as through a proxy, so that address gets every place.
per_address=()
"$program" --help | grep -q -- --max-connections-per-address && per_address=(--max-connections-per-address 512)
# Our server on a catalogue (none: the generated sample), writing its request log to a file.
start_ours() { # name [catalogue]
    local name=$1 from=()
    [[ $# -gt 1 ]] && from=(--catalog "$2")
    "${pin[@]}" "$program" --cert "$cert" --key "$key" --port 0 "${per_address[@]}" "${from[@]}" \
        >"$work/$name-catalog.out" 2>"$work/$name-catalog.log" &
    catalog_pid=$!
    # A large catalogue is read whole before the server listens.
    for _ in $(seq 1200); do
        grep -q serving "$work/$name-catalog.out" 2>/dev/null && break
        kill -0 "$catalog_pid" 2>/dev/null || break
        sleep 0.1
    done
    catalog=$(sed -n 's/^tintaro-catalog serving //p' "$work/$name-catalog.out")
    [[ -n $catalog ]] || { echo "tintaro-catalog did not start on $name:" >&2; cat "$work/$name-catalog.log" >&2; exit 1; }
}
stop_ours() {
    kill "$catalog_pid" && wait "$catalog_pid" || true
    catalog_pid=''
}
# A server that stopped under load is a finding, not a number: its exit status (above 128: the
# signal that ended it, plus 128) and the end of its log.
check_ours() { # name
    kill -0 "$catalog_pid" 2>/dev/null && return
    local status=0
    wait "$catalog_pid" || status=$?
    catalog_pid=''
    echo "tintaro-catalog stopped while serving $1 (exit status $status); the end of its log:" >&2
    tail -n 20 "$work/$1-catalog.log" >&2
    exit 1
}

# As many nginx workers as processors it may run on, as many as our server has threads ("auto"
# counts the machine's, however few it is given).
workers=$("${pin[@]}" nproc)

# nginx serving the bytes fetched from our server as static files, its access log in a file.
# Its workers run as nobody, so everything is readable. nginx finds a file by the path alone,
# whatever the query.
start_nginx() { # name path...
    local name=$1 path file
    shift
    for path in "$@"; do
        file=${path%%\?*}
        mkdir -p "$work/$name/www$(dirname "$file")"
        curl -sfk "$catalog$path" -o "$work/$name/www$file"
    done
    chmod -R a+rX "$work/$name"
    nginx_port=$(free_port)
    cat >"$work/$name/nginx.conf" <<CONF
worker_processes $workers;
pid $work/$name/nginx.pid;
error_log $work/$name/nginx-error.log;
daemon off;
events { worker_connections 1024; }
http {
    access_log $work/$name-nginx-access.log;
    types { image/png png; }
    default_type application/json;
    sendfile on;
    keepalive_requests 100000;
    server {
        listen 127.0.0.1:$nginx_port ssl;
        ssl_certificate $cert;
        ssl_certificate_key $key;
        ssl_protocols TLSv1.2 TLSv1.3;
        root $work/$name/www;
    }
}
CONF
    "${pin[@]}" nginx -c "$work/$name/nginx.conf" -p "$work/$name" &
    nginx_pid=$!
    for _ in $(seq 100); do curl -sfk "https://127.0.0.1:$nginx_port$1" -o /dev/null && break; sleep 0.1; done
    for path in "$@"; do
        cmp -s <(curl -sfk "https://127.0.0.1:$nginx_port$path") <(curl -sfk "$catalog$path") \
            || { echo "nginx does not serve the copy of $path" >&2; exit 1; }
    done
}
stop_nginx() {
    kill "$nginx_pid" && wait "$nginx_pid" || true
    nginx_pid=''
}

# "Requests/sec" and the 99% latency in milliseconds of one wrk run; with a script and its
# arguments, the script picks the targets.
measure() { # url connections [script arguments...]
    local url=$1 threads=$(( $2 < 2 ? 1 : 2 )) connections=$2 output
    shift 2
    local script=()
    [[ $# -gt 0 ]] && script=(-s "$1" "$url" -- "${@:2}" "$threads") || script=("$url")
    output=$("${pin[@]}" wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency "${script[@]}")
    grep -q 'Non-2xx' <<<"$output" && echo "warning: answers other than 2xx/3xx from $url: $(grep 'Non-2xx' <<<"$output")" >&2
    grep -q 'Socket errors' <<<"$output" && echo "warning: $url: $(grep 'Socket errors' <<<"$output")" >&2
    awk '
        /Requests\/sec:/ { rps = $2 }
        $1 == "99%" { v = $2; unit = v; gsub(/[0-9.]/, "", unit); sub(/[a-z]+$/, "", v);
                      p99 = (unit == "us") ? v / 1000 : (unit == "s") ? v * 1000 : v }
        END { printf "%.0f %.2f\n", rps, p99 }' <<<"$output"
}

# Rows of ours against nginx: "catalogue answer connections ours_rps nginx_rps ours_p99 nginx_p99".
rows=()
compare() { # catalogue list-path picture-path
    local name=$1 answer path connections ours_rps ours_p99 nginx_rps nginx_p99
    start_nginx "$name" "$2" "$3"
    for answer in list picture; do
        [[ $answer == list ]] && path=$2 || path=$3
        for connections in 1 100; do
            echo "measuring $name $answer at $connections connections"
            read -r ours_rps ours_p99 < <(measure "$catalog$path" "$connections")
            check_ours "$name"
            read -r nginx_rps nginx_p99 < <(measure "https://127.0.0.1:$nginx_port$path" "$connections")
            rows+=("$name $answer $connections $ours_rps $nginx_rps $ours_p99 $nginx_p99")
        done
    done
    stop_nginx
}

# The first page of the newest pictures, as the app asks for it, and one picture's line art: for
# a stored catalogue the first one listed, a drawing, at the address the list gives. Each line
# art sent whole from a stored catalogue counts as an open, and the opens are written to the
# store every 2 seconds, which makes a new edition (and empties the answer cache): that is part
# of what is measured.
list=/api/v1/coloring_images?page=1
first_line_art() {
    curl -sfk "$catalog$list" | python3 -c 'import json, sys, urllib.parse
address = urllib.parse.urlsplit(json.load(sys.stdin)["coloring_images"][0]["coloring_url"])
print(address.path + ("?" + address.query if address.query else ""))'
}

import_folder "sqlite, 200 drawings" "$work/drawings" "$work/drawings.sqlite"
import_folder "postgresql, 200 drawings" "$work/drawings" "$(postgres_address drawings)"

start_ours sample
compare sample "$list" /static/pictures/1001/line-art.png
stop_ours
start_ours sqlite "$work/drawings.sqlite"
compare sqlite "$list" "$(first_line_art)"
stop_ours
start_ours postgresql "$(postgres_address drawings)"
compare postgresql "$list" "$(first_line_art)"
stop_ours

# Search answers against list pages, each request a target not asked for since more than the
# answer cache keeps (16384 answers, 64 MiB): wrk cycles through the targets, each thread over
# its own share.
import_folder "sqlite, $tiny_pictures tiny" "$work/tiny" "$work/tiny.sqlite"
cat >"$work/targets.lua" <<'LUA'
local threads = 0
function setup(thread)
    threads = threads + 1
    thread:set("first", threads)
end
function init(args)
    targets = {}
    for line in io.lines(args[1]) do targets[#targets + 1] = line end
    step = tonumber(args[2])
    nextTarget = first
end
function request()
    local target = targets[nextTarget]
    nextTarget = nextTarget + step
    if nextTarget > #targets then nextTarget = first end
    return wrk.format(nil, target)
end
LUA
uncached=()
start_ours tiny "$work/tiny.sqlite"
for connections in 1 100; do
    for answer in list search; do
        echo "measuring uncached $answer pages at $connections connections"
        read -r rps p99 < <(measure "$catalog/" "$connections" "$work/targets.lua" "$work/$answer.targets")
        check_ours tiny
        uncached+=("$answer $connections $rps $p99")
    done
done
stop_ours
import_folder "postgresql, $postgres_tiny_pictures tiny" "$tiny_postgres" "$(postgres_address tiny)"

echo
echo "import                          pictures   seconds   pictures/s   cpu ms/picture"
printf '%s\n' "${imports[@]}"
echo
printf '%-10s %-9s %5s | %12s %12s | %12s %12s | %8s %8s\n' catalogue answer conns "ours req/s" "nginx req/s" "ours p99 ms" "nginx p99 ms" "req/s" "p99"
for row in "${rows[@]}"; do
    awk -v row="$row" 'BEGIN {
        split(row, f, " ")
        printf "%-10s %-9s %5d | %12.0f %12.0f | %12.2f %12.2f | %8.2f %8.2f\n", f[1], f[2], f[3], f[4], f[5], f[6], f[7],
               (f[5] > 0 ? f[4] / f[5] : 0), (f[7] > 0 ? f[6] / f[7] : 0) }'
done
echo "ratios are ours / nginx: the aim is req/s of 0.9 or more in every row; request logs on both sides"
echo
echo "uncached answers, SQLite catalogue of $tiny_pictures pictures ($(tr '\n' ';' <"$work/targets.txt" | sed 's/;$//; s/;/; /'))"
printf '%-9s %5s | %12s %12s\n' answer conns "req/s" "p99 ms"
declare -A uncached_rps
for row in "${uncached[@]}"; do
    read -r answer connections rps p99 <<<"$row"
    printf '%-9s %5d | %12.0f %12.2f\n' "$answer" "$connections" "$rps" "$p99"
    uncached_rps[$answer$connections]=$rps
done
for connections in 1 100; do
    awk -v c="$connections" -v list="${uncached_rps[list$connections]}" -v search="${uncached_rps[search$connections]}" 'BEGIN {
        printf "search / list cost (list req/s / search req/s) at %d connections: %.2f\n", c, (search > 0 ? list / search : 0) }'
done
