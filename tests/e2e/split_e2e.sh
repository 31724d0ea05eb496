#!/usr/bin/env bash
# darvsplt in a real terminal, as a new user tries it: split the sample database
# on its stock count (giving the second file the first one's name by mistake,
# which is asked again), then load both halves in darv and find each holding
# exactly the records counted for it. Q at the file prompt leaves at once.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cp "$DARV_SOURCE/demo/STOCK.DAR" "$E2E_DIR/"
# e2e_row_has N TEXT: screen row N holds TEXT.
e2e_row_has() { e2e_row "$1" | grep -qF -- "$2"; }
enter() { e2e_type "$1"; e2e_keys Enter; }

e2e_start 80 25 "$DARV_BUILD/darvsplt"
e2e_wait_for "File to be split is <Q to Quit> .."
e2e_check "the start screen names the program" e2e_row_has 1 "DARVSPLT UTILITY PROGRAM - 1995 Feb 17"
e2e_check "the database files are listed" e2e_row_has 5 "STOCK.DAR"
enter stock
e2e_wait_for "Select file based on data in FIELD # <0 to Quit> [ 0 .. 8 ] .."
e2e_check "the fields are listed with their formulas" e2e_wait_for " 5 .. VALUE\$!!F3*F4"
e2e_check "the reader counted the records" e2e_row_has 1 "Loading  12"
enter 3
e2e_wait_for "Select operator # <0 to Quit>"
e2e_check "the operators are listed" e2e_wait_for "5 .. GREATER THAN OR EQUAL TO"
enter 4
e2e_wait_for "What data value is the file to be split on .."
enter 100
e2e_wait_for "Do you wish to save the new files [Y/N] .."
e2e_check "the report counts both groups" e2e_wait_for "files of 4 and 8 record(s)"
e2e_check "the report names the source" e2e_wait_for " 12 records in file STOCK have been split into"
e2e_type y
e2e_wait_for "What is name of file # 1  .."
enter big
e2e_wait_for "What is name of file # 2  .."
enter BIG
e2e_check "the first file's name is refused for the second" \
  e2e_wait_for "File #2 needs a name other than that of file #1"
enter small
e2e_wait_for "[exit 0]"
e2e_check "the source is unchanged" cmp -s "$DARV_SOURCE/demo/STOCK.DAR" "$E2E_DIR/STOCK.DAR"
e2e_check "file 1 announces its 4 records" test "$(head -n 1 "$E2E_DIR/BIG.DAR")" = $'4\r'
e2e_check "file 2 announces its 8 records" test "$(head -n 1 "$E2E_DIR/SMALL.DAR")" = $'8\r'
e2e_check "both keep the field lines with their formulas" \
  test "$(sed -n 3,10p "$E2E_DIR/BIG.DAR")" = "$(sed -n 3,10p "$DARV_SOURCE/demo/STOCK.DAR")" -a \
  "$(sed -n 3,10p "$E2E_DIR/SMALL.DAR")" = "$(sed -n 3,10p "$DARV_SOURCE/demo/STOCK.DAR")"

# Both halves in darv: the count, and the last record of each.
e2e_tmux kill-session -t t
e2e_start 80 25 "$DARV_BUILD/darv"
e2e_wait_for "File  Edit  View"
# loads_with NAME COUNT LAST: darv loads NAME with COUNT records, the last one LAST.
loads_with() {
  e2e_type FL
  e2e_wait_for "Filename:" || return 1
  enter "$1"
  e2e_wait_for "File  Edit  View" || return 1
  e2e_type VO
  e2e_wait_for "Which Record # [ 0 .. $2 ]" || return 1
  e2e_row_has 2 "You have  $2  Records" || return 1
  enter "$2"
  e2e_wait_for "View One Record" || return 1
  e2e_row_has 6 "ITEM             : $3" || { e2e_screen >&2; return 1; }
  e2e_type O
  e2e_wait_for "File  Edit  View"
}
e2e_check "darv loads file 1 with its 4 records" loads_with big 4 "Wall plug 6mm"
e2e_check "darv loads file 2 with its 8 records" loads_with small 8 "Spirit level 60cm"
e2e_type Q
e2e_wait_for "[exit 0]"

# Q at the file prompt ends the program and writes nothing.
e2e_tmux kill-session -t t
before=$(ls "$E2E_DIR")
e2e_start 80 25 "$DARV_BUILD/darvsplt"
e2e_wait_for "File to be split is <Q to Quit> .."
enter q
e2e_check "q at the file prompt ends the program" e2e_wait_for "[exit 0]"
e2e_check "and leaves the directory as it was" test "$(ls "$E2E_DIR")" = "$before"

# A name with no database behind it is told, and the run ends as failed.
e2e_tmux kill-session -t t
e2e_start 80 25 "$DARV_BUILD/darvsplt"
e2e_wait_for "File to be split is <Q to Quit> .."
enter nosuch
e2e_check "a missing source is told" e2e_wait_for "NOSUCH.DAR cannot be opened: you must use an existing file name."
e2e_keys Enter
e2e_check "and the status is not 0" e2e_wait_for "[exit 1]"

# Too small a window: the notice in darvsplt's name, wrapped so that the
# window's size shows too.
e2e_tmux kill-session -t t
e2e_start 79 24 "$DARV_BUILD/darvsplt"
e2e_check "the notice names darvsplt" e2e_wait_for "darvsplt needs a window"
e2e_check "and is wrapped to the window, its size shown" e2e_wait_for "is 79 x 24. Make it larger to go on."
e2e_tmux resize-window -t t -x 30 -y 8
e2e_check "a narrow window shows the needed size first" e2e_wait_row 1 "80x24 needed:"
e2e_check "and the whole notice" e2e_wait_for "larger to go on."
e2e_tmux resize-window -t t -x 80 -y 24
e2e_check "80 x 24 shows the program" e2e_wait_for "File to be split is <Q to Quit> .."

e2e_finish
