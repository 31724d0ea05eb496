#!/usr/bin/env bash
# Re-Sort and Search in a real terminal, as a new user tries them on the sample
# database: sort by supplier and by price within it, save and read the order
# back from the file; search all fields for a name typed with an accented small
# letter, walk the hits, write one to REPORT.LIS, and read the hit list.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cp "$DARV_SOURCE/demo/STOCK.DAR" "$E2E_DIR/"
# line TEXT: the text typed and ended with Enter.
line() {
  [ -n "$1" ] && e2e_type "$1"
  e2e_keys Enter
}
main_menu() { e2e_wait_for "File  Edit  View  Search  Re-Sort  Print  About  Quit"; }
# The item names in the order a saved file holds them (every eighth cell line).
items_in() { tr -d '\r' <"$1" | sed -n '11~8p' | tr -d '"' | paste -sd '|'; }

e2e_start 80 25 "$DARV_BUILD/darv"
e2e_wait_for "I N S T R U C T I O N S"
e2e_type F
e2e_wait_for "Load  Create  Save  Delete  Merge  Quit"
e2e_type L
e2e_wait_for "Filename:"
line stock
main_menu

e2e_type R
e2e_check "Re-Sort offers the fields and the empty description" e2e_wait_for "  sort..."
# The key entered last decides the main order: price first, then supplier.
line 4
e2e_check "an accepted key grows the description" e2e_wait_for "  sort...4 within..."
line nosuch
e2e_check "a name that is no field is refused" e2e_wait_for "ERROR: Invalid Field Name!"
e2e_type R
e2e_wait_for "Enter blank FIELD NAME"
line supplier
e2e_wait_for "  sort...4 within...SUPPLIER within..."
line ""
main_menu

e2e_type F
e2e_wait_for "Load  Create  Save  Delete  Merge  Quit"
e2e_type S
e2e_wait_for "Filename:"
line sorted
main_menu
expected="Wall plug 6mm|Wood screw 4x40|Tape measure 5m|Glue, wood 500ml|Washer 8mm|Hex bolt M8|Chisel set"
expected+="|Hinge, brass 75mm|Cabinet handle|Sandpaper P120|Drawer slide 450|Spirit level 60cm"
e2e_check "the saved file holds the records by supplier, by price within each" \
  test "$(items_in "$E2E_DIR/SORTED.DAR")" = "$expected"

e2e_type S
e2e_wait_for "One-Field  All-Fields  Quit"
e2e_type A
e2e_wait_for "Search Search ALL fields for:"
line "kühn"
e2e_check "the first hit is record 8, whatever the capitals" e2e_wait_for "Record # 8"
e2e_check "the title shows the text in capitals" e2e_wait_for "Search for : KÜHN"
e2e_type H
e2e_type N
e2e_wait_for "Record # 9"
e2e_type P
e2e_check "Previous goes back to the first hit" e2e_wait_for "Record # 8"
e2e_type N
e2e_wait_for "Record # 9"
e2e_type N
e2e_check "the result counts the two hits" e2e_wait_for "Found 'KÜHN'  2 times ..."
e2e_check "the hit list names them" test "$(e2e_row 5)" = "In Record   8   In Record   9"
e2e_check "Hardcopy wrote the first hit to REPORT.LIS" \
  grep -q "^ITEM               Hinge, brass 75mm" "$E2E_DIR/REPORT.LIS"
e2e_type O
e2e_wait_for "One-Field  All-Fields  Quit"
e2e_type Q
main_menu
e2e_type Q
e2e_wait_for "[exit 0]"
e2e_finish
