#!/usr/bin/env bash
# Installs what is missing, builds everything twice (optimised, then with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs the whole test suite on both builds, checks that the README's
# run command shows the app with its pictures, then gives each fuzz target a short run from its
# seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

for preset in default asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
  if [[ "$preset" == default ]]; then
    echo "== the README's run command"
    scripts/check-run-app.sh
  fi
done

scripts/fuzz.sh
