#!/usr/bin/env bash
# darv under faults, in a real terminal: a save past the file-size limit,
# SIGTERM with unsaved changes, keys typed while the window is too small, and a
# file far larger than any database.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cp "$DARV_SOURCE/demo/STOCK.DAR" "$E2E_DIR/"
cp "$E2E_DIR/STOCK.DAR" "$E2E_DIR/ORIGINAL"
# Runs darv with its process id in darv.pid and its standard error in err.txt;
# the first argument, when given, is a ulimit -f in blocks.
cat >"$E2E_DIR/run.sh" <<SCRIPT
[ -n "\${1:-}" ] && ulimit -f "\$1"
sh -c 'echo \$\$ >darv.pid; exec "$DARV_BUILD/darv"' 2>err.txt
echo \$? >status.txt
SCRIPT

start_darv() {
  e2e_tmux kill-server 2>/dev/null || true
  rm -f "$E2E_DIR/darv.pid" "$E2E_DIR/status.txt"
  e2e_start 80 25 sh run.sh "$@"
  e2e_wait_for "I N S T R U C T I O N S"
}
enter() {
  [ -n "$1" ] && e2e_type "$1"
  e2e_keys Enter
}
main_menu() { e2e_wait_for "File  Edit  View  Search  Re-Sort  Print  About  Quit"; }
file_command() {
  e2e_type F
  e2e_wait_for "Load  Create  Save  Delete  Merge  Quit"
  e2e_type "$1"
  e2e_wait_for "Filename:"
}
load_stock() {
  file_command L
  enter stock
  main_menu
}
darv_pid() { cat "$E2E_DIR/darv.pid"; }
no_leftovers() { ! find "$E2E_DIR" -maxdepth 1 -name '.*.??????' | grep -q .; }
no_file_menu() { ! e2e_screen | grep -q 'Load  Create'; }
ended_by_sigterm() { e2e_wait_for "exit 0]" && test "$(cat "$E2E_DIR/status.txt")" = 143; }

# --- a save past ulimit -f: refused as a full disk, darv goes on, nothing left behind ---
start_darv 1
load_stock
file_command M
enter stock
main_menu
file_command S
enter big
e2e_check "the save past the file-size limit is told" e2e_wait_for "ERROR #"
e2e_keys Enter
e2e_check "and refused" e2e_wait_for "BIG.DAR could not be written - NOT saved!"
e2e_keys Enter
main_menu
e2e_check "no BIG.DAR" test ! -e "$E2E_DIR/BIG.DAR"
e2e_check "no temporary file left" no_leftovers
e2e_type A
e2e_check "darv goes on after the refused save" e2e_wait_for "Information about the D.A.R.V. System"

# --- SIGTERM with unsaved changes: STOCK.SAV holds them, STOCK.DAR untouched ---
start_darv
load_stock
file_command M
enter stock
main_menu
kill -TERM "$(darv_pid)"
e2e_check "SIGTERM ends darv" ended_by_sigterm
e2e_check "the recovery file is named on standard error" grep -qF "STOCK.SAV" "$E2E_DIR/err.txt"
e2e_check "STOCK.DAR byte for byte as it was" cmp -s "$E2E_DIR/STOCK.DAR" "$E2E_DIR/ORIGINAL"
e2e_check "STOCK.SAV holds the merged records" test "$(head -c 2 "$E2E_DIR/STOCK.SAV")" = "24"
# Load takes .DAR names: under one, the recovery file loads like any other.
cp "$E2E_DIR/STOCK.SAV" "$E2E_DIR/RECOVER.DAR"
start_darv
file_command L
enter recover
main_menu
e2e_type V
e2e_type O
e2e_check "the recovery file loads with the 24 records of the merge" e2e_wait_for "[ 0 .. 24 ]"
enter 0
main_menu
# Nothing changed: no second recovery file.
kill -TERM "$(darv_pid)"
e2e_check "SIGTERM ends darv again" ended_by_sigterm
e2e_check "nothing written when nothing changed" test ! -e "$E2E_DIR/STOCK.SV1"

# --- the terminal closed (a hang-up, with its SIGHUP from more than one side)
# with unsaved changes: the next free name, written whole, nothing left over ---
start_darv
load_stock
file_command M
enter stock
main_menu
pid=$(darv_pid)
e2e_tmux kill-server 2>/dev/null || true
gone() { ! kill -0 "$pid" 2>/dev/null; }
e2e_check "a hang-up ends darv" e2e_eventually gone
e2e_check "STOCK.SV1 holds the merged records" test "$(head -c 2 "$E2E_DIR/STOCK.SV1" 2>/dev/null)" = "24"
e2e_check "the recovery file is whole" cmp -s "$E2E_DIR/STOCK.SAV" "$E2E_DIR/STOCK.SV1"
e2e_check "no temporary file left after the hang-up" no_leftovers

# --- keys typed while the window is too small do nothing ---
start_darv
e2e_tmux resize-window -t t -x 20 -y 5
e2e_wait_for "80x24 needed"
e2e_type "FDstock"
e2e_keys Enter
e2e_type "YES"
e2e_keys Enter
e2e_tmux resize-window -t t -x 80 -y 25
e2e_wait_for "I N S T R U C T I O N S"
e2e_check "keys typed blind deleted nothing" cmp -s "$E2E_DIR/STOCK.DAR" "$E2E_DIR/ORIGINAL"
e2e_check "and opened no menu" no_file_menu

# --- a 600 MB file is refused at once, without darv growing ---
truncate -s 600M "$E2E_DIR/HUGE.DAR"
file_command L
enter huge
e2e_check "the huge file is refused" e2e_wait_for "File format error in .DAR file" 3
peak=$(awk '/VmHWM/ {print $2}' "/proc/$(darv_pid)/status")
e2e_check "darv's memory stays under 20 MB (peak ${peak} kB)" test "$peak" -lt 20480
e2e_keys Enter
e2e_check "the File menu comes back" e2e_wait_for "Load previously saved file"

e2e_finish
