#!/usr/bin/env bash
# A new user's session with the record commands in a real terminal: create a
# file with a formula field, add five records, change one, delete two, replicate
# one, view them, save, quit, start again, load, and find everything there.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

DARV=$DARV_BUILD/darv
[[ -x $DARV ]] || { echo "no $DARV"; exit 1; }

e2e_start 80 25 "$DARV"
e2e_wait_for "File  Edit  View"

# Create SHOP with QTY#, PRICE$, TOTAL$ = F1*F2 and ITEM.
e2e_type "F"
e2e_wait_for "Load  Create"
e2e_type "C"
e2e_wait_for "Filename:"
e2e_type "shop"; e2e_keys Enter
e2e_wait_for "Enter a blank field name to QUIT"
e2e_type "QTY#"; e2e_keys Enter
e2e_wait_for "Enter formula:"
e2e_keys Enter
e2e_type "PRICE\$"; e2e_keys Enter
e2e_wait_all 'FIELD #  2 : PRICE$' "Enter formula:"
e2e_keys Enter
e2e_type "TOTAL\$"; e2e_keys Enter
e2e_wait_all 'FIELD #  3 : TOTAL$' "Enter formula:"
e2e_type "F1*F2"; e2e_keys Enter
e2e_type "ITEM"; e2e_keys Enter
e2e_keys Enter

# Add New Record follows Create at once.
e2e_wait_for "Enter RECORD # 1"
e2e_type "2"; e2e_keys Enter
e2e_type "3"; e2e_keys Enter
e2e_check "the total computes as the entry reaches it" e2e_wait_row 8 "TOTAL\$           : 6"
e2e_type "pen"; e2e_keys Enter
for record in "1 5 ink" "4 2 cap" "3 3 box" "5 1 tag"; do
  read -r qty price item <<<"$record"
  e2e_type "$qty"; e2e_keys Enter
  e2e_type "$price"; e2e_keys Enter
  e2e_type "$item"; e2e_keys Enter
done
e2e_wait_for "Enter RECORD # 6"
e2e_keys Enter
e2e_wait_for "File  Edit  View"

# Change the price of record 4 (box): its total follows.
e2e_type "ER"
e2e_wait_for "Change  Delete  Add  Replicate"
e2e_type "C"
e2e_wait_for "Which Record #"
e2e_type "4"; e2e_keys Enter
e2e_wait_for "Change Record # 4"
e2e_type "NC"
e2e_wait_for "Old value was: 3"
e2e_type "10"; e2e_keys Enter
e2e_check "the changed price recomputes the total" e2e_wait_row 8 "TOTAL\$           : 30"
e2e_type "Q"

# Delete records 2 to 3 of 5.
e2e_wait_for "Change  Delete  Add  Replicate"
e2e_type "DR"
e2e_wait_for "Start at Record #"
e2e_type "2"; e2e_keys Enter
e2e_wait_for "End at Record #"
e2e_type "3"; e2e_keys Enter
e2e_wait_for "Okay  Cancel"
e2e_check "the delete message names the range" \
  e2e_row_has 2 "Delete records  2 to  3 ...  2 Records to delete."
e2e_type "O"

# Replicate record 1 once.
e2e_wait_for "Change  Delete  Add  Replicate"
e2e_type "R"
e2e_wait_for "Which Record #"
e2e_type "1"; e2e_keys Enter
e2e_wait_for "How many copies"
e2e_type "1"; e2e_keys Enter
e2e_wait_for "Copying completed"
e2e_type "O"
e2e_wait_for "Change  Delete  Add  Replicate"
e2e_type "Q"
e2e_wait_for "File  Edit  View"

# view_all NAMES...: View All Records shows these items, one record after another.
view_all() {
  local n=0 name
  e2e_type "VA"
  e2e_wait_for "View All Records" || return 1
  for name in "$@"; do
    n=$((n + 1))
    e2e_wait_for "Record # $n" || return 1
    e2e_row_has 9 "ITEM             : $name" || { e2e_screen >&2; return 1; }
    [[ $n -lt $# ]] && e2e_type "N"
  done
  e2e_type "P"
  e2e_wait_for "Record # $((n - 1))" || return 1
  e2e_type "Q"
  e2e_wait_for "File  Edit  View"
}

e2e_check "view steps through the records left" view_all pen box tag pen

# Edit from the view: record 2 (box) gets a new quantity, shown again with its total.
e2e_type "VO"
e2e_wait_for "Which Record #"
e2e_type "2"; e2e_keys Enter
e2e_wait_for "View One Record"
e2e_type "EC"
e2e_wait_for "Old value was: 3"
e2e_type "4"; e2e_keys Enter
e2e_wait_all "No-Change  Change  Quit" 'TOTAL$           : 40'
e2e_type "Q"
e2e_check "the view keeps its bar" e2e_wait_row 1 "Okay  Edit"
e2e_check "the view shows the record again with the change" e2e_row_has 8 "TOTAL\$           : 40"
e2e_type "O"
e2e_wait_for "File  Edit  View"

# Save under the current name and quit: nothing is left unsaved.
e2e_type "FS"
e2e_wait_for "Filename:"
e2e_keys Enter
e2e_wait_for "File  Edit  View"
e2e_type "Q"
e2e_wait_for "[exit 0]"
e2e_check "the file is written" test -s "$E2E_DIR/SHOP.DAR"

# A new run loads it back with everything there.
e2e_tmux kill-session -t t
e2e_start 80 25 "$DARV"
e2e_wait_for "File  Edit  View"
e2e_type "FL"
e2e_wait_for "Filename:"
e2e_type "shop"; e2e_keys Enter
e2e_wait_for "File  Edit  View"
e2e_check "the loaded file holds the records in order" view_all pen box tag pen
e2e_type "VO"
e2e_wait_for "Which Record #"
e2e_type "2"; e2e_keys Enter
e2e_wait_for "View One Record"
e2e_check "the loaded record keeps its computed total" e2e_row_has 8 "TOTAL\$           : 40"
e2e_type "O"

e2e_finish
