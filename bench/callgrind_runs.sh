#!/usr/bin/env bash
# Instruction counts of whole runs of darv in a terminal of 80 x 25 (a private
# tmux server), counted by callgrind, each printed beside its goal:
#   start to the first screen and quit;
#   start, File Load of a 500 x 18 database of about 118 kB, File Save, quit
#   (the saved file must be the loaded one byte for byte);
#   the same Load in a directory of 5,000 other files, against one of 5;
#   darvcsv export and import of the same 500 x 18 database.
# Usage: bench/callgrind_runs.sh [BUILD_DIR]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
work=$(mktemp -d)
socket="darv-callgrind-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

wait_for() {
  local text=$1 i
  for ((i = 0; i < 1200; i++)); do
    tm capture-pane -t t -p 2>/dev/null | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  echo "timed out waiting for: $text" >&2
  tm capture-pane -t t -p >&2
  return 1
}

# The database: 500 records of 18 text fields, every cell 9 characters.
make_database() {
  awk 'BEGIN {
    printf "500\r\n18\r\n"
    for (f = 1; f <= 18; f++) printf "\"FIELD%d\"\r\n", f
    for (r = 1; r <= 500; r++) for (f = 1; f <= 18; f++) printf "\"R%03dF%02dxyz\"\r\n", r, f
  }' >"$1"
}

# run DIR OUT KEYS...: darv under callgrind in DIR; each key group is typed
# once the text before it shows. Prints the instructions counted.
run() {
  local dir=$1 out=$2
  shift 2
  tm new-session -d -s t -x 80 -y 25 -c "$dir" \
    "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color valgrind --tool=callgrind --callgrind-out-file=$out $build/darv 2>/dev/null; echo '[exit]'; sleep 600"
  tm set-option -t t status off >/dev/null
  while [ $# -gt 0 ]; do
    wait_for "$1"
    if [ "$2" = Enter ]; then tm send-keys -t t Enter; else tm send-keys -t t -l "$2"; fi
    shift 2
  done
  wait_for "[exit]"
  # The server goes before the next run starts one.
  tm kill-server 2>/dev/null || true
  while tm list-sessions >/dev/null 2>&1; do sleep 0.05; done
  awk '/^summary:/ { print $2 }' "$out"
}

report() { printf '%-44s %12s instructions   goal at most %s\n' "$1" "$2" "$3"; }

menu="File  Edit  View  Search  Re-Sort  Print  About  Quit"
files="Load  Create  Save  Delete  Merge  Quit"

mkdir "$work/quit"
report "start to the first screen, quit" "$(run "$work/quit" "$work/quit.out" "I N S T R U C T I O N S" Q)" "1,200,000"

load_save() {
  run "$1" "$2" "I N S T R U C T I O N S" F "$files" L "Filename:" big "Filename:" Enter \
    "$menu" F "$files" S "Filename:" copy "Filename:" Enter "$menu" Q
}
mkdir "$work/five"
make_database "$work/five/BIG.DAR"
for i in 1 2 3 4; do : >"$work/five/other$i.txt"; done
report "start, Load 118 kB, Save, quit" "$(load_save "$work/five" "$work/five.out")" "5,000,000"
cmp -s "$work/five/BIG.DAR" "$work/five/COPY.DAR" && echo "saved file identical to the loaded one" \
  || echo "SAVED FILE DIFFERS"

# Lookup: the file named in lower case, found without regard to case, beside
# 4 or 4,999 other files.
lookup() {
  run "$1" "$2" "I N S T R U C T I O N S" F "$files" L "Filename:" big "Filename:" Enter "$menu" Q
}
mkdir "$work/many"
cp "$work/five/BIG.DAR" "$work/many/"
(cd "$work/many" && for i in $(seq 1 4999); do : >"other$i.txt"; done)
small=$(lookup "$work/five" "$work/small.out")
large=$(lookup "$work/many" "$work/large.out")
report "Load beside 4 other files" "$small" "-"
report "Load beside 4,999 other files" "$large" "-"
awk -v s="$small" -v l="$large" 'BEGIN { printf "%-44s %12.2f times                goal at most 1.50\n", "5,000 files against 5", l / s }'

# darvcsv needs no terminal: the same 500 x 18 database out to CSV and back,
# which must give the database byte for byte.
csv_run() {
  local out=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1
  awk '/^summary:/ { print $2 }' "$out"
}
if [ -x "$build/darvcsv" ]; then
  mkdir "$work/csv"
  cp "$work/five/BIG.DAR" "$work/csv/"
  cd "$work/csv"
  report "darvcsv export of 500 x 18" "$(csv_run "$work/export.out" "$build/darvcsv" export BIG BIG.csv)" "5,000,000"
  report "darvcsv import of 500 x 18" "$(csv_run "$work/import.out" "$build/darvcsv" import BIG.csv COPY)" "5,000,000"
  cmp -s BIG.DAR COPY.DAR && echo "imported file identical to the exported one" || echo "IMPORTED FILE DIFFERS"
  cd - >/dev/null
fi
