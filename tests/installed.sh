#!/usr/bin/env bash
# The program as a user installs it: installed into a temporary folder, the installed checker on
# the installed tables, the installed program started through its link in bin/ (offscreen, with
# --check: it chooses every material and reads the first row), a table folder of the user's own
# (--tables), a folder that is not there, reports written from the command line (--report), and
# a lot file named on the command line opened in the window.
# Usage: tests/installed.sh BUILD-DIRECTORY VERSION
set -euo pipefail
build=$1
version=$2
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null
fail() { echo "FAIL: $*"; exit 1; }

[ -L "$dest/usr/bin/derbal" ] || fail "bin/derbal is not a link"
[ -L "$dest/usr/bin/derbal-tabcheck" ] || fail "bin/derbal-tabcheck is not a link"

checked=$("$dest/usr/bin/derbal-tabcheck" "$dest/usr/lib/derbal/tab")
grep -q ': ошибок 0, предупреждений 0$' <<<"$checked" || fail "tabcheck: $checked"

export QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=$dest/data XDG_RUNTIME_DIR=$dest/run XDG_CONFIG_HOME=$dest/config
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

# A report written from the command line, without a display, through a headless office that the
# command starts and ends: the head, the basis of the tables, the rows and totals.
unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_ID
export XDG_CACHE_HOME=$dest/cache
lot() { # material, then the rows
    local material=$1; shift
    printf 'Дербаль: партия лесоматериалов\tверсия 2\nМатериал\t%s\n' "$material"
    printf 'Организация\tООО «Северный лес»\nЛесничество\tВельское\nУчастковое\t\nКвартал №\t12\n'
    printf 'Выдел №\t\nЛесосека №\t\nВид рубки\t\nЛесопользователь\t\nМесто обмера\t\n'
    printf 'Дата обмера\t2026-12-15\nСтрок\t%d\n' $#
    printf 'Порода\tДлина, м.\tДиаметр, см.\tКол-во, ед.\tОбъём ед., м.куб.\tОбъём всех, м.куб.\tРазряд\n'
    printf '%s\n' "$@"
}
lot "Круглые лесоматериалы" $'Сосна\t4.0\t24\t5\t\t\t' $'Ель\t1.0\t3\t2\t\t\t' >"$dest/круглые.tsv"
lot "Хлысты" $'Сосна\t22\t20\t3\t\t\t1' >"$dest/хлысты.tsv"
out=$("$dest/usr/bin/derbal" --report "$dest/круглые.tsv" --output "$dest/круглые.pdf" 2>&1) \
    || fail "--report: $out"
grep -qxF "Отчёт записан: $dest/круглые.pdf" <<<"$out" || fail "--report: $out"
text=$(pdftotext -layout "$dest/круглые.pdf" - | tr -s ' \n' ' ')
for line in "Материал: Круглые лесоматериалы; основание таблиц объёмов: ГОСТ 2708-75" \
            "Организация: ООО «Северный лес»" "Дата обмера: «15» декабря 2026 г." \
            "ВСЕГО СОСНА" "без объёма: 1 строка, 2 шт." "Ель 1.0 3 2"; do
    grep -qF "$line" <<<"$text" || fail "the PDF has no «$line»: $text"
done
"$dest/usr/bin/derbal" --report "$dest/хлысты.tsv" --output "$dest/хлысты.ods" >/dev/null 2>&1 \
    || fail "--report of whips"
"$dest/usr/bin/derbal" --report "$dest/хлысты.tsv" --output "$dest/хлысты.pdf" >/dev/null 2>&1 \
    || fail "--report of whips"
text=$(pdftotext "$dest/хлысты.pdf" - | tr -s ' \n' ' ')
grep -qF "Материал: Хлысты; основание таблиц объёмов: образцы" <<<"$text" || fail "whips: $text"
if grep -q "2708" <<<"$text"; then fail "a whips report claims ГОСТ 2708-75: $text"; fi
[ -s "$dest/хлысты.ods" ] || fail "no ODS written"
# The user's own office on the program's pipe, still starting: the command works in an office
# of its own and ends only that one; several commands at once (a batch from a script) each write
# their report.
soffice --headless --invisible --nologo --norestore --nodefault \
    "-env:UserInstallation=file://$dest/users-office" \
    "--accept=pipe,name=derbal-$(id -u);urp;StarOffice.ComponentContext" >/dev/null 2>&1 &
users=()
for n in 1 2 3; do
    "$dest/usr/bin/derbal" --report "$dest/круглые.tsv" --output "$dest/сразу$n.pdf" \
        >"$dest/сразу$n.out" 2>&1 &
    users+=($!)
    sleep 0.3
done
for n in 1 2 3; do
    wait "${users[$((n - 1))]}" || fail "a report among several at once: $(cat "$dest/сразу$n.out")"
    [ -s "$dest/сразу$n.pdf" ] || fail "report $n of several at once not written"
done
usersOffice=$(pgrep -f "UserInstallation=file://$dest/users-office" | head -1) || true
pkill -f "UserInstallation=file://$dest/users-office" || true
[ -n "$usersOffice" ] || fail "the user's office was ended by a report command"
[ -z "$(ls -A "$XDG_CACHE_HOME/derbal" 2>/dev/null | grep '^report-')" ] ||
    fail "a report command left its office's profile: $(ls "$XDG_CACHE_HOME/derbal")"
# Its office killed in the middle of a big report: status 1 (the office, not the lot), a word,
# and no file.
{
    printf 'Дербаль: партия лесоматериалов\tверсия 1\nМатериал\tКруглые лесоматериалы\n'
    printf 'Строк\t30000\nПорода\tДлина, м.\tДиаметр, см.\tКол-во, ед.\tОбъём ед., м.куб.\t'
    printf 'Объём всех, м.куб.\tРазряд\n'
    for n in $(seq 30000); do printf 'Сосна\t%d.0\t%d\t1\t\t\t\n' $((4 + n % 3)) $((10 + n % 10 * 2)); done
} >"$dest/большая.tsv"
"$dest/usr/bin/derbal" --report "$dest/большая.tsv" --output "$dest/большая.pdf" \
    >"$dest/большая.out" 2>&1 &
command=$!
# Once its office listens on the command's own pipe, the template and the rows take seconds.
for _ in $(seq 300); do [ -S "/tmp/OSL_PIPE_$(id -u)_derbal-$(id -u)-$command" ] && break; sleep 0.1; done
sleep 1
pkill -9 -f "$XDG_CACHE_HOME/derbal/report-" || true
status=0
wait $command || status=$?
[ "$status" = 1 ] || fail "office killed during --report: status $status ($(cat "$dest/большая.out"))"
grep -qF "LibreOffice завершился во время экспорта" "$dest/большая.out" ||
    fail "office killed during --report: $(cat "$dest/большая.out")"
[ -z "$(ls -A "$dest" | grep 'большая\.pdf')" ] || fail "office killed during --report: a file was left"
# Ctrl+C: the command stops, says so, and ends the office it started.
"$dest/usr/bin/derbal" --report "$dest/большая.tsv" --output "$dest/большая.pdf" \
    >"$dest/большая.out" 2>&1 &
command=$!
for _ in $(seq 300); do [ -S "/tmp/OSL_PIPE_$(id -u)_derbal-$(id -u)-$command" ] && break; sleep 0.1; done
sleep 1
kill -INT $command
status=0
wait $command || status=$?
[ "$status" = 1 ] || fail "Ctrl+C on --report: status $status ($(cat "$dest/большая.out"))"
grep -qxF "Отчёт не записан: команда прервана." "$dest/большая.out" ||
    fail "Ctrl+C on --report: $(cat "$dest/большая.out")"
sleep 0.5
! pgrep -f "$XDG_CACHE_HOME/derbal/report-" >/dev/null || fail "Ctrl+C on --report left its office"
[ -z "$(ls -A "$dest" | grep 'большая\.pdf')" ] || fail "Ctrl+C on --report: a file was left"
# A bad lot, tables that cannot serve, a program without its template: a word on stderr, status
# 2, and no file.
reportFails() { # expected words, then the command's arguments
    local words=$1; shift
    local status=0 err
    err=$("$@" 2>&1 >/dev/null) || status=$?
    [ "$status" = 2 ] || fail "$*: status $status ($err)"
    grep -qF "$words" <<<"$err" || fail "$*: $err"
    [ ! -e "$dest/плохой.pdf" ] || fail "$*: a file was left"
}
printf 'не партия\n' >"$dest/не партия.tsv"
reportFails "Не удаётся открыть партию «$dest/не партия.tsv»: строка 1: это не файл партии" \
    "$dest/usr/bin/derbal" --report "$dest/не партия.tsv" --output "$dest/плохой.pdf"
broken=$dest/broken && mkdir -p "$broken" && cp "$dest"/usr/lib/derbal/tab/* "$broken"/
printf 'Д\t4.0\r\nдвадцать\t0.19\r\n' >"$broken/vkrug.tab"
reportFails "Таблицы «$broken/» не годятся для отчёта" \
    "$dest/usr/bin/derbal" --tables "$broken" --report "$dest/круглые.tsv" --output "$dest/плохой.pdf"
cp -r "$dest/usr/lib/derbal" "$dest/untemplated" && rm "$dest/untemplated/шаблон.xls"
reportFails "Нет шаблона отчёта «$dest/untemplated/шаблон.xls»" \
    "$dest/untemplated/derbal" --report "$dest/круглые.tsv" --output "$dest/плохой.pdf"

# A lot file named on the command line opens in the window, as the file manager starts the
# program: on a virtual display, the window's title names the lot and the window's class is the
# one the desktop entry names.
command -v Xvfb >/dev/null || fail "no Xvfb: run tools/setup.sh test"
source "$(dirname "$0")/support/xvfb.sh"
start_xvfb "$dest" || fail "no virtual display"
display=$DISPLAY_STARTED
xvfb=$XVFB_PID
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$dest"' EXIT
DISPLAY=$display QT_QPA_PLATFORM=xcb "$dest/usr/bin/derbal" "$dest/круглые.tsv" >/dev/null 2>&1 &
program=$!
window=
for _ in $(seq 75); do
    window=$(DISPLAY=$display xdotool search --name '^Дербаль v\. 2\.0 — круглые\.tsv' 2>/dev/null |
             head -1) || true
    [ -n "$window" ] && break
    sleep 0.2
done
class=$( [ -z "$window" ] || DISPLAY=$display xprop -id "$window" WM_CLASS )
kill $program 2>/dev/null || true
wait $program 2>/dev/null || true
[ -n "$window" ] || fail "no window titled with the lot named on the command line"
entryClass=$(sed -n 's/^StartupWMClass=//p' "$dest/usr/share/applications/ru.derbal.Derbal.desktop")
[ -n "$entryClass" ] && grep -qF "\"$entryClass\"" <<<"$class" ||
    fail "the window's class ($class) is not the entry's StartupWMClass ($entryClass)"

"$dest/usr/bin/derbal" --version | grep -qxF "Дербаль $version" || fail "--version"
echo "installed program: OK"
