#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail
packages=(cmake ninja-build g++ make libgtest-dev libgmock-dev libbenchmark-dev tmux clang libclang-rt-dev locales
  libncurses-dev  # only for bench/presenter_bytes_bench, the bytes beside ncurses
  dpkg-dev file lintian  # make package (dpkg-shlibdeps; CPack finds the programs with file) and its check
  groff-base mandoc man-db  # the manual pages test, and man -l on the installed pages
  python3  # the test that reads darvcsv's CSV with Python's csv module
  valgrind)  # make bench: the instruction counts of bench/callgrind_runs.sh
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
