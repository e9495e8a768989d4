#!/usr/bin/env bash
# The Debian package: built with cpack from the build tree, its files and dependencies
# inspected, the desktop entry and the AppStream metadata validated, and lintian without errors.
# Usage: tests/package.sh BUILD-DIRECTORY SOURCE-DIRECTORY
set -euo pipefail
build=$1
source=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$out/derbal_2.0_amd64.deb
[ -f "$deb" ] || fail "no $deb: $(ls "$out")"

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/lib/derbal/derbal ./usr/lib/derbal/derbal-tabcheck ./usr/lib/derbal/tab/vkrug.tab \
            ./usr/lib/derbal/tab/porods.tab ./usr/lib/derbal/шаблон.xls ./usr/bin/derbal \
            ./usr/bin/derbal-tabcheck ./usr/share/applications/ru.derbal.Derbal.desktop \
            ./usr/share/metainfo/ru.derbal.Derbal.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/ru.derbal.Derbal.svg \
            ./usr/share/icons/hicolor/16x16/apps/ru.derbal.Derbal.png \
            ./usr/share/icons/hicolor/256x256/apps/ru.derbal.Derbal.png \
            ./usr/share/man/man1/derbal.1.gz ./usr/share/man/man1/derbal-tabcheck.1.gz \
            ./usr/share/doc/derbal/changelog.gz ./usr/share/doc/derbal/copyright; do
    grep -qxF "$file" <<<"$files" || fail "the package lacks $file"
done
# Nothing outside /usr.
if grep -v '^\./usr/\|^\./$' <<<"$files"; then fail "files outside /usr"; fi

depends=$(dpkg-deb -f "$deb" Depends)
for need in libqt6widgets6 libqt6core6 libuno-cppu3 libuno-sal3 libc6; do
    grep -q "$need" <<<"$depends" || fail "Depends lacks $need: $depends"
done
if grep -q libreoffice-calc <<<"$depends"; then fail "Calc must not be a dependency"; fi
grep -q libreoffice-calc <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "Calc is not recommended"

desktop-file-validate "$source/packaging/ru.derbal.Derbal.desktop"
appstreamcli validate --no-net "$source/packaging/ru.derbal.Derbal.metainfo.xml" >/dev/null
report=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges' || true)
if grep -q '^E:' <<<"$report"; then fail "lintian: $report"; fi
[ -z "$report" ] || echo "lintian: $report"
echo "package: OK ($(dpkg-deb -f "$deb" Installed-Size) KB installed)"
