#!/usr/bin/env bash
# Takes the screenshots of the README and of the AppStream metadata under a virtual display, so
# that they can be made again after a change of the window:
#   tools/screenshots.sh [OUTDIR]        (default: screenshots/; needs xvfb, xdotool, imagemagick)
# roundwood.png and whips.png: the main window with a lot; doski.png and doski1.png: the board
# dialogs; report.png: the report of the roundwood lot in LibreOffice Calc.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-screenshots}")
program=$PWD/build/bin/derbal
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install xvfb xdotool imagemagick)"; exit 1; }
done
[ -x "$program" ] || { echo "build the program first: ./run.sh or cmake --build build"; exit 1; }
# The export reaches the office on this user's pipe; one that runs already belongs to the user.
if [ -S "/tmp/OSL_PIPE_$(id -u)_derbal-$(id -u)" ] && pgrep -f "pipe,name=derbal-$(id -u);" >/dev/null; then
    echo "LibreOffice started by Дербаль is running: close it first."
    exit 1
fi
mkdir -p "$out"
work=$(mktemp -d)
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display HOME=$work XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -p "$work/data/derbal" "$work/run" && chmod 700 "$work/run"
sleep 1

header=$'Дербаль: партия лесоматериалов\tверсия 1'
headings=$'Порода\tДлина, м.\tДиаметр, см.\tКол-во, ед.\tОбъём ед., м.куб.\tОбъём всех, м.куб.\tРазряд'
# A lot is put on screen as the program restores one: as a recovery file, answered "Да".
lot() { # material, rows…
    local material=$1
    shift
    { echo "$header"; echo $'Материал\t'"$material"; echo $'Строк\t'$#; echo "$headings"
      printf '%s\n' "$@"; } >"$work/data/derbal/recovery.tsv"
}
start() {
    "$program" >/dev/null 2>&1 &
    pid=$!
    sleep 2
    xdotool key Return # "Восстановить её?" — Да
    sleep 1
    window=$(xdotool search --name '^Дербаль' | head -1)
    xdotool windowmove "$window" 40 40
    sleep 0.5
}
# Closes the program's message boxes (caption "derbal"), if any: the volumes of a lot written
# here may differ from those the tables give, and the program says so.
dismiss() {
    for box in $(xdotool search --name '^derbal$' 2>/dev/null); do
        xdotool windowfocus --sync "$box" key Return 2>/dev/null || true
        sleep 0.5
    done
}
shot() { # name, window
    import -window "${2:-root}" "$out/$1.png"
}
stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
# The menu "Материал" and its n-th item (1-based), clicked.
material_item() {
    xdotool mousemove --window "$window" 150 8 click 1
    sleep 0.4
    xdotool mousemove --window "$window" 180 $((8 + 22 * $1)) click 1
    sleep 1
}

lot "Круглые лесоматериалы" \
    $'Сосна\t4.0\t24\t     5\t0.21\t      1.0500\t' $'Сосна\t4.0\t26\t     3\t0.25\t      0.7500\t' \
    $'Сосна\t6.0\t30\t     2\t0.53\t      1.0600\t' $'Ель\t4.0\t20\t     8\t0.147\t      1.1760\t' \
    $'Ель\t5.0\t22\t     4\t0.22\t      0.8800\t' $'Берёза\t3.0\t18\t    10\t0.085\t      0.8500\t' \
    $'Осина\t4.0\t28\t     1\t0.29\t      0.2900\t'
start
dismiss
shot roundwood "$window"
# The board dialogs, closed with their OK buttons.
material_item 6
dialog=$(xdotool search --name '^Doski$' | head -1)
shot doski "$dialog"
xdotool mousemove --window "$dialog" 197 236 click 1
sleep 0.5
material_item 7
dialog=$(xdotool search --name '^Doski1$' | head -1)
shot doski1 "$dialog"
xdotool mousemove --window "$dialog" 197 164 click 1
sleep 0.5
# The export button, and the report in a visible office.
xdotool mousemove --window "$window" 68 32 click 1
for _ in $(seq 1 60); do
    sleep 1
    calc=$(xdotool search --name "LibreOffice Calc" 2>/dev/null | head -1) || true
    [ -n "$calc" ] && break
done
sleep 3
shot report
stop
# The office the export started listens on this user's pipe; only that one is ended.
pkill -f "pipe,name=derbal-$(id -u);" 2>/dev/null || true

lot "Хлысты" \
    $'Сосна\t22\t20\t     3\t0.3078\t      0.9234\t1' $'Сосна\t20\t20\t     2\t0.2886\t      0.5772\t2' \
    $'Ель\t24\t24\t     4\t0.4271\t      1.7084\t1' $'Берёза\t18\t16\t     6\t0.1537\t      0.9222\t3' \
    $'Ясень\t20\t20\t     1\t0.2767\t      0.2767\t'
start
dismiss
shot whips "$window"
stop
echo "screenshots in $out: $(cd "$out" && ls)"
