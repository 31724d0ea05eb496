# Helpers for end-to-end tests: the built programs run in a private tmux server.
# Source this file; DARV_BUILD names the build directory (default: build/ beside the source).
set -euo pipefail
DARV_SOURCE=${DARV_SOURCE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
DARV_BUILD=${DARV_BUILD:-$DARV_SOURCE/build}
E2E_SOCKET="darv-e2e-$$-$RANDOM"
E2E_DIR=$(mktemp -d)
E2E_FAILED=0

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
  e2e_tmux kill-server 2>/dev/null || true
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

# e2e_start COLUMNS ROWS COMMAND...: runs the command in $E2E_DIR in a new session "t".
# E2E_ROWS, when set, caps the rows: the same run in a default terminal of 24 rows.
e2e_start() {
  local cols=$1 rows=$2
  shift 2
  if [ -n "${E2E_ROWS:-}" ] && [ "$rows" -gt "$E2E_ROWS" ]; then rows=$E2E_ROWS; fi
  # A server that is still going away makes the first try fail: try again.
  local try
  for try in 1 2 3 4 5 6 7 8 9 10; do
    e2e_tmux new-session -d -s t -x "$cols" -y "$rows" -c "$E2E_DIR" \
      "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color $* ; echo '[exit '\$?']'; sleep 600" \
      2>/dev/null && break
    sleep 0.1
  done
  e2e_tmux has-session -t t
  e2e_tmux set-option -t t status off >/dev/null
  e2e_tmux resize-window -t t -x "$cols" -y "$rows" 2>/dev/null || true
}

# e2e_keys KEY...: tmux send-keys (names like Enter, Up, or literal text with -l).
e2e_keys() { e2e_tmux send-keys -t t "$@"; }
e2e_type() { e2e_tmux send-keys -t t -l "$1"; }

e2e_screen() { e2e_tmux capture-pane -t t -p; }
# The screen with SGR attributes, for colour and reverse-video checks.
e2e_screen_escapes() { e2e_tmux capture-pane -t t -p -e; }

# e2e_eventually COMMAND...: polls the command until it succeeds; false when it
# has not within E2E_WAIT seconds (20 unless set: a loaded 2-core machine is slow).
e2e_eventually() {
  local i
  for ((i = 0; i < ${E2E_WAIT:-20} * 20; i++)); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  return 1
}

# e2e_shows TEXT...: the screen shows every TEXT (fixed strings) at once.
e2e_shows() {
  local screen text
  screen=$(e2e_screen)
  for text in "$@"; do
    grep -qF -- "$text" <<<"$screen" || return 1
  done
}

# e2e_timed_out WHAT: says what was waited for and shows the screen.
e2e_timed_out() {
  echo "timed out waiting for: $1" >&2
  echo "---- screen ----" >&2
  e2e_screen >&2
  return 1
}

# e2e_wait_for TEXT [SECONDS]: waits until the screen shows TEXT (fixed string).
e2e_wait_for() {
  E2E_WAIT=${2:-${E2E_WAIT:-20}} e2e_eventually e2e_shows "$1" || e2e_timed_out "$1"
}

# e2e_wait_all TEXT...: waits until the screen shows every TEXT at once.
e2e_wait_all() { e2e_eventually e2e_shows "$@" || e2e_timed_out "$*"; }

# e2e_row N: screen row N (1-based), trailing blanks removed.
e2e_row() { e2e_screen | sed -n "${1}p" | sed 's/[[:space:]]*$//'; }
# e2e_row_has N TEXT: screen row N holds TEXT.
e2e_row_has() { grep -qF -- "$2" <<<"$(e2e_row "$1")"; }
# e2e_wait_row N TEXT: waits until screen row N holds TEXT.
e2e_wait_row() { e2e_eventually e2e_row_has "$1" "$2" || e2e_timed_out "row $1: $2"; }

# e2e_check DESCRIPTION COMMAND...: records a failure instead of stopping.
e2e_check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what" >&2; E2E_FAILED=1; fi
}

e2e_finish() { exit "$E2E_FAILED"; }

# darv at its main menu: Save under the current name, then Quit (nothing is left
# unsaved, so no question comes) and wait for the program to end.
e2e_darv_save_and_quit() {
  e2e_type "FS"
  e2e_wait_for "Filename:"
  e2e_keys Enter
  e2e_wait_for "File  Edit  View"
  e2e_type "Q"
  e2e_wait_for "[exit 0]"
}

# e2e_darv_file_command LETTER NAME: at darv's main menu, the File menu's
# command LETTER with the file name NAME; back at the main menu.
e2e_darv_file_command() {
  e2e_type F
  e2e_wait_for "Load  Create  Save  Delete  Merge  Quit"
  e2e_type "$1"
  e2e_wait_for "Filename:"
  e2e_type "$2"
  e2e_keys Enter
  e2e_wait_for "File  Edit  View  Search  Re-Sort  Print  About  Quit"
}

# e2e_darv_start_and_load COMMAND NAME: darv started by COMMAND in a new
# session, NAME loaded with the File menu, back at the main menu.
e2e_darv_start_and_load() {
  e2e_start 80 25 "$1"
  e2e_wait_for "I N S T R U C T I O N S"
  e2e_darv_file_command L "$2"
}

# e2e_darv_restart_and_load COMMAND NAME: the same after ending the session that runs.
e2e_darv_restart_and_load() {
  e2e_tmux kill-session -t t
  e2e_darv_start_and_load "$@"
}

# e2e_darv_print_menu: waits for darv's Print menu.
e2e_darv_print_menu() { e2e_wait_for "Edit-Parameters  Change-Order  Print  Labels  Budget  Quit"; }

# e2e_darv_set_where N: at the Print menu, Edit-Parameters, down to Where
# (parameter 17), Change, N, Quit; back at the Print menu.
e2e_darv_set_where() {
  local i
  e2e_type E
  e2e_wait_for "No-Change  Change  Quit"
  for ((i = 2; i < 17; i++)); do e2e_type N; sleep 0.05; done
  e2e_type C
  e2e_wait_for "Enter new parameter value"
  e2e_type "$1"
  e2e_keys Enter
  e2e_wait_for "No-Change  Change  Quit"
  e2e_type Q
  e2e_darv_print_menu
}
