#!/usr/bin/env bash
# darvrun under faults: blocked printers, signals, odd terminals and key floods,
# around a stand-in main program that waits for a "go" file, notes its pid and
# leaves report.src as REPORT.LIS.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cd "$E2E_DIR"
# darvrun runs the darv beside itself: a copy of it stands beside the stand-in.
cp "$DARV_BUILD/darvrun" darvrun
cat > darv <<'SCRIPT'
#!/bin/sh
echo $$ > darv.pid
while [ ! -e go ]; do sleep 0.05; done
rm -f go
printf '\033[H\033[2JSTAND-IN DARV\n'
if [ -e report.src ]; then cp report.src REPORT.LIS; fi
SCRIPT
# Runs darvrun (through the wrapper in $WRAP, if any) with the terminal's
# settings noted before and after; a Ctrl+C meant for darv does not end it.
cat > run.sh <<SCRIPT
#!/bin/sh
trap : INT
stty -g > stty.before
\$WRAP sh -c 'echo \$\$ > darvrun.pid; exec "$E2E_DIR/darvrun"'
echo "status=\$?" > status
stty -g > stty.after
SCRIPT
# Sets the terminal's file to non-blocking mode, then runs the command.
cat > nonblocking <<'SCRIPT'
#!/usr/bin/perl
use Fcntl;
fcntl(STDIN, F_SETFL, fcntl(STDIN, F_GETFL, 0) | O_NONBLOCK) or die "fcntl: $!";
exec @ARGV;
SCRIPT
# A printer command that reads nothing.
cat > stalled <<'SCRIPT'
#!/bin/sh
echo $$ > stalled.pid
exec sleep 60
SCRIPT
chmod +x darv run.sh nonblocking stalled
for i in $(seq 1 30); do echo "report line $i"; done > report.src

wait_file() { local i; for ((i = 0; i < 200; i++)); do [ -e "$1" ] && return 0; sleep 0.05; done; echo "no file $1" >&2; return 1; }
# eventually COMMAND...: true once the command succeeds within five seconds.
eventually() { local i; for ((i = 0; i < 100; i++)); do "$@" && return 0; sleep 0.05; done; return 1; }
row_is() { [ "$(e2e_row "$1")" = "$2" ]; }
row_has() { e2e_row "$1" | grep -qF -- "$2"; }
screen_has() { e2e_screen | grep -qF -- "$1"; }
alive() { kill -0 "$1" 2>/dev/null; }
gone() { ! alive "$1"; }
# start_box [VAR=VALUE...]: a new session of run.sh with the settings given, up to the box.
start_box() {
  rm -f status stty.before stty.after darvrun.pid darv.pid go
  e2e_tmux kill-session -t t 2>/dev/null || true
  e2e_start 80 "${ROWS:-25}" env "$@" ./run.sh
  wait_file darv.pid
  touch go
  e2e_wait_for "REPORT OPTIONS:"
}
ARROWS="║                │>>   <<│                                                    ║"

# --- Standard input set to non-blocking: the box waits for a key all the same.
start_box WRAP=./nonblocking
e2e_keys v
e2e_check "non-blocking input: the box waits and takes the key" e2e_wait_for "[ENTER] for more, [ESC] to cancel .." 3
e2e_keys Escape
e2e_wait_for "REPORT OPTIONS:"
e2e_keys e
e2e_check "non-blocking input: E ends the launcher" eventually grep -qsx status=0 status

# --- SIGTERM or SIGHUP while darv runs: passed on to it, then the terminal put back.
for signal in TERM HUP; do
  rm -f status stty.before stty.after darvrun.pid darv.pid go
  e2e_tmux kill-session -t t 2>/dev/null || true
  e2e_start 80 25 ./run.sh
  wait_file darv.pid
  kill -"$signal" "$(cat darvrun.pid)"
  e2e_check "SIG$signal while darv runs: darv gets it" eventually gone "$(cat darv.pid)"
  e2e_check "SIG$signal while darv runs: the launcher ends" eventually gone "$(cat darvrun.pid)"
  wait_file stty.after
  e2e_check "SIG$signal while darv runs: terminal restored" cmp -s stty.before stty.after
done

# --- Ctrl+C while darv runs is darv's: the launcher goes on (no report: it ends
# with status 0, not by the signal).
rm -f status darvrun.pid darv.pid go
e2e_tmux kill-session -t t 2>/dev/null || true
e2e_start 80 25 ./run.sh
wait_file darv.pid
e2e_keys C-c
e2e_check "Ctrl+C while darv runs: darv ends" eventually gone "$(cat darv.pid)"
e2e_check "Ctrl+C while darv runs: the launcher goes on and ends with status 0" eventually grep -qsx status=0 status

# --- SIGTSTP from outside at the box: the shell gets its terminal back; fg
# draws the box again.
rm -f darvrun.pid darv.pid go stty.before stty.stopped
e2e_tmux kill-session -t t 2>/dev/null || true
e2e_start 80 25 "PS1='ready> '" sh -i
e2e_wait_for "ready>"
e2e_type "stty -g > stty.before; sh -c 'echo \$\$ > darvrun.pid; exec \"$E2E_DIR/darvrun\"'"
e2e_keys Enter
wait_file darv.pid
touch go
e2e_wait_for "REPORT OPTIONS:"
kill -TSTP "$(cat darvrun.pid)"
e2e_wait_for "Stopped"
e2e_type "stty -g > stty.stopped"
e2e_keys Enter
e2e_check "SIGTSTP: the shell's terminal is usable" eventually cmp -s stty.before stty.stopped
e2e_type "clear; fg"
e2e_keys Enter
e2e_check "SIGTSTP then fg: the box is drawn again" e2e_wait_for "REPORT OPTIONS:" 5
e2e_check "SIGTSTP then fg: the arrow row too" eventually row_is 18 "$ARROWS"
e2e_keys v
e2e_check "SIGTSTP then fg: keys act again" e2e_wait_for "[ENTER] for more, [ESC] to cancel .." 5
e2e_keys Escape
e2e_wait_for "REPORT OPTIONS:"
e2e_keys e
e2e_check "SIGTSTP then fg: E ends the launcher" e2e_wait_for "ready>" 5

# --- A terminal of 80 x 24: the box and a whole page of the pager fit.
ROWS=24 start_box
e2e_check "80 x 24: the box" row_is 18 "$ARROWS"
e2e_keys v
e2e_wait_for "[ENTER] for more, [ESC] to cancel .."
e2e_check "80 x 24: the page's first line stays on the screen" row_is 1 "report line 1"
e2e_check "80 x 24: the prompt on row 24" row_has 24 "[ENTER] for more, [ESC] to cancel .."
e2e_keys Enter
e2e_wait_for "Strike a key when ready . . ."
e2e_check "80 x 24: the next page goes on with the next line" screen_has "report line 23"
e2e_keys z
e2e_wait_for "REPORT OPTIONS:"
e2e_keys e
e2e_check "80 x 24: E ends the launcher" eventually grep -qsx status=0 status

# --- Too small a window: a notice, keys dropped, the box drawn again when it is
# large enough; the same in the pager.
start_box
e2e_tmux resize-window -t t -x 60 -y 20
e2e_check "too small: a notice with the needed size first" e2e_wait_for "80x24 needed" 5
e2e_check "too small: the notice names darvrun" e2e_wait_for "darvrun needs a window" 5
e2e_check "too small: wrapped, the window's size shown" e2e_wait_for "this one is 60 x 20." 5
e2e_keys e
e2e_tmux resize-window -t t -x 80 -y 25
e2e_check "large enough again: the box is drawn again" eventually row_is 18 "$ARROWS"
e2e_check "large enough again: the box's top too" row_is 8 "╔$(printf '═%.0s' $(seq 1 77))╗"
e2e_check "the E typed under the notice was dropped" alive "$(cat darvrun.pid)"
e2e_keys v
e2e_wait_for "[ENTER] for more, [ESC] to cancel .."
e2e_tmux resize-window -t t -x 79 -y 25
e2e_check "too small in the pager: the notice" e2e_wait_for "80x24 needed" 5
e2e_tmux resize-window -t t -x 90 -y 30
e2e_check "large enough again: the page is drawn again" eventually row_is 23 "report line 23"
e2e_check "large enough again: the page prompt too" row_has 25 "[ENTER] for more, [ESC] to cancel .."
e2e_keys Escape
e2e_wait_for "REPORT OPTIONS:"
e2e_keys e
e2e_check "after the resizes E ends the launcher" eventually grep -qsx status=0 status

# --- Wrong keys: keys typed during the pause are dropped, Ctrl+C acts at once.
start_box
e2e_type xxxxxxxx
e2e_wait_for "Please"
e2e_check "a burst of wrong keys: one pause only" eventually row_is 18 "$ARROWS"
e2e_keys e
e2e_check "a burst of wrong keys: the key after the pause counts" eventually grep -qsx status=0 status

start_box
e2e_keys x e
e2e_wait_for "Please"
eventually row_is 18 "$ARROWS" || true
e2e_keys v
e2e_check "the E typed during the pause was dropped" e2e_wait_for "[ENTER] for more, [ESC] to cancel .." 3
e2e_keys Escape
e2e_wait_for "REPORT OPTIONS:"
e2e_keys x
e2e_wait_for "Please"
e2e_keys C-c
e2e_check "Ctrl+C during the pause ends the launcher" eventually grep -qsx status=0 status
e2e_check "Ctrl+C acted during the pause, before row 18 was restored" row_has 18 "Please"

# --- A printer that takes nothing: Escape or Ctrl+C cancels the copy, and the
# box is back with the reason on row 20.
mkfifo lpt.fifo
start_box LPT1="$E2E_DIR/lpt.fifo"
e2e_keys 1
e2e_keys Escape
e2e_check "FIFO nobody reads: Escape cancels the copy" e2e_wait_for "*** ERROR ***  Printing cancelled" 5
e2e_check "FIFO nobody reads: the message on row 20" row_is 20 "*** ERROR ***  Printing cancelled"
e2e_check "FIFO nobody reads: the box is back" row_is 18 "$ARROWS"
e2e_keys e
e2e_check "FIFO nobody reads: E ends the launcher" eventually grep -qsx status=0 status

mv report.src report.short
head -c 1000000 /dev/zero | tr '\0' 'r' > report.src
rm -f stalled.pid
start_box "LPT1='|./stalled'"
e2e_keys 1
wait_file stalled.pid
e2e_keys C-c
e2e_check "a command that reads nothing: Ctrl+C cancels the copy" e2e_wait_for "*** ERROR ***  Printing cancelled" 5
e2e_check "a command that reads nothing: it is ended" eventually gone "$(cat stalled.pid)"
e2e_check "Ctrl+C during a copy leaves the launcher running" alive "$(cat darvrun.pid)"
e2e_keys e
e2e_check "after the cancelled copy E ends the launcher with status 0" eventually grep -qsx status=0 status
mv report.short report.src

e2e_finish
