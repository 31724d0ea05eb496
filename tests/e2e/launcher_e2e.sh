#!/usr/bin/env bash
# darvrun in a real terminal, around a stand-in main program that waits for a
# "go" file, notes its runs and leaves report.src as REPORT.LIS. darvrun runs the
# darv beside itself, so a copy of it stands beside the stand-in in bin/; a darv
# left in the data folder is never run.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cd "$E2E_DIR"
mkdir bin
cp "$DARV_BUILD/darvrun" bin/darvrun
cat > darv <<'SCRIPT'
#!/bin/sh
echo "the data folder's darv was run" >> problems
SCRIPT
cat > bin/darv <<'SCRIPT'
#!/bin/sh
while [ ! -e go ]; do sleep 0.05; done
rm -f go
stty -g > stty.child
[ -e REPORT.LIS ] && echo "old report still there" >> problems
printf '\033[H\033[2JSTAND-IN DARV run %s\n' "$(wc -l < runs 2>/dev/null || echo 0)"
echo run >> runs
if [ -e report.src ]; then cp report.src REPORT.LIS; fi
SCRIPT
cat > bin/lp <<'SCRIPT'
#!/bin/sh
printf '%s\n' "$@" > lp.args
SCRIPT
# Runs darvrun with the terminal's settings noted before and after.
cat > run.sh <<SCRIPT
#!/bin/sh
stty -g > stty.before
PATH="$E2E_DIR/bin:\$PATH" LPT1="$E2E_DIR/lpt1.out" sh -c 'echo \$\$ > darvrun.pid; exec "$E2E_DIR/bin/darvrun"'
echo "status=\$?" > status
stty -g > stty.after
SCRIPT
chmod +x darv bin/darv bin/lp run.sh

{ for i in $(seq 1 23); do echo "report line $i"; done
  printf '%0100d\n' 0 | tr 0 L
  echo "tail line"; } > report.src

wait_file() { e2e_eventually test -e "$1" || { echo "no file $1" >&2; return 1; }; }
row_is() { [ "$(e2e_row "$1")" = "$2" ]; }
row_has() { e2e_row "$1" | grep -qF -- "$2"; }
screen_lacks() { ! e2e_screen | grep -qF -- "$1"; }
# Starts a new session of run.sh and lets the main program finish its first run.
start_launcher() {
  rm -f status stty.before stty.after runs darvrun.pid
  e2e_tmux kill-session -t t 2>/dev/null || true
  e2e_start 80 25 ./run.sh
  e2e_wait_for "Loading D.A.R.V. -- please wait !"
}

# --- The box, the pager, the ports, PRINT, R and E.
start_launcher
e2e_check "loading message on row 1" row_is 1 "Loading D.A.R.V. -- please wait !"
touch go
e2e_wait_for "REPORT OPTIONS:"
e2e_check "the main program gets the terminal in its normal mode" cmp -s stty.before stty.child
e2e_check "box over the main program's screen" row_has 1 "STAND-IN DARV run 0"
e2e_check "box top border" row_is 8 "╔$(printf '═%.0s' $(seq 1 77))╗"
e2e_check "box option row" row_is 11 "║                │   V   │  View on screen.                                   ║"
e2e_check "box arrow row" row_is 18 "║                │>>   <<│                                                    ║"

e2e_keys x
e2e_wait_for "Please"
e2e_check "wrong key: Please at column 9" row_has 18 "║       Please   │>>   <<│"
e2e_wait_for "Press correct key"
e2e_check "wrong key: second message at column 29" row_has 18 "│>>   <<│  Press correct key"
e2e_eventually screen_lacks "Press correct key" || true
e2e_check "row 18 restored" row_is 18 "║                │>>   <<│                                                    ║"
e2e_keys Up
e2e_wait_for "Please"
e2e_check "an arrow key is a wrong key too" row_has 18 "Please"
e2e_eventually screen_lacks "Press correct key" && e2e_eventually screen_lacks "Please" || true

e2e_keys v
e2e_wait_for "[ENTER] for more, [ESC] to cancel .."
e2e_check "line 23 shown above the prompt" row_is 23 "report line 23"
e2e_check "nothing of the second page yet" screen_lacks "tail line"
e2e_keys Enter
e2e_wait_for "Strike a key when ready . . ."
e2e_check "long line cut to 79" row_is 21 "$(printf '%079d' 0 | tr 0 L)"
e2e_check "last line shown" row_is 22 "tail line"
e2e_keys z
e2e_eventually screen_lacks "Strike a key" || true
e2e_wait_for "REPORT OPTIONS:"
e2e_check "screen cleared before the box" row_is 1 ""

e2e_keys V
e2e_wait_for "[ENTER] for more, [ESC] to cancel .."
e2e_keys Escape
e2e_eventually screen_lacks "[ENTER] for more" || true
e2e_wait_for "REPORT OPTIONS:"
e2e_check "ESC leaves the pager at once" screen_lacks "Strike a key"

e2e_keys 1
e2e_check "LPT1 gets the report byte for byte" e2e_eventually cmp -s REPORT.LIS lpt1.out

e2e_keys p
e2e_check "PRINT hands the report to lp" e2e_eventually grep -qsx REPORT.LIS lp.args
e2e_wait_for "REPORT OPTIONS:"

e2e_keys r
e2e_eventually row_has 18 "Loading D.A.R.V." || true
e2e_check "R writes the loading message inside row 18" row_has 18 "│>> Loading D.A.R.V. -- please wait !"
e2e_check "R deletes the report before the run" [ ! -e REPORT.LIS ]
touch go
e2e_wait_for "STAND-IN DARV run 1"
e2e_wait_for "REPORT OPTIONS:"
e2e_keys e
wait_file status
e2e_check "E ends with status 0" e2e_eventually grep -qsx status=0 status
e2e_check "E blanks rows 6 to 23" bash -c "for r in \$(seq 6 23); do [ -z \"\$(tmux -L $E2E_SOCKET capture-pane -t t -p | sed -n \${r}p | tr -d ' ')\" ] || exit 1; done"
e2e_check "E leaves row 1" row_has 1 "STAND-IN DARV run 1"
wait_file stty.after
e2e_check "terminal restored after E" e2e_eventually cmp -s stty.before stty.after
e2e_check "the main program never saw an old report, and the data folder's darv never ran" [ ! -e problems ]

# --- A run without a report ends at once; Ctrl+C at the box ends the launcher.
rm report.src
start_launcher
touch go
wait_file stty.after
e2e_check "no report: ends at once" e2e_eventually grep -qsx status=0 status
e2e_check "no report: no box" screen_lacks "REPORT OPTIONS:"
e2e_check "no report: terminal restored" e2e_eventually cmp -s stty.before stty.after

echo "only line" > report.src
start_launcher
touch go
e2e_wait_for "REPORT OPTIONS:"
e2e_keys C-c
wait_file stty.after
e2e_check "Ctrl+C ends the launcher" e2e_eventually grep -qsx status=0 status
e2e_check "Ctrl+C: terminal restored" e2e_eventually cmp -s stty.before stty.after
e2e_check "Ctrl+C: the box stays whole" row_is 18 "║                │>>   <<│                                                    ║"
e2e_check "Ctrl+C: its bottom border too" row_is 19 "╚$(printf '═%.0s' $(seq 1 77))╝"
e2e_check "Ctrl+C: told on a fresh line below the box" row_is 20 "^C"
e2e_check "Ctrl+C: the shell goes on below it" e2e_wait_row 21 "[exit 0]"

# --- A signal at the box: the terminal is put back before the launcher dies.
start_launcher
touch go
e2e_wait_for "REPORT OPTIONS:"
kill -TERM "$(cat darvrun.pid)"
wait_file stty.after
e2e_check "SIGTERM: terminal restored" e2e_eventually cmp -s stty.before stty.after
e2e_check "SIGTERM: the shell goes on below the box" e2e_wait_row 20 "Terminated"

# --- No main program anywhere: the interpreter's message stays on the screen.
mkdir alone
cp "$DARV_BUILD/darvrun" alone/darvrun
e2e_tmux kill-session -t t 2>/dev/null || true
e2e_tmux new-session -d -s t -x 80 -y 25 -c "$E2E_DIR/alone" \
  "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color PATH=/usr/bin:/bin COMSPEC= ./darvrun; echo '[exit '\$?']'; sleep 600"
e2e_wait_for "[exit 0]"
e2e_check "not found: the interpreter says so" bash -c "tmux -L $E2E_SOCKET capture-pane -t t -p | grep -q 'darv.*not found'"
e2e_check "not found: the message is still there above the prompt" row_has 1 "Loading D.A.R.V. -- please wait !"

# --- With the real main program (when it is built): found beside darvrun, and
# quitting it without a report ends the launcher at once.
if [ -x "$DARV_BUILD/darv" ]; then
  mkdir real
  cat > real/run.sh <<SCRIPT
#!/bin/sh
"$DARV_BUILD/darvrun"
echo "status=\$?" > status
SCRIPT
  chmod +x real/run.sh
  e2e_tmux kill-session -t t 2>/dev/null || true
  e2e_tmux new-session -d -s t -x 80 -y 25 -c "$E2E_DIR/real" \
    "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color PATH=/usr/bin:/bin ./run.sh; sleep 600"
  e2e_wait_for "I N S T R U C T I O N S" 20
  e2e_keys q
  wait_file real/status
  e2e_check "real darv: quitting without a report ends the launcher" e2e_eventually grep -qsx status=0 real/status
  e2e_check "real darv: no box" screen_lacks "REPORT OPTIONS:"
else
  echo "skipped: no $DARV_BUILD/darv to run with the launcher"
fi

e2e_finish
