#!/usr/bin/env bash
# The Debian package as a user gets it: built from this build, checked by
# lintian (no error, no warning), unpacked into a scratch root with dpkg -x; and
# `cmake --install` of the same build into a prefix of its own, which must give
# the same files. The installed darvrun, started with a copy of the sample as its
# folder and with no program on PATH, finds the installed darv beside itself,
# which shows its start screen and loads the sample; the installed darv started
# in a copy of examples/ finds the sample there.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cpack -G DEB --config "$DARV_BUILD/CPackConfig.cmake" -B "$E2E_DIR/package" >"$E2E_DIR/cpack.log" 2>&1 ||
  { cat "$E2E_DIR/cpack.log" >&2; exit 1; }
deb=$(echo "$E2E_DIR"/package/darv_*.deb)
version=$(dpkg-deb -f "$deb" Version)
e2e_check "the package is named darv_<version>_<arch>.deb" \
  test "$(basename "$deb")" = "darv_${version}_$(dpkg --print-architecture).deb"
e2e_check "the package's version is the programs' version" test "$version" = "$("$DARV_BUILD/darv" --version | cut -d' ' -f2)"
e2e_check "the library dependencies were computed" grep -q '^Depends: .*libc6' <(dpkg-deb -f "$deb")

# lintian's own status too: a lintian that is missing or fails says nothing of the package.
lintian_output=$(lintian "$deb" 2>&1) && lintian_status=0 || lintian_status=$?
lintian_says=$(grep -E '^[EW]: ' <<<"$lintian_output" || true)
[ "$lintian_status" = 0 ] || echo "$lintian_output" >&2
e2e_check "lintian ran" test "$lintian_status" = 0
e2e_check "lintian finds no error and no warning${lintian_says:+: $lintian_says}" test -z "$lintian_says"

root=$E2E_DIR/root
dpkg-deb -x "$deb" "$root"
doc=$root/usr/share/doc/darv
# What must be there: every program the build made with its page, every page
# of man/ compressed as Debian does (gzip -9n), the documents and the sample.
for program in darv darvrun darvsplt darvcsv; do
  [ -x "$DARV_BUILD/$program" ] || continue
  e2e_check "installed: /usr/bin/$program" test -x "$root/usr/bin/$program"
  e2e_check "installed: the page of $program" test -s "$root/usr/share/man/man1/$program.1.gz"
done
for page in "$DARV_SOURCE"/man/*.[1-8]; do
  name=$(basename "$page")
  e2e_check "installed: $name, compressed with gzip -9n" \
    cmp -s <(gzip -9n -c "$page") "$root/usr/share/man/man${name##*.}/$name.gz"
done
for file in copyright changelog.gz README.md; do
  e2e_check "installed: /usr/share/doc/darv/$file" test -s "$doc/$file"
done
for file in "$DARV_SOURCE"/demo/*; do
  e2e_check "installed: the sample $(basename "$file")" cmp -s "$file" "$doc/examples/$(basename "$file")"
done
e2e_check "the changelog's last entry is this version" \
  grep -q "^darv ($version) " <(zcat "$doc/changelog.gz" | head -n 1)
e2e_check "the copyright file holds the MIT licence" grep -q "Permission is hereby granted, free of charge" "$doc/copyright"
e2e_check "the installed page of darv reads as a manual page" grep -q "darv \[folder\]" <(man -l "$root/usr/share/man/man1/darv.1.gz" 2>/dev/null)
e2e_check "the installed darvcsv writes the sample as CSV" \
  grep -q '^ITEM,' <("$root/usr/bin/darvcsv" export "$doc/examples/STOCK.DAR")

# cmake --install with a prefix and DESTDIR: the files of the package, and the
# licence beside them (the package has it in its copyright file).
DESTDIR="$E2E_DIR/destdir" cmake --install "$DARV_BUILD" --prefix /opt/darv >/dev/null
e2e_check "cmake --install gives the package's files, and LICENSE" diff \
  <(cd "$root/usr" && find . -type f | sort) \
  <(cd "$E2E_DIR/destdir/opt/darv" && find . -type f | grep -vx ./share/doc/darv/LICENSE | sort)
e2e_check "cmake --install: the licence" cmp -s "$DARV_SOURCE/LICENSE" "$E2E_DIR/destdir/opt/darv/share/doc/darv/LICENSE"

# The sample in a folder of the user's; no program at all on PATH (so darv can
# be found only beside darvrun), and the folder named on the command line, not
# entered first.
mkdir "$E2E_DIR/no-programs"
cp -r "$doc/examples" "$E2E_DIR/stock"
e2e_darv_start_and_load "PATH=$E2E_DIR/no-programs $root/usr/bin/darvrun $E2E_DIR/stock" stock
e2e_type VO
e2e_wait_for "Which Record #"
e2e_check "darv, started by the installed darvrun, loads the sample of the folder named" \
  e2e_row_has 2 "You have  12  Records"
e2e_type 1
e2e_keys Enter
e2e_check "the sample's first record" e2e_wait_for "Hex bolt M8"
e2e_type O
e2e_wait_for "File  Edit  View  Search  Re-Sort  Print  About  Quit"
e2e_type Q
e2e_check "without a report darvrun ends after darv, status 0" e2e_wait_for "[exit 0]"

cp -r "$doc/examples" "$E2E_DIR/examples"
e2e_darv_restart_and_load "sh -c 'cd $E2E_DIR/examples && PATH=$E2E_DIR/no-programs exec $root/usr/bin/darv'" stock
e2e_type VO
e2e_wait_for "Which Record #"
e2e_check "darv started in a copy of examples/ finds the sample's 12 records" e2e_row_has 2 "You have  12  Records"
e2e_finish
