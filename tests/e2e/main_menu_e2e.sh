# darv in a real terminal: the introduction under the main menu in line-drawing
# characters, the highlight moving with the arrows, About, the refusal without
# data, and Quit, SIGTERM or a crash leaving the terminal as it was.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Runs darv between two records of the terminal settings as the pane's shell
# sees them; darv's process id goes to darv.pid.
cat >"$E2E_DIR/run.sh" <<SCRIPT
stty -a >before.txt
sh -c 'echo \$\$ >darv.pid; exec "$DARV_BUILD/darv"'
echo "[darv \$?]"
stty -a >after.txt
SCRIPT

e2e_start 80 25 sh run.sh
e2e_wait_for "--- D A R V  ---"
e2e_check "menu bar in the top border" \
  test "$(e2e_row 1)" = "┌─ File  Edit  View  Search  Re-Sort  Print  About  Quit ──────────────────────┐"
e2e_check "message line between verticals" \
  test "$(e2e_row 2)" = "│        ... Filing functions - Load Create Save Merge etc.                    │"
e2e_check "bottom border" test "$(e2e_row 3)" = "└$(printf '─%.0s' {1..78})┘"
e2e_check "instructions" grep -qF "Press first letter of option to select and execute it." <(e2e_screen)

# The highlighted item is drawn in other attributes than its neighbours: row 1
# with escapes has a change of attributes right before " Item " and right behind it.
highlighted() {
  e2e_screen_escapes | sed -n 1p | grep -q $'\e\\[[0-9;]*m '"$1"$' \e\\['
}
not_highlighted() { ! highlighted "$1"; }
e2e_check "File highlighted at start" highlighted File

e2e_keys Right
e2e_wait_for "... Change, Delete or Add information"
e2e_check "Right moves the highlight to Edit" highlighted Edit
e2e_check "File no longer highlighted" not_highlighted File
e2e_keys Left Left
e2e_wait_for "... Exit from DARV program"
e2e_check "Left on File wraps to Quit" highlighted Quit

e2e_type "e"
e2e_wait_for "... ERROR: Select FILE or QUIT option only..."
e2e_check "the refusal waits on Resume" grep -q "^┌─  Resume  ─" <(e2e_row 1)
e2e_type "r"
e2e_wait_for "... Filing functions"

e2e_type "a"
e2e_wait_for "Max. characters used in sort : 8"
e2e_check "About shows the record limit" grep -qF "Maximum number of records    : 500" <(e2e_screen)
e2e_check "About shows the field limit" grep -qF "Maximum number of fields     : 18" <(e2e_screen)
e2e_check "the main menu is back" grep -qF "┌─ File  Edit" <(e2e_screen)

e2e_type "q"
e2e_wait_for "[darv 0]"
e2e_check "exit text on row 2" grep -qF "│                               ... D A R V ..." <(e2e_screen)
e2e_check "box stays, menu bar cleared" test "$(e2e_row 1)" = "┌$(printf '─%.0s' {1..78})┐"
e2e_wait_for "[exit 0]"
e2e_check "terminal settings as before" cmp -s "$E2E_DIR/before.txt" "$E2E_DIR/after.txt"
e2e_check "terminal back in cooked mode" grep -qE '(^| )icanon( |$)' "$E2E_DIR/after.txt"

# Ended by SIGTERM at the main menu, darv leaves the terminal as it was too.
e2e_tmux kill-session -t t
rm -f "$E2E_DIR/before.txt" "$E2E_DIR/after.txt" "$E2E_DIR/darv.pid"
e2e_start 80 25 sh run.sh
e2e_wait_for "--- D A R V  ---"
kill -TERM "$(cat "$E2E_DIR/darv.pid")"
e2e_wait_for "[exit 0]"
e2e_check "terminal settings as before after SIGTERM" \
  cmp -s "$E2E_DIR/before.txt" "$E2E_DIR/after.txt"

# Any other signal whose default ends a process puts the terminal back first;
# SIGPIPE and SIGXFSZ are ignored, and darv goes on.
for signal in USR1 USR2 ALRM VTALRM PROF XCPU; do
  e2e_tmux kill-session -t t
  rm -f "$E2E_DIR/before.txt" "$E2E_DIR/after.txt" "$E2E_DIR/darv.pid"
  e2e_start 80 25 sh run.sh
  e2e_wait_for "--- D A R V  ---"
  kill -"$signal" "$(cat "$E2E_DIR/darv.pid")"
  e2e_wait_for "[exit 0]"
  e2e_check "terminal settings as before after SIG$signal" \
    cmp -s "$E2E_DIR/before.txt" "$E2E_DIR/after.txt"
done
e2e_tmux kill-session -t t
rm -f "$E2E_DIR/before.txt" "$E2E_DIR/after.txt" "$E2E_DIR/darv.pid"
e2e_start 80 25 sh run.sh
e2e_wait_for "--- D A R V  ---"
kill -PIPE "$(cat "$E2E_DIR/darv.pid")"
kill -XFSZ "$(cat "$E2E_DIR/darv.pid")"
e2e_type A
e2e_check "SIGPIPE and SIGXFSZ ignored: darv goes on" e2e_wait_for "Information about the D.A.R.V. System"
e2e_type Q
e2e_wait_for "[exit 0]"

# A crash signal at the main menu (abort() too, where std::terminate ends): the
# serious-error screen, then the quit sequence. A memory fault (SEGV) ends as
# SIGTERM does instead: see signals_e2e.sh.
for signal in FPE:8 ABRT:6; do
  e2e_tmux kill-session -t t
  rm -f "$E2E_DIR/before.txt" "$E2E_DIR/after.txt" "$E2E_DIR/darv.pid"
  e2e_start 80 25 sh run.sh
  e2e_wait_for "--- D A R V  ---"
  kill -"${signal%:*}" "$(cat "$E2E_DIR/darv.pid")"
  e2e_wait_for "... ERROR: A serious error has occurred !!!"
  e2e_check "the error number is the signal's (${signal%:*})" \
    grep -qF "ERROR #  ${signal#*:}  has occurred at line # 0" <(e2e_screen)
  e2e_type "r"
  e2e_wait_for "[darv 0]"
  e2e_check "exit text after the serious error (${signal%:*})" grep -qF "... D A R V ..." <(e2e_screen)
  e2e_wait_for "[exit 0]"
  e2e_check "terminal settings as before after SIG${signal%:*}" \
    cmp -s "$E2E_DIR/before.txt" "$E2E_DIR/after.txt"
done

e2e_finish
