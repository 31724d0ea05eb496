#!/usr/bin/env bash
# Every manual page in man/ renders without a single warning of groff (-ww: all
# of them), and every program the build makes has its page in section 1.
# Usage: manual_pages_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$1
build=$2
failed=0
pages=("$source_dir"/man/*.[1-8])
[ -e "${pages[0]}" ] || { echo "FAILED: no manual pages in $source_dir/man" >&2; exit 1; }
for page in "${pages[@]}"; do
  warnings=$(groff -man -ww -z "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "FAILED: $(basename "$page") renders with warnings:" >&2
    echo "$warnings" >&2
    failed=1
  else
    echo "ok: $(basename "$page") renders without a warning"
  fi
done
for program in darv darvrun darvsplt darvcsv; do
  [ -x "$build/$program" ] || continue
  if [ -f "$source_dir/man/$program.1" ]; then
    echo "ok: $program has its page"
  else
    echo "FAILED: $program has no manual page man/$program.1" >&2
    failed=1
  fi
done
exit "$failed"
