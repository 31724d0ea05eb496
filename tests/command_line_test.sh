#!/usr/bin/env bash
# The command line of darv, darvsplt and darvrun, without a terminal: --help and
# --version on standard output with status 0; a usage error or a folder that
# cannot be entered on standard error with status 2; any start without a
# terminal refused with a message, a non-zero status and no escape sequence.
# Usage: command_line_test.sh BUILD_DIR VERSION
set -uo pipefail
build=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/plain-file"
mkdir "$scratch/data"
failed=0

# run PROGRAM ARGS...: the status, standard output and standard error of one start,
# with standard input from /dev/null and both outputs to files.
run() {
  "$@" </dev/null >"$scratch/out" 2>"$scratch/err"
  status=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}
check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what (status $status, out '$out', err '$err')" >&2; failed=1; fi
}
has() { grep -qF -- "$2" <<<"$1"; }
no_escape() { ! grep -q $'\e' "$scratch/out" "$scratch/err"; }

for program in darv darvsplt darvrun; do
  binary=$build/$program
  usage="Usage: $program [FOLDER]"

  run "$binary" --help
  check "$program --help: usage on stdout, status 0" \
    test "$status" = 0 -a -z "$err" -a "$(head -n 1 <<<"$out")" = "$usage"
  check "$program --help names its manual page" has "$out" "$program(1)"

  run "$binary" --version
  check "$program --version: name and version, status 0" test "$status" = 0 -a "$out" = "$program $version" -a -z "$err"

  # argument | what standard error says first
  while IFS='|' read -r arguments message; do
    read -ra words <<<"$arguments"
    run "$binary" "${words[@]}"
    check "$program $arguments: '$message', a usage line, status 2" \
      eval 'test "$status" = 2 -a -z "$out" && has "$err" "$program: $message" && has "$err" "$usage"'
  done <<LIST
-x|unknown option: -x
--helpme|unknown option: --helpme
--help extra|too many arguments: extra
$scratch/data other|one folder at most: other
-- $scratch/data other|one folder at most: other
LIST

  while IFS='|' read -r folder message; do
    run "$binary" "$folder"
    check "$program $folder: '$message', status 2, no screen" \
      eval 'test "$status" = 2 -a -z "$out" -a "$err" = "$program: cannot work in $folder: $message" && no_escape'
  done <<LIST
$scratch/missing|No such file or directory
$scratch/plain-file|Not a directory
LIST

  for arguments in "" "$scratch/data" "-- $scratch/data"; do
    read -ra words <<<"$arguments"
    run "$binary" "${words[@]}"
    check "$program $arguments without a terminal: a message, a non-zero status, no escape" \
      eval 'test "$status" != 0 -a -z "$out" && has "$err" "$program needs a terminal" && no_escape'
  done
done

# A folder the user may not enter (not for root, who may enter any).
if [ "$(id -u)" != 0 ]; then
  mkdir "$scratch/closed" && chmod 000 "$scratch/closed"
  run "$build/darv" "$scratch/closed"
  check "a folder that cannot be entered: status 2" test "$status" = 2 -a "$err" = "darv: cannot work in $scratch/closed: Permission denied"
  chmod 700 "$scratch/closed"
fi
exit "$failed"
