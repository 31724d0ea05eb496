#!/usr/bin/env bash
# The terminal machine in a real terminal (tmux): line drawing, colours, keys
# of several terminal kinds, the mouse, an outside program, the notice of a
# small window, and the terminal put back after a normal end, SIGTERM, SIGHUP
# SIGQUIT, SIGABRT and a stop from outside; a hang-up ends it even with SIGHUP
# blocked; a terminal left non-blocking still gets every byte.
source "$(dirname "$0")/lib.sh"

probe=$DARV_BUILD/pc_probe
# Runs the probe between two `stty -a`, writing its pid first.
cat >"$E2E_DIR/run.sh" <<SCRIPT
stty -a >before
sh -c 'echo \$\$ >pid; exec "$probe"'
stty -a >after
echo "[stty saved]"
SCRIPT

# kill_probe SIGNAL: the probe, by the pid it wrote.
kill_probe() { kill "-$1" "$(cat "$E2E_DIR/pid")"; }
same_modes() { e2e_wait_for "[stty saved]" 5 >/dev/null && diff "$E2E_DIR/before" "$E2E_DIR/after"; }
keys_row() { e2e_row 8; }
# Ends the tmux server and waits until it is gone, for the next e2e_start.
server_gone() { ! e2e_tmux list-sessions >/dev/null 2>&1; }
end_session() {
  e2e_tmux kill-server 2>/dev/null || true
  e2e_eventually server_gone
}

# --- drawing, keys, mouse, normal end ---
e2e_start 80 25 sh run.sh
e2e_wait_for "PC PROBE"
e2e_check "box drawn with line-drawing characters" \
  grep -qF "╔══════" <(e2e_row 1)
e2e_check "accented and shade characters" grep -qF "║ PC PROBE é ░▒▓█" <(e2e_row 2)
e2e_check "box in bright white on blue" grep -qF $'\e[97m\e[44m' <(e2e_screen_escapes | sed -n 1p)
e2e_check "colours shown" grep -qF $'\e[31m' <(e2e_screen_escapes | sed -n 5p)

e2e_keys Up F1 Home
e2e_wait_row 8 "0,72 0,59 0,71"
# A lone Escape is a key once the wait for the rest of a sequence has run out.
e2e_keys Escape
e2e_wait_row 8 "0,71 27,1"
e2e_type "é"
e2e_keys C-c C-z
e2e_wait_for "26,0"
e2e_check "xterm keys, lone Escape, UTF-8, Ctrl+C and Ctrl+Z as codes" \
  grep -qF "0,72 0,59 0,71 27,1 130,0 3,0 26,0" <(keys_row)

e2e_type c  # clears the row
e2e_type $'\e[1;5D'
e2e_type $'\e[1;3A'
e2e_type $'\e[[A'
e2e_type $'\eOa'
e2e_type $'\e[3~'
e2e_type $'\e[99~'
e2e_type "x"
e2e_wait_for "120,0"
e2e_check "Ctrl/Alt arrows, Linux-console F1, rxvt Ctrl+Up, Del; unknown swallowed" \
  grep -qF "0,115 0,152 0,59 0,141 0,83 120,0" <(keys_row)

e2e_type $'\e[<0;5;3M'
e2e_wait_for "mouse 4,2 L- presses 1"
e2e_type $'\e[<0;5;3m'
e2e_check "mouse press and release in cells" e2e_wait_for "mouse 4,2 -- presses 1"
e2e_type $'\e[<0;7;4M\e[<0;7;4m'
e2e_check "a click in one write is still a press and a release" e2e_wait_for "mouse 6,3 -- presses 2"

e2e_type s
e2e_check "child runs on the normal screen" e2e_wait_for "child ran"
e2e_check "screen repainted after the child" e2e_wait_for "child status 0"
e2e_check "child got the terminal in its normal modes" diff "$E2E_DIR/before" "$E2E_DIR/child_stty"
e2e_type c
e2e_keys Down
e2e_check "raw keys again after the child" e2e_wait_for "0,80"
e2e_check "box repainted" grep -qF "║ PC PROBE é" <(e2e_row 2)

e2e_keys q
e2e_wait_for "probe ended"
e2e_check "last screen stays, shell text below it" grep -qF "probe done" <(e2e_row 21)
e2e_check "terminal modes back after the end" same_modes
end_session

# --- SIGTERM, SIGHUP, SIGQUIT and SIGABRT put the terminal back ---
for signal in TERM HUP QUIT ABRT; do
  rm -f "$E2E_DIR/after"
  e2e_start 80 25 sh run.sh
  e2e_wait_for "PC PROBE"
  kill_probe "$signal"
  e2e_check "terminal modes back after SIG$signal" same_modes
  end_session
done

# --- a stop from outside hands the terminal back; SIGCONT takes it again ---
e2e_start 80 25 sh run.sh
e2e_wait_for "PC PROBE"
pane_tty=$(e2e_tmux display-message -p -t t '#{pane_tty}')
pane_modes() { stty -F "$pane_tty" -a; }
normal_modes() { diff -q "$E2E_DIR/before" <(pane_modes) >/dev/null; }
raw_modes() { pane_modes | grep -q -- "-icanon"; }
kill_probe TSTP
e2e_check "normal modes while stopped" e2e_eventually normal_modes
kill_probe CONT
e2e_check "raw modes again after SIGCONT" e2e_eventually raw_modes
e2e_keys Up
e2e_check "keys read again after SIGCONT" e2e_wait_for "0,72"
e2e_keys q
e2e_wait_for "probe ended"
end_session

# --- a hang-up ends the probe, also when its starter left SIGHUP blocked,
# while it waits for a key and while it shows the notice of a small window ---
# Running, or stopped: anything but gone or a zombie.
alive() { [ -r "/proc/$1/stat" ] && ! grep -q ') Z' "/proc/$1/stat"; }
gone_soon() {
  for _ in $(seq 50); do alive "$1" || return 0; sleep 0.1; done
  kill -KILL "$1"
  return 1
}
for rows in 25 23; do
  e2e_start 80 "$rows" PROBE_BLOCK_HANGUP=1 sh run.sh
  if [ "$rows" = 25 ]; then e2e_wait_for "PC PROBE"; else e2e_wait_for "at least 80 x 24"; fi
  probe_pid=$(cat "$E2E_DIR/pid")
  end_session
  e2e_check "ends after a hang-up with SIGHUP blocked (80 x $rows)" gone_soon "$probe_pid"
done

# --- a small window shows the notice until it grows; keys typed meanwhile
# were typed blind and are dropped; 80 x 24 is enough ---
e2e_start 80 23 sh run.sh
e2e_check "notice in a window of 80 x 23" e2e_wait_for "at least 80 x 24"
e2e_tmux resize-window -t t -x 80 -y 25
e2e_check "grid back after growing" e2e_wait_for "PC PROBE"
e2e_tmux resize-window -t t -x 20 -y 5
e2e_check "the needed size first in a narrow window" e2e_wait_for "80x24 needed"
e2e_type "xyz"
e2e_keys Up
sleep 0.3
e2e_tmux resize-window -t t -x 80 -y 24
e2e_check "80 x 24 shows the grid" e2e_wait_for "PC PROBE"
e2e_keys Down
e2e_check "keys work again after the notice" e2e_wait_for "0,80"
no_blind_keys() { ! keys_row | grep -qE '0,72|120,0|121,0'; }
e2e_check "keys typed during the notice were dropped" no_blind_keys
e2e_keys q
e2e_wait_for "probe ended"
end_session

# --- exact colours under COLORTERM=truecolor ---
e2e_start 80 25 COLORTERM=truecolor sh run.sh
e2e_wait_for "PC PROBE"
e2e_check "box in the RGB of the EGA colours" \
  grep -qE $'\e\\[38;2;255;255;255m\e\\[48;2;0;0;170m' <(e2e_screen_escapes | sed -n 1p)
e2e_type n
e2e_wait_for "frame done"
only_last_frame() { [ "$(e2e_screen | sed -n 12,25p | sort -u)" = "        frame done" ]; }
e2e_check "a terminal left non-blocking gets every frame whole" only_last_frame
e2e_keys q
e2e_wait_for "probe ended"
end_session

# --- monochrome under NO_COLOR ---
e2e_start 80 25 NO_COLOR=1 sh run.sh
e2e_wait_for "PC PROBE"
e2e_check "monochrome reported" grep -qF "monochrome" <(e2e_row 6)
e2e_check "reverse video instead of colours" grep -qF $'\e[7m' <(e2e_screen_escapes | sed -n 1p)
no_colours() { ! e2e_screen_escapes | grep -qE $'\e\\[(3[0-7]|4[0-7]|9[0-7]|38;)'; }
e2e_check "no colour sent" no_colours
e2e_keys q
e2e_wait_for "probe ended"

e2e_finish
