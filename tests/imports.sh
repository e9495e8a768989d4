#!/usr/bin/env bash
# Harvesters' production files imported from the command line: each gives the rows, pieces and
# volumes worked out apart from the program (tests/imports/expected-*.tsv, made by
# tests/imports/expected_rows.py from the file and the volume table), and leaves out the logs
# the script leaves out; a species group no species stands for is refused until it is answered.
# Usage: tests/imports.sh BUILD-DIRECTORY SOURCE-DIRECTORY
set -euo pipefail
build=$1
source=$2
data=$source/tests/imports/hpr
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
program=$build/bin/derbal

# The rows of a lot file: species, length, diameter, count, unit volume, volume (blanks taken off).
rows_of() {
    awk -F'\t' 'started && NF >= 6 { gsub(/ /, "", $4); gsub(/ /, "", $6);
                                     print $1 "\t" $2 "\t" $3 "\t" $4 "\t" $5 "\t" $6 }
                started && NF < 6 { exit }
                $1 == "Порода" { started = 1 }' "$1"
}

for file in "$data"/*.hpr; do
    name=$(basename "$file" .hpr | cut -c5-9)
    expected=$source/tests/imports/expected-$name.tsv
    [ -f "$expected" ] || fail "no expected rows for $file"
    "$program" --import "$file" --output "$work/$name.tsv" >"$work/$name.out" ||
        fail "$name: exit $? $(cat "$work/$name.out")"
    diff <(head -n -1 "$expected") <(rows_of "$work/$name.tsv") >"$work/diff" ||
        fail "$name: the rows differ from the expected ones:"$'\n'"$(cat "$work/diff")"
    left=$(grep -c '^  строка ' "$work/$name.out" || true)
    [ "$left" = "$(tail -1 "$expected" | cut -f2)" ] ||
        fail "$name: $left logs left out, expected $(tail -1 "$expected")"
    echo "$name: $(head -1 "$work/$name.out")"
done

# A group that no species stands for (LAUV: broadleaves) is refused naming the option, exit 2;
# answered, its logs go to that species, or are left out with "=-".
sed -e 's|<SpeciesGroupName>Gran</SpeciesGroupName>|<SpeciesGroupName>LAUV</SpeciesGroupName>|' \
    "$data/HPR_V0303_MaxiXplorer_0324_20220424.hpr" >"$work/lauv.hpr"
status=0
"$program" --import "$work/lauv.hpr" --output "$work/lauv.tsv" 2>"$work/lauv.err" || status=$?
[ "$status" = 2 ] || fail "an unmatched group: exit $status"
grep -q 'LAUV' "$work/lauv.err" && grep -q -- '--species LAUV=' "$work/lauv.err" ||
    fail "the refusal names neither the group nor the option: $(cat "$work/lauv.err")"
[ ! -e "$work/lauv.tsv" ] || fail "a refused import wrote a lot"
"$program" --import "$work/lauv.hpr" --output "$work/lauv.tsv" --species LAUV=Осина >/dev/null ||
    fail "answered: exit $?"
grep -q '^Осина' "$work/lauv.tsv" || fail "LAUV=Осина gave no row of Осина"
# Every log of the file is of that group: left out, nothing is left to write.
status=0
"$program" --import "$work/lauv.hpr" --output "$work/lauv-out.tsv" --species LAUV=- \
    2>"$work/lauv.out" || status=$?
[ "$status" = 2 ] || fail "all left out: exit $status"
grep -q 'порода «LAUV» не берётся: 9 брёвен' "$work/lauv.out" ||
    fail "LAUV=- not told: $(cat "$work/lauv.out")"
[ ! -e "$work/lauv-out.tsv" ] || fail "LAUV=- still took its logs"

# A list whose heading names no column is refused unless --columns names them, by number or by
# heading; a column named that the list has not is refused, naming the list's.
printf 'Дерево;Метры;Толщина;Сколько\nСосна;4,1;24,3;2\nЕль;5,05;20,5;1\n' >"$work/list.csv"
status=0
"$program" --import "$work/list.csv" --output "$work/list.tsv" 2>"$work/list.err" || status=$?
[ "$status" = 2 ] || fail "a list of unnamed columns: exit $status"
"$program" --import "$work/list.csv" --output "$work/list.tsv" --columns 1,2,3,4 >/dev/null ||
    fail "--columns by number: exit $?"
grep -q $'^Сосна\t4.1\t24\t     2' "$work/list.tsv" || fail "--columns 1,2,3,4: $(cat "$work/list.tsv")"
"$program" --import "$work/list.csv" --output "$work/list2.tsv" \
    --columns 'дерево, Метры,Толщина' >/dev/null || fail "--columns by heading: exit $?"
grep -q $'^Сосна\t4.1\t24\t     1' "$work/list2.tsv" || fail "--columns by heading: $(cat "$work/list2.tsv")"
status=0
"$program" --import "$work/list.csv" --output "$work/list3.tsv" --columns 1,2,Диаметр \
    2>"$work/list3.err" || status=$?
[ "$status" = 2 ] && grep -q 'столбца «Диаметр» в списке нет (Дерево, Метры, Толщина, Сколько)' \
    "$work/list3.err" || fail "an unknown column: exit $status, $(cat "$work/list3.err")"
echo "imports: OK"
