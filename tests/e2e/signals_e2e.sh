#!/usr/bin/env bash
# darv ended from outside while it is busy, in a real terminal: signals that come
# in a row, a quick-look pager and a printer command that ignore SIGTERM, the
# entry form of Add New Record, and a memory fault. Every way out keeps the
# unsaved work in a recovery file and leaves STOCK.DAR as it was.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cp "$DARV_SOURCE/demo/STOCK.DAR" "$DARV_SOURCE/demo/STOCK.PRN" "$E2E_DIR/"
cp "$E2E_DIR/STOCK.DAR" "$E2E_DIR/ORIGINAL"
# Runs darv with its process id in darv.pid, its standard error in err.txt and
# its exit status in status.txt, the terminal's modes after it in stty.txt;
# settings.sh sets its environment.
cat >"$E2E_DIR/run.sh" <<SCRIPT
. ./settings.sh
sh -c 'echo \$\$ >darv.pid; exec "$DARV_BUILD/darv"' 2>err.txt
status=\$?
stty -a >stty.txt 2>&1
echo \$status >status.txt
SCRIPT
# A pager and a printer command that ignore SIGTERM and SIGHUP and take their
# time; each leaves its process id in a file.
cat >"$E2E_DIR/pager.sh" <<'SCRIPT'
echo $$ >pager.pid
trap '' TERM HUP
echo "stubborn pager up"
exec sleep 30
SCRIPT
cat >"$E2E_DIR/printer.sh" <<'SCRIPT'
echo $$ >printer.pid
trap '' TERM HUP
sleep 30 &
echo $! >printer_sleep.pid
wait
SCRIPT

# start_darv [NAME VALUE]: darv in a new session, with NAME=VALUE in its environment.
start_darv() {
  e2e_tmux kill-server 2>/dev/null || true
  rm -f "$E2E_DIR"/darv.pid "$E2E_DIR"/status.txt "$E2E_DIR"/stty.txt "$E2E_DIR"/*.SAV "$E2E_DIR"/*.pid
  if [ $# -eq 2 ]; then printf "export %s='%s'\n" "$1" "$2"; fi >"$E2E_DIR/settings.sh"
  e2e_start 80 25 sh run.sh
  e2e_wait_for "I N S T R U C T I O N S"
}
# STOCK loaded and merged with itself: 24 records, none of them saved.
load_and_merge() {
  e2e_darv_file_command L stock
  e2e_darv_file_command M stock
}
# report_to N: the Print menu, Where set to N, and the report started.
report_to() {
  e2e_type P
  e2e_darv_print_menu
  e2e_darv_set_where "$1"
  e2e_type P
}
# report_to_stubborn_printer: a report handed to printer.sh, which has started.
report_to_stubborn_printer() {
  report_to 2
  e2e_eventually test -s "$E2E_DIR/printer_sleep.pid"
  sleep 0.3
}
darv_pid() { cat "$E2E_DIR/darv.pid"; }
ended() { [ -s "$E2E_DIR/status.txt" ]; }
# ended_within SECONDS: darv has ended, by SIGTERM or SIGHUP, within the time.
ended_within() {
  E2E_WAIT=$1 e2e_eventually ended && grep -qxE '129|143' "$E2E_DIR/status.txt"
}
record_count() { head -n 1 "$1" 2>/dev/null | tr -d '\r'; }
# gone PIDFILE...: none of the processes the files name is still running (a
# zombie not yet reaped by whoever inherited it counts as gone).
gone() {
  local file pid
  for file in "$@"; do
    pid=$(cat "$file")
    kill -0 "$pid" 2>/dev/null && ! grep -q '^[0-9]* (.*) Z' "/proc/$pid/stat" 2>/dev/null && return 1
  done
  return 0
}
printer_gone() { gone "$E2E_DIR/printer.pid" "$E2E_DIR/printer_sleep.pid"; }
# Long before the printer command would have ended by itself.
printer_gone_soon() { E2E_WAIT=5 e2e_eventually printer_gone; }
database_untouched() { cmp -s "$E2E_DIR/STOCK.DAR" "$E2E_DIR/ORIGINAL"; }

# --- SIGHUP then SIGTERM at once (a window closed): the second never cuts the
# first one's way out short ---
start_darv
load_and_merge
pid=$(darv_pid)
# Stopped, darv takes both signals together the moment it goes on.
kill -STOP "$pid"
kill -HUP "$pid"
kill -TERM "$pid"
kill -CONT "$pid"
e2e_check "two signals in a row end darv" ended_within 10
e2e_check "and the recovery file holds the 24 records" test "$(record_count "$E2E_DIR/STOCK.SAV")" = 24
e2e_check "STOCK.DAR as it was" database_untouched

# --- two SIGTERMs while the quick look's pager, which ignores them, shows: the
# pager is stopped after a short grace and the recovery file is written ---
start_darv PAGER "sh $E2E_DIR/pager.sh"
load_and_merge
report_to 1
e2e_wait_for "stubborn pager up"
kill -TERM "$(darv_pid)"
sleep 0.2
kill -TERM "$(darv_pid)"
e2e_check "darv ends soon after the stubborn pager's grace" ended_within 8
e2e_check "the recovery file holds the merged records" test "$(record_count "$E2E_DIR/STOCK.SAV")" = 24
e2e_check "the pager is gone" gone "$E2E_DIR/pager.pid"
e2e_check "STOCK.DAR as it was after the pager" database_untouched

# --- SIGTERM while a printer command that ignores it waits for its input: the
# command's group is killed after the grace, darv ends with its recovery file ---
start_darv LPT1 "|exec sh $E2E_DIR/printer.sh"
load_and_merge
report_to_stubborn_printer
kill -TERM "$(darv_pid)"
e2e_check "darv's SIGTERM is not held by the printer command" ended_within 8
e2e_check "the printer command's group is gone" printer_gone_soon
e2e_check "the recovery file is written after the printer" test "$(record_count "$E2E_DIR/STOCK.SAV")" = 24

# --- Escape while that printer command holds: darv is free again after the grace ---
start_darv LPT1 "|exec sh $E2E_DIR/printer.sh"
e2e_darv_file_command L stock
report_to_stubborn_printer
e2e_keys Escape
e2e_check "Escape stops the stubborn printer command within its grace" \
  e2e_wait_for "Printing cancelled" 6
e2e_check "and its group is gone" printer_gone_soon
e2e_keys Enter

# --- SIGTERM while Add New Record shows the form of the next record: the
# unfinished record is not saved as one ---
start_darv
e2e_darv_file_command L stock
e2e_type E
e2e_wait_for "Record-Edit  Field-Edit  Title-Edit  Quit"
e2e_type R
e2e_wait_for "Change  Delete  Add  Replicate  Quit"
e2e_type A
e2e_wait_for "Enter RECORD # 13"
for entry in "Wing nut" "Acme" 5 2 1 1:30; do
  e2e_type "$entry"
  e2e_keys Enter
done
e2e_wait_for "Enter RECORD # 14"
e2e_type "Half typ"  # typed, not yet entered
sleep 0.2
kill -TERM "$(darv_pid)"
e2e_check "SIGTERM during the entry ends darv" ended_within 10
e2e_check "the recovery file holds the 13 records typed, not the 14th form" \
  test "$(record_count "$E2E_DIR/STOCK.SAV")" = 13
e2e_check "the 13th record is whole in it" grep -qF '"00:01:30.00"' "$E2E_DIR/STOCK.SAV"

# --- a memory fault: nothing is saved over STOCK.DAR, the unsaved changes go to
# the recovery file, the terminal comes back ---
start_darv
load_and_merge
kill -SEGV "$(darv_pid)"
e2e_check "the memory fault ends darv" e2e_eventually ended
e2e_check "by its signal" grep -qx 139 "$E2E_DIR/status.txt"
e2e_check "with no serious-error screen waiting" bash -c "! grep -qF 'serious error' <<<\"\$(tmux -L $E2E_SOCKET capture-pane -t t -p)\""
e2e_check "STOCK.DAR untouched after the fault" database_untouched
e2e_check "the recovery file holds the merged records after the fault" \
  test "$(record_count "$E2E_DIR/STOCK.SAV")" = 24
e2e_check "the recovery file is named on standard error" grep -qF "STOCK.SAV" "$E2E_DIR/err.txt"
e2e_check "the terminal is back in its normal mode" grep -qE '(^| )icanon .*(^| )echo( |$)' "$E2E_DIR/stty.txt"

e2e_finish
