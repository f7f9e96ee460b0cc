#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UBSan; preset "fuzz") and runs each one for
# a while from its seed corpus in fuzz/corpus/<target>/. The corpus is copied to a scratch folder
# first, so what a run discovers never dirties the repository. An input that crashes, hangs, leaks
# or runs out of memory stops the script with an error; it is kept in build/fuzz/findings/.
#   scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 10; e.g. 600 for a longer search)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-10}
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [SECONDS_PER_TARGET]" >&2; exit 2; }

echo "== fuzz build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
bin=$PWD/build/fuzz/bin
findings=$PWD/build/fuzz/findings
mkdir -p "$findings"

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

passed=0
failed=0
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  mkdir -p "$scratch/$target"
  cp "$corpus"* "$scratch/$target/"
  log="$scratch/$target.log"
  echo "== $target: ${seconds} s"
  if (cd "$scratch" && "$bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/$target-" -print_final_stats=1 "$scratch/$target") >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    echo "$target: $runs runs, $rate per second, no finding"
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    tail -n 60 "$log"
    echo "$target: FOUND A FAULT; the input is in $findings/"
  fi
done
echo "fuzz: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
