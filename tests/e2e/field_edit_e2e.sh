#!/usr/bin/env bash
# A new user changes the structure of a file with data in a real terminal:
# inserts a calculated field in the middle and fills it by formula, inserts a
# text field filled by the values of another, renames a field a formula uses,
# is refused a delete and deletes another field, changes a formula and sees
# every record recompute, saves, starts again, loads, and finds it all there.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

DARV=$DARV_BUILD/darv
[[ -x $DARV ]] || { echo "no $DARV"; exit 1; }

e2e_row_has() { e2e_row "$1" | grep -qF -- "$2"; }
e2e_row_empty() { [[ -z $(e2e_row "$1") ]]; }
e2e_screen_lacks() { ! e2e_screen | grep -qF -- "$1"; }

e2e_start 80 25 "$DARV"
e2e_wait_for "File  Edit  View"

# Create SHOP with CODE, QTY#, PRICE$ and ITEM, and three records.
e2e_type "FC"
e2e_wait_for "Filename:"
e2e_type "shop"; e2e_keys Enter
e2e_wait_for "Enter a blank field name to QUIT"
e2e_type "CODE"; e2e_keys Enter
e2e_wait_for "FIELD #  2 :"
e2e_type "QTY#"; e2e_keys Enter
e2e_wait_for "Enter formula:"
e2e_keys Enter
e2e_wait_for "FIELD #  3 :"
e2e_type "PRICE\$"; e2e_keys Enter
e2e_wait_for "Enter formula:"
e2e_keys Enter
e2e_wait_for "FIELD #  4 :"
e2e_type "ITEM"; e2e_keys Enter
e2e_wait_for "FIELD #  5 :"
e2e_keys Enter
n=0
for record in "a 2 3 pen" "b 1 5 ink" "c 4 2 cap"; do
  n=$((n + 1))
  e2e_wait_for "Enter RECORD # $n"
  for cell in $record; do e2e_type "$cell"; e2e_keys Enter; done
done
e2e_wait_for "Enter RECORD # 4"
e2e_keys Enter
e2e_wait_for "File  Edit  View"

# Insert TOTAL$ = QTY# x PRICE$ at field 4, before ITEM.
e2e_type "ET"
e2e_wait_for "Formula_change"
e2e_type "A"
e2e_wait_for "Enter new field name:"
e2e_type "total\$"; e2e_keys Enter
e2e_wait_for "Place TOTAL\$ at FIELD #"
e2e_type "4"; e2e_keys Enter
e2e_wait_for "Formula_calculation"
e2e_type "F"
e2e_wait_for "Enter formula:"
e2e_type "F2*F3"; e2e_keys Enter
e2e_wait_for "Existing fields are..."
e2e_check "the new field stands at 4 with its formula" e2e_row_has 9 "TOTAL\$                         │ F2*F3"
e2e_check "ITEM moved to 5" e2e_row_has 10 "FIELD #  5 : ITEM"

# Rename PRICE$ to PRICE while TOTAL$ uses it: it stays numeric as PRICE#.
e2e_type "C"
e2e_wait_for "Change Fieldname"
e2e_type "NNC"
e2e_wait_for "Old title was: PRICE\$"
e2e_type "price"; e2e_keys Enter
e2e_wait_for "ERROR: Numeric suffix will be added"
e2e_type "R"
e2e_wait_for "No-Change  Change  Quit"
e2e_check "the renamed field keeps its kind" e2e_row_has 8 "FIELD #  3 : PRICE#"
e2e_type "Q"
e2e_wait_for "Formula_change"

# Insert NOTE at field 2, each item's note typed once: the formula's references move up.
e2e_type "A"
e2e_wait_for "Enter new field name:"
e2e_type "note"; e2e_keys Enter
e2e_wait_for "Place NOTE at FIELD #"
e2e_type "2"; e2e_keys Enter
e2e_wait_for "Add_data  Constant_fill  If_use"
e2e_check "a text field is offered no formula" e2e_screen_lacks "Formula_calculation"
e2e_type "I"
e2e_wait_for "Selected values are based on field #"
e2e_type "6"; e2e_keys Enter
for pair in "pen blue" "ink black" "cap red"; do
  read -r item note <<<"$pair"
  e2e_wait_for "When ITEM='$item'use the value:"
  e2e_type "$note"; e2e_keys Enter
done
e2e_wait_for "Formula_change"
e2e_check "the formula follows its fields" e2e_row_has 10 "TOTAL\$                         │ F3*F4"

# Delete: QTY# is refused (TOTAL$ uses it), CODE goes and the rest move down.
e2e_type "D"
e2e_wait_for "Next  Delete  Quit"
e2e_type "NND"
e2e_wait_for "ERROR: Data is used by formulas - To delete, first delete fld # 5"
e2e_type "R"
e2e_wait_for "Next  Delete  Quit"
e2e_keys Up; e2e_keys Up
e2e_type "D"
e2e_wait_for "FIELD #  4 : TOTAL\$"
e2e_check "CODE is gone and the formula is renumbered" e2e_row_has 9 "TOTAL\$                         │ F2*F3"
e2e_check "NOTE is now field 1" e2e_row_has 6 "FIELD #  1 : NOTE"
e2e_check "nothing stands behind the last field" e2e_row_empty 11
e2e_type "Q"
e2e_wait_for "Formula_change"

# Change the formula of TOTAL$: every record recomputes.
e2e_type "F"
e2e_wait_for "Change Formula"
e2e_type "NNNC"
e2e_wait_for "Old formula was: F2*F3"
e2e_type "F2*F3+1"; e2e_keys Enter
e2e_wait_for "│ F2*F3+1"
e2e_type "Q"
e2e_wait_for "Formula_change"
e2e_type "Q"
e2e_wait_for "File  Edit  View"

# view_all: View All Records shows each record's NOTE, QTY#, TOTAL$ and ITEM.
view_all() {
  local n=0 record note qty total item
  e2e_type "VA"
  e2e_wait_for "View All Records" || return 1
  for record in "blue 2 7 pen" "black 1 6 ink" "red 4 9 cap"; do
    read -r note qty total item <<<"$record"
    n=$((n + 1))
    e2e_wait_for "Record # $n" || return 1
    e2e_row_has 6 "NOTE             : $note" && e2e_row_has 7 "QTY#             : $qty" &&
      e2e_row_has 9 "TOTAL\$           : $total" && e2e_row_has 10 "ITEM             : $item" ||
      { e2e_screen >&2; return 1; }
    [[ $n -lt 3 ]] && e2e_type "N"
  done
  e2e_type "Q"
  e2e_wait_for "File  Edit  View"
}
e2e_check "every record shows the new structure and the recomputed total" view_all

# Save, quit, start again and load.
e2e_darv_save_and_quit
e2e_check "the file is written" test -s "$E2E_DIR/SHOP.DAR"

e2e_darv_restart_and_load "$DARV" shop
e2e_type "ET"
e2e_wait_for "Formula_change"
e2e_check "the loaded structure: NOTE first" e2e_row_has 6 "FIELD #  1 : NOTE"
e2e_check "the loaded structure: PRICE#" e2e_row_has 8 "FIELD #  3 : PRICE#"
e2e_check "the loaded structure: the changed formula" e2e_row_has 9 "TOTAL\$                         │ F2*F3+1"
e2e_check "the loaded structure: ITEM last" e2e_row_has 10 "FIELD #  5 : ITEM"
e2e_type "Q"
e2e_wait_for "File  Edit  View"
e2e_check "the loaded records hold the values as shown" view_all

e2e_finish
