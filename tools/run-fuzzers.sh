#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build briefly; a crash fails the run.
set -euo pipefail
build=${1:?fuzz build directory}
seconds=${2:-20}
status=0
for target in "$build"/fuzz/*_fuzzer; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$(mktemp -d)
  echo "fuzzing $name for $seconds s"
  if ! "$target" -max_total_time="$seconds" -print_final_stats=0 "$corpus" >"$corpus.log" 2>&1; then
    tail -n 40 "$corpus.log"
    status=1
  fi
  rm -rf "$corpus" "$corpus.log"
done
exit $status
