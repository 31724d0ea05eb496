#!/usr/bin/env bash
# The Debian package as a user gets it: built from this build, checked by
# lintian (no error, no warning), unpacked into a scratch root with dpkg -x. The
# installed darvrun, started with a copy of the sample as its folder and with
# nothing of the build on PATH, finds the installed darv beside itself, which
# shows its start screen and loads the sample; the installed darv started in a
# copy of examples/ finds the sample there.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cpack -G DEB --config "$DARV_BUILD/CPackConfig.cmake" -B "$E2E_DIR/package" >"$E2E_DIR/cpack.log" 2>&1 ||
  { cat "$E2E_DIR/cpack.log" >&2; exit 1; }
deb=$(echo "$E2E_DIR"/package/darv_*.deb)
version=$(dpkg-deb -f "$deb" Version)
e2e_check "the package is named darv_<version>_<arch>.deb" \
  test "$(basename "$deb")" = "darv_${version}_$(dpkg --print-architecture).deb"
e2e_check "the package's version is the programs' version" test "$version" = "$("$DARV_BUILD/darv" --version | cut -d' ' -f2)"
e2e_check "the library dependencies were computed" grep -q '^Depends: .*libc6' <(dpkg-deb -f "$deb")

lintian_says=$(lintian "$deb" 2>&1 | grep -E '^[EW]: ' || true)
e2e_check "lintian finds no error and no warning${lintian_says:+: $lintian_says}" test -z "$lintian_says"

root=$E2E_DIR/root
dpkg-deb -x "$deb" "$root"
doc=$root/usr/share/doc/darv
for file in usr/bin/darv usr/bin/darvrun usr/bin/darvsplt usr/bin/darvcsv usr/share/man/man1/darv.1.gz \
  usr/share/man/man1/darvrun.1.gz usr/share/man/man1/darvsplt.1.gz usr/share/man/man1/darvcsv.1.gz usr/share/man/man5/darv.5.gz usr/share/doc/darv/copyright \
  usr/share/doc/darv/changelog.gz usr/share/doc/darv/README.md usr/share/doc/darv/examples/STOCK.DAR; do
  e2e_check "installed: /$file" test -s "$root/$file"
done
e2e_check "the copyright file holds the MIT licence" grep -q "Permission is hereby granted, free of charge" "$doc/copyright"
e2e_check "the installed page of darv reads as a manual page" grep -q "darv \[folder\]" <(man -l "$root/usr/share/man/man1/darv.1.gz" 2>/dev/null)
e2e_check "the installed darvcsv writes the sample as CSV" \
  grep -q '^ITEM,' <("$root/usr/bin/darvcsv" export "$doc/examples/STOCK.DAR")

# The sample in a folder of the user's; nothing of the build or of the package
# on PATH, and the folder named on the command line, not entered first.
cp -r "$doc/examples" "$E2E_DIR/stock"
e2e_darv_start_and_load "PATH=/usr/bin:/bin $root/usr/bin/darvrun $E2E_DIR/stock" stock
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
e2e_darv_restart_and_load "PATH=/usr/bin:/bin sh -c 'cd $E2E_DIR/examples && exec $root/usr/bin/darv'" stock
e2e_type VO
e2e_wait_for "Which Record #"
e2e_check "darv started in a copy of examples/ finds the sample's 12 records" e2e_row_has 2 "You have  12  Records"
e2e_finish
