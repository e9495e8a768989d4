#!/usr/bin/env bash
# The program as a user installs it: installed into a temporary folder, the installed checker on
# the installed tables, the installed program started through its link in bin/ (offscreen, with
# --check: it chooses every material and reads the first row), a table folder of the user's own
# (--tables), and a folder that is not there.
# Usage: tests/installed.sh BUILD-DIRECTORY
set -euo pipefail
build=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null
fail() { echo "FAIL: $*"; exit 1; }

[ -L "$dest/usr/bin/derbal" ] || fail "bin/derbal is not a link"
[ -L "$dest/usr/bin/derbal-tabcheck" ] || fail "bin/derbal-tabcheck is not a link"

checked=$("$dest/usr/bin/derbal-tabcheck" "$dest/usr/lib/derbal/tab")
grep -q ': ошибок 0, предупреждений 0$' <<<"$checked" || fail "tabcheck: $checked"

export QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=$dest/data XDG_RUNTIME_DIR=$dest/run
mkdir -p "$dest/run" && chmod 700 "$dest/run"
out=$("$dest/usr/bin/derbal" --check) || fail "--check: $out"
for line in "Таблицы: $dest/usr/lib/derbal/tab/" \
            "Шаблон отчёта: $dest/usr/lib/derbal/шаблон.xls — есть" \
            "Хлысты: Сосна | 12 | 8 | 1 | 0.0313 | 0.0313" \
            "Жерди: Сосна | 3.0 | 3 | 1 | 0.0045 | 0.0045" \
            "Всё в порядке."; do
    grep -qxF "$line" <<<"$out" || fail "--check has no line «$line»: $out"
done

# Tables of the user's own, in a folder without root.
own=$dest/own
mkdir -p "$own"
cp "$dest"/usr/lib/derbal/tab/* "$own"/
printf 'D\t5.0\r\n30\t0.42\r\n' >"$own/vgerd.tab"
out=$("$dest/usr/bin/derbal" --tables "$own" --check || true)
grep -qxF "Таблицы: $own/" <<<"$out" || fail "--tables: $out"
grep -qxF "Жерди: Сосна | 5.0 | 30 | 1 | 0.42 | 0.4200" <<<"$out" || fail "--tables: $out"

# A folder that is not there ends the program at once, with a word and status 2.
if err=$("$dest/usr/bin/derbal" --tables "$dest/none" 2>&1); then fail "no such folder: status 0"; fi
status=$("$dest/usr/bin/derbal" --tables "$dest/none" >/dev/null 2>&1; echo $?) || true
[ "$status" = 2 ] || fail "no such folder: status $status"
grep -qF "Каталога таблиц «$dest/none» нет." <<<"$err" || fail "no such folder: $err"

"$dest/usr/bin/derbal" --version | grep -qxF "Дербаль 2.0" || fail "--version"
echo "installed program: OK"
