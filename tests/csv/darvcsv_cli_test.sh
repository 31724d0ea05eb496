#!/usr/bin/env bash
# The built darvcsv as a user runs it: the demo to standard output, read by
# Python's csv module as the cells of the database file; standard input back
# to the same file; a CSV written by Python's csv writer imported and loaded;
# a database made under the name during an import left alone; the exit
# statuses of a refusal and a usage error.
# Usage: darvcsv_cli_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
source_dir=$(cd "${2:?source directory}" && pwd)
version=${3:?version}
darvcsv=$build/darvcsv
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$source_dir/demo/STOCK.DAR" .
fail() { echo "FAILED: $*" >&2; exit 1; }

"$darvcsv" export stock >stock.csv || fail "export to standard output"
python3 - STOCK.DAR stock.csv <<'PY' || fail "Python's csv module reads other cells"
import csv, sys
lines = open(sys.argv[1], 'rb').read().decode('cp437').split('\r\n')
records, fields = int(lines[0]), int(lines[1])
items = [line[1:-1] for line in lines[2:2 + fields + records * fields]]
expected = [items[:fields]] + [items[fields + r * fields:fields + (r + 1) * fields] for r in range(records)]
with open(sys.argv[2], newline='', encoding='utf-8') as f:
    rows = list(csv.reader(f))
assert rows == expected, (rows, expected)
assert any('ü' in cell for row in rows for cell in row), 'the accented names came through'
PY

"$darvcsv" import - COPY <stock.csv 2>messages.txt || fail "import from standard input"
cmp -s COPY.DAR STOCK.DAR || fail "the imported demo differs from STOCK.DAR"
grep -qx "darvcsv: COPY.DAR: 12 records of 8 fields written" messages.txt || fail "no written line: $(cat messages.txt)"

python3 - <<'PY'
import csv
with open('sheet.csv', 'w', newline='', encoding='utf-8-sig') as f:
    w = csv.writer(f, lineterminator='\n')
    w.writerow(['CUSTOMER', 'CITY', 'QTY#', 'PRICE$', 'TOTAL$!!F3*F4'])
    w.writerow(['Müller, Jürgen', 'Köln', '3', '1.5', ''])
    w.writerow(['Françoise\nLefebvre', 'Orléans', '2', '2.25', '4.5'])
PY
"$darvcsv" import sheet.csv SHEET 2>messages.txt || fail "a CSV of Python's csv writer: $(cat messages.txt)"
grep -qF "field 5 (TOTAL\$): 1 cell recalculated" messages.txt || fail "no recalculation told: $(cat messages.txt)"
grep -q "1 line end inside cells made blanks" messages.txt || fail "no line end fix told: $(cat messages.txt)"
printf '"M\x81ller, J\x81rgen"\r\n"K\x94ln"\r\n"3"\r\n"1.5"\r\n"4.5"\r\n' >expected_record
grep -qaF "$(cat expected_record)" SHEET.DAR || fail "SHEET.DAR does not hold the first record in code page 437"

status=0
"$darvcsv" import sheet.csv SHEET 2>messages.txt || status=$?
[ $status -eq 1 ] || fail "an existing database replaced without --force (status $status)"
# A database made under the name while the CSV is read is not replaced: the
# import has looked for the name once it opens the FIFO, and is fed only after
# RACE.DAR exists.
mkfifo in.fifo
"$darvcsv" import in.fifo RACE 2>messages.txt &
importer=$!
exec 3>in.fifo
printf 'theirs' >race.dar
printf 'A\r\n1\r\n' >&3
exec 3>&-
status=0
wait $importer || status=$?
[ $status -eq 1 ] || fail "a database made during the import: status $status"
[ "$(cat race.dar)" = theirs ] && [ ! -e RACE.DAR ] || fail "a database made during the import was replaced"
grep -qF "darvcsv: RACE.DAR: was made by another program while the CSV was read" messages.txt ||
  fail "no word of the database made during the import: $(cat messages.txt)"

status=0
"$darvcsv" import sheet.csv 2>/dev/null || status=$?
[ $status -eq 2 ] || fail "a usage error gives status $status"
"$darvcsv" --help | grep -q "^Usage: darvcsv export" || fail "--help"
"$darvcsv" --help | grep -qF "darvcsv(1)" || fail "--help names the manual page"
[ "$("$darvcsv" --version)" = "darvcsv $version" ] || fail "--version"
echo "darvcsv from the command line: all good"
