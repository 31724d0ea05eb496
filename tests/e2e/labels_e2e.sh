#!/usr/bin/env bash
# Mailing labels in a real terminal, as a new user prints them: the sample file,
# P L, three-up labels from a typed layout to LPT1 set to a file, the layout kept
# in STOCK.PLF and typed anew on No, two copies stopped with S, the alignment pattern.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cp "$DARV_SOURCE/demo/STOCK.DAR" "$E2E_DIR/"
printer="$E2E_DIR/printer.out"

labels_screen() { e2e_wait_for "Format-Label  Alignment-Pattern  Margin-Offset  Print-Labels  Quit"; }
# type_lines TEXT...: one layout line each, Enter after each.
type_lines() {
  local text
  for text in "$@"; do
    [ -n "$text" ] && e2e_type "$text"
    e2e_keys Enter
  done
}
# wait_for_form_feed: until LPT1 has been handed the form feed that ends a three-up run.
wait_for_form_feed() {
  local i
  for ((i = 0; i < 200; i++)); do
    grep -q $'\f' "$printer" 2>/dev/null && return 0
    sleep 0.05
  done
  echo "no form feed in $printer" >&2
  return 1
}
# The printer lines without their CR.
printed() { tr -d '\r' <"$printer"; }

e2e_darv_start_and_load "env LPT1=$printer $DARV_BUILD/darv" stock
e2e_type P
e2e_wait_for "Edit-Parameters  Change-Order  Print  Labels  Budget  Quit"
e2e_type L
labels_screen
e2e_check "the Labels screen starts at format 1 and margin 10" \
  e2e_wait_for "Format = 5 line - one up               Margin = 10" 2

# Three up; a field number above the eight fields is asked again.
e2e_type F
e2e_wait_for "Select format number"
e2e_type 2
e2e_keys Enter
labels_screen
e2e_type P
e2e_wait_for "Enter FIELD # for each line"
type_lines 1 2 3,4 "" 9 8
e2e_wait_for "One-Record  Range  All-Records  Quit"
e2e_check "9 was asked again; STOCK.PLF holds the lines as typed" cmp -s "$E2E_DIR/STOCK.PLF" <(printf '1\r\n2\r\n3,4\r\n\r\n8\r\n')
e2e_type A
e2e_wait_for "Number of Copies of each record"
e2e_type 1
e2e_keys Enter
e2e_wait_for "Prepare printer for printing labels"
e2e_type O
e2e_wait_for "Finished preparing mailing labels!"
wait_for_form_feed
e2e_check "three labels across, 26 columns apart" \
  grep -qx "Hex bolt M8               Washer 8mm                Wood screw 4x40" <(printed)
e2e_check "two fields side by side" grep -q "^400  .15  *1200  .02  *850  .04$" <(printed)
e2e_check "four rows of 6 lines for 12 records, then the form feed line" \
  test "$(printed | wc -l)" -eq 25
e2e_type O
labels_screen
e2e_check "printing three up leaves the margin at 2" e2e_wait_for "Margin = 2" 2

# The stored layout is offered; No asks every line again and rewrites the file.
# Two copies, stopped with S after the first row.
: >"$printer"
e2e_type P
e2e_wait_for "Do you wish to use previous settings?"
e2e_check "the stored lines are shown" e2e_wait_for "Line 3 ... FIELD # 3,4" 2
e2e_type N
e2e_wait_for "Enter FIELD # for each line"
type_lines 1 "" "" "" ""
e2e_wait_for "One-Record  Range  All-Records  Quit"
e2e_check "No rewrote STOCK.PLF" cmp -s "$E2E_DIR/STOCK.PLF" <(printf '1\r\n\r\n\r\n\r\n\r\n')
e2e_type A
e2e_wait_for "Number of Copies of each record"
e2e_type 2
e2e_keys Enter
e2e_wait_for "Prepare printer for printing labels"
e2e_type OS
e2e_wait_for "Finished preparing mailing labels!"
wait_for_form_feed
e2e_check "S stops after the first row and skips the second copy" test "$(printed | wc -l)" -eq 7
e2e_type O
labels_screen

# The alignment pattern: one row of asterisks, in every column.
: >"$printer"
e2e_type A
e2e_wait_for "Align the form on printer and press <ENTER> to continue."
e2e_keys Enter
wait_for_form_feed
e2e_check "five lines of asterisks in three columns" \
  test "$(printed | grep -cx '\*\{24\}  \*\{24\}  \*\{24\}')" -eq 5

e2e_type Q
e2e_wait_for "FIELD PRINT ORDER"
e2e_type Q
e2e_wait_for "File  Edit  View  Search  Re-Sort  Print  About  Quit"
e2e_type Q
e2e_wait_for "[exit 0]"
e2e_finish
