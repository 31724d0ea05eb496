#!/usr/bin/env bash
# The File menu in a real terminal, as a new user tries it: load the sample
# database and save a copy, create a file with every field kind and a formula,
# save it, quit, start again, load it, merge, save under another name, delete.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cp "$DARV_SOURCE/demo/STOCK.DAR" "$E2E_DIR/"
printf 'print parameters\r\n' >"$E2E_DIR/BOTH.PRN"
crlf() { printf '%s\r\n' "$@"; }

# start_darv: a fresh run of the record manager, at its main menu.
start_darv() {
  e2e_tmux kill-session -t t 2>/dev/null || true
  e2e_start 80 25 "$DARV_BUILD/darv"
  e2e_wait_for "I N S T R U C T I O N S"
}
# file_command LETTER: F at the main menu, then the File menu item.
file_command() {
  e2e_type F
  e2e_wait_for "Load  Create  Save  Delete  Merge  Quit"
  e2e_type "$1"
  e2e_wait_for "Filename:"
}
# enter TEXT...: each text typed and ended with Enter (the program takes typed-ahead
# keys as they come; the caller waits for the screen the last Enter leads to).
enter() {
  local text
  for text in "$@"; do
    [ -n "$text" ] && e2e_type "$text"
    e2e_keys Enter
  done
}
back_at_main_menu() { e2e_wait_for "File  Edit  View  Search  Re-Sort  Print  About  Quit"; }
quit_darv() {
  e2e_type Q
  e2e_wait_for "[exit 0]"
}

start_darv
e2e_type F
e2e_check "the File menu lists the sample database" e2e_wait_for "STOCK.DAR"
e2e_type L
e2e_wait_for "Filename:"
enter stock
back_at_main_menu
file_command S
enter copy
back_at_main_menu
e2e_check "loaded and saved again, the sample is byte-identical" \
  cmp -s "$E2E_DIR/STOCK.DAR" "$E2E_DIR/COPY.DAR"

# Create: text, integer, currency with a formula, real, time; one record.
file_command C
enter parts
e2e_check "the field headings are shown" e2e_wait_for "End FIELD with # for an integer field."
e2e_check "the first field line ends in the bar at column 45" \
  test "$(e2e_row 6)" = "FIELD #  1 :$(printf '%32s' '')│"
enter PART "QTY#" "" 'PRICE$' "" 'VALUE$' "f2*f3" 'WEIGHT!' "" "CHECKED@" "" ""
e2e_wait_for "Enter RECORD #"
enter Nut 4 2.5 .5 "10:30:00" ""
back_at_main_menu
file_command S
enter ""
back_at_main_menu
quit_darv
crlf 1 6 '"PART"' '"QTY#"' '"PRICE$"' '"VALUE$!!F2*F3"' '"WEIGHT!"' '"CHECKED@"' >"$E2E_DIR/head"
e2e_check "the new file starts with its counts and field lines" \
  cmp -s -n "$(stat -c %s "$E2E_DIR/head")" "$E2E_DIR/head" "$E2E_DIR/PARTS.DAR"
e2e_check "the record was saved with its formula value" \
  grep -qa '^"10"' "$E2E_DIR/PARTS.DAR"

# Start again: load it, merge it behind itself, save as BOTH, delete BOTH.
start_darv
e2e_type F
e2e_check "the File menu lists the new file" e2e_wait_for "PARTS.DAR"
e2e_type L
e2e_wait_for "Filename:"
enter parts
back_at_main_menu
file_command M
enter parts
back_at_main_menu
file_command S
enter both
back_at_main_menu
e2e_check "the merged file holds both records" \
  test "$(head -n 1 "$E2E_DIR/BOTH.DAR")" = $'2\r'
file_command D
enter both
e2e_wait_for "Do you really want to delete BOTH.DAR (YES/NO) ..."
enter YES
e2e_wait_for "Load  Create  Save  Delete  Merge  Quit"
e2e_check "Delete took the database and its print file" \
  test ! -e "$E2E_DIR/BOTH.DAR" -a ! -e "$E2E_DIR/BOTH.PRN"
e2e_type Q
back_at_main_menu
quit_darv
e2e_check "the other files stay" test -e "$E2E_DIR/PARTS.DAR" -a -e "$E2E_DIR/STOCK.DAR"

e2e_finish
