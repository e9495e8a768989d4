#!/usr/bin/env bash
# The program as a screen reader hears it: on a virtual display with an accessibility bus of its
# own, a lot opened from the command line, keys typed into the tally panel; the script listens on
# the bus (tests/screenreader.py, the default) or runs Orca and reads what it said (tests/orca.py).
# Usage: tests/screenreader.sh BUILD-DIRECTORY SOURCE-DIRECTORY [SCRIPT]
set -euo pipefail
build=$1
source=$2
script=${3:-screenreader.py}
dest=$(mktemp -d)
# KEEP_SCREENREADER_FILES=1 keeps the display's and Orca's files for a look afterwards.
[ -n "${KEEP_SCREENREADER_FILES:-}" ] && echo "files kept in $dest"
fail() { echo "FAIL: $*"; exit 1; }
tools=(Xvfb xdotool dbus-run-session /usr/libexec/at-spi-bus-launcher)
[ "$script" = orca.py ] && tools+=(orca)
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || fail "no $tool: run tools/setup.sh test"
done

# A home of its own: Orca's settings and the program's stay out of the user's.
export HOME=$dest/home XDG_DATA_HOME=$dest/data XDG_RUNTIME_DIR=$dest/run \
    XDG_CONFIG_HOME=$dest/config XDG_CACHE_HOME=$dest/cache GSETTINGS_BACKEND=memory
mkdir -p "$dest/run" "$dest/home" && chmod 700 "$dest/run"
printf 'Дербаль: партия лесоматериалов\tверсия 1\nМатериал\tКруглые лесоматериалы\nСтрок\t2\n%s\n%s\n%s\n' \
    $'Порода\tДлина, м.\tДиаметр, см.\tКол-во, ед.\tОбъём ед., м.куб.\tОбъём всех, м.куб.\tРазряд' \
    $'Сосна\t4.0\t24\t5\t\t\t' $'Ель\t1.0\t3\t2\t\t\t' >"$dest/партия.tsv"

source "$(dirname "$0")/support/xvfb.sh"
start_xvfb "$dest" || exit 1
display=$DISPLAY_STARTED
xvfb=$XVFB_PID
trap 'kill $xvfb 2>/dev/null || true; [ -n "${KEEP_SCREENREADER_FILES:-}" ] || rm -rf "$dest"' EXIT
# The program heard here never exports: no office is made ready for it.
export DISPLAY=$display QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 DERBAL_OFFICE_WARMUP=0
status=0
dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    launcher=$!
    # The accessibility bus is up when the session bus knows its launcher.
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
        sleep 0.1
    done
    status=0
    /usr/bin/python3 "$3/tests/$4" "$DISPLAY" "$1/bin/derbal" "$2" || status=$?
    kill $launcher 2>/dev/null || true
    exit $status' screenreader "$build" "$dest/партия.tsv" "$source" "$script" >"$dest/out" 2>&1 || status=$?
# The bus's own chatter is left out.
grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' \
    -e 'SpiRegistry daemon' "$dest/out" || true
exit $status
