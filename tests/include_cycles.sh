#!/usr/bin/env bash
# The includes of the program's source folders go one way: no two files (a
# header and its source count as one) include each other, directly or around a
# circle. core/state.h and core/database_file.h include none of the program's
# headers; the main loop and File menu headers are included by nothing below
# them; browse/ is included by no file of edit/ or report/, and in core/ only by
# the main loop and the program reset, which call its commands and its reset.
# Fails with the files concerned.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
folders=()
for d in console core menu formula edit browse report split launcher csv; do [ -d "$d" ] && folders+=("$d"); done

# One line "includer included" per include, both without their extension.
edges() {
  find "${folders[@]}" \( -name '*.cpp' -o -name '*.h' \) | sort | while read -r file; do
    { grep -o '^#include "[^"]*"' "$file" || true; } | sed 's/^#include "//; s/"$//' | while read -r included; do
      [ -f "$included" ] || included="$(dirname "$file")/$included"
      if [ "${file%.*}" != "${included%.*}" ]; then echo "${file%.*} ${included%.*}"; fi
    done
  done
}

status=0
graph=$(edges)
if ! loop=$(tsort <<<"$graph" 2>&1 >/dev/null) || [ -n "$loop" ]; then
  echo "includes that go around a circle:"
  echo "$loop"
  status=1
fi
for bottom in core/state core/database_file; do
  if grep '^#include "' "$bottom.h"; then
    echo "$bottom.h is the bottom of the modules and includes none of their headers"
    status=1
  fi
done
allowed_includers() {
  case $1 in
    core/main_loop) echo "core/darv_main" ;;
    core/file_menu) echo "core/main_loop" ;;
  esac
}
for top in core/main_loop core/file_menu; do
  while read -r includer included; do
    [ "$included" = "$top" ] || continue
    [ "$includer" = "$(allowed_includers "$top")" ] && continue
    echo "$includer includes $top.h, which only the level above it may include"
    status=1
  done <<<"$graph"
done
while read -r includer included; do
  case $included in browse/*) ;; *) continue ;; esac
  case $includer in
    core/main_loop | core/program_reset) ;;
    core/* | edit/* | report/*)
      echo "$includer includes $included.h: browse/ stands above core/, edit/ and report/"
      status=1
      ;;
  esac
done <<<"$graph"
[ $status -eq 0 ] && echo "includes go one way"
exit $status
