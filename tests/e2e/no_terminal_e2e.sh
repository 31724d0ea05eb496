#!/usr/bin/env bash
# Each program started from a terminal with its output into a pipe (darvrun |
# less), or with its input from a file: it says on standard error that it needs
# a terminal, ends with a non-zero status, and writes nothing to the pipe, no
# escape sequence in particular. The terminal is left as it was: its modes as
# before, and nothing cleared (both messages of each program stay in view).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cat >"$E2E_DIR/starts.sh" <<'EOF'
stty -a >stty.before
for program in darv darvrun darvsplt; do
  "$DARV_BUILD/$program" | cat >"$program.piped"
  echo "${PIPESTATUS[0]}" >"$program.piped-status"
  "$DARV_BUILD/$program" </dev/null
  echo "$?" >"$program.from-file-status"
done
stty -a >stty.after
echo "all started"
EOF
e2e_start 80 25 "DARV_BUILD=$DARV_BUILD bash starts.sh"
e2e_wait_for "all started"

for program in darv darvrun darvsplt; do
  e2e_check "$program | cat: nothing written into the pipe" test -e "$E2E_DIR/$program.piped" -a ! -s "$E2E_DIR/$program.piped"
  e2e_check "$program | cat: a non-zero status" test "$(cat "$E2E_DIR/$program.piped-status")" -ne 0
  e2e_check "$program < file: a non-zero status" test "$(cat "$E2E_DIR/$program.from-file-status")" -ne 0
  e2e_check "$program says why, twice" test "$(e2e_screen | grep -c "^$program needs a terminal")" = 2
done
e2e_check "the terminal's modes are as before" cmp -s "$E2E_DIR/stty.before" "$E2E_DIR/stty.after"
e2e_finish
