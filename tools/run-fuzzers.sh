#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build briefly; a crash fails the run. Each
# target starts from its seeds (fuzz/corpus/<target>) and from what its earlier
# runs found (<build>/corpus/<target>, where new inputs go); crash files are
# written to <build>/artifacts/<target>/ and named at the end. The targets work
# in a private temp folder (in memory when it can be) that is removed afterwards.
set -euo pipefail
build=$(cd "${1:?fuzz build directory}" && pwd)
seconds=${2:-20}
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d -p /dev/shm darv-fuzz.XXXXXX 2>/dev/null || mktemp -d -t darv-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
touch "$work/started"
status=0
for target in "$build"/fuzz/*_fuzzer; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$build/corpus/$name
  artifacts=$build/artifacts/$name
  log=$build/artifacts/$name.log
  mkdir -p "$corpus" "$artifacts" "$work/$name"
  inputs=("$corpus")
  [ -d "$source_dir/fuzz/corpus/$name" ] && inputs+=("$source_dir/fuzz/corpus/$name")
  echo "fuzzing $name for $seconds s"
  if ! TMPDIR=$work/$name "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=0 \
      -artifact_prefix="$artifacts/" "${inputs[@]}" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "$name failed; its whole output: $log"
    status=1
  fi
  rm -rf "${work:?}/$name"
done
found=$(find "$build/artifacts" -type f ! -name '*.log' -newer "$work/started" | sort)
if [ -n "$found" ]; then
  echo "fuzz artifacts of this run (rerun one with: <build>/fuzz/<target> <file>):"
  echo "$found"
else
  echo "no fuzz artifacts in this run (they would be in $build/artifacts/<target>/)"
fi
exit $status
