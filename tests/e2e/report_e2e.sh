#!/usr/bin/env bash
# Column reports in a real terminal, as a new user tries them: the sample file
# with its STOCK.PRN printed to REPORT.LIS, then through the pager (Where 1) and
# to LPT1 set to a file (Where 2), and a report stopped with S.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cp "$DARV_SOURCE/demo/STOCK.DAR" "$DARV_SOURCE/demo/STOCK.PRN" "$E2E_DIR/"

# A report from its second line on (the time in the heading moves on); LPT1
# gets the form feed line of a later output in front.
body() { tail -n +"$2" "$1"; }

e2e_darv_start_and_load "env PAGER=more LPT1=$E2E_DIR/printer.out $DARV_BUILD/darv" stock
e2e_type P
e2e_darv_print_menu

e2e_type P
e2e_wait_for "PRINTED"
e2e_check "REPORT.LIS holds the report with its subtotals" grep -q -- "---  -----              -----                  1600" "$E2E_DIR/REPORT.LIS"

e2e_darv_set_where 1
e2e_type P
e2e_wait_for "--More--"
e2e_keys Space
e2e_wait_for "REPORT AS OF"
e2e_keys C-c  # ends the pager only
e2e_wait_for " Okay "
e2e_check "after the pager the screen is back under the Okay bar" e2e_shows "FIELD PRINT ORDER" "Current line length"
e2e_keys Enter
e2e_darv_print_menu
e2e_check "the print screen is back after the pager" e2e_wait_for "FIELD PRINT ORDER" 2

e2e_darv_set_where 2
e2e_type P
e2e_wait_for "PRINTED"
for i in $(seq 40); do [ -s "$E2E_DIR/printer.out" ] && break; sleep 0.05; done
e2e_check "LPT1 got the bytes of the report" cmp -s <(body "$E2E_DIR/printer.out" 3) <(body "$E2E_DIR/REPORT.LIS" 2)

e2e_darv_set_where 0
e2e_type PS  # S waits at the keyboard as the report starts: it stops after record 1
e2e_wait_for "PRINTED"
sleep 0.3
awk 'BEGIN { RS = "\f" } END { printf "%s", $0 }' "$E2E_DIR/REPORT.LIS" >"$E2E_DIR/last.txt"
e2e_check "S stops after the first record" grep -q '^  1  Hex bolt' "$E2E_DIR/last.txt"
e2e_check "no second record after S" bash -c "! grep -q '^  2  ' '$E2E_DIR/last.txt'"

e2e_type Q
e2e_wait_for "Do you wish to save print parameters?"
e2e_type N
e2e_wait_for "File  Edit  View  Search  Re-Sort  Print  About  Quit"
e2e_type Q
e2e_wait_for "[exit 0]"
e2e_finish
