#!/usr/bin/env bash
# The Debian package: built with cpack from the build tree, its files and dependencies
# inspected, the desktop entry and the AppStream metadata validated, and lintian without errors.
# Usage: tests/package.sh BUILD-DIRECTORY SOURCE-DIRECTORY VERSION
set -euo pipefail
build=$1
source=$2
version=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$out/derbal_${version}_amd64.deb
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
            ./usr/share/man/ru/man1/derbal.1.gz ./usr/share/man/ru/man1/derbal-tabcheck.1.gz \
            ./usr/share/mime/packages/ru.derbal.Derbal.xml \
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

# The desktop entry and the type of lot files, as the package installs them: the entry opens a
# file given to it, names the type and the window's class; the type is one shared-mime-info
# takes without a word, and it tells a lot file from other tab-separated text by its first line.
tree=$out/tree
dpkg-deb -x "$deb" "$tree"
entry=$tree/usr/share/applications/ru.derbal.Derbal.desktop
desktop-file-validate "$entry"
for line in 'Exec=derbal %f' 'MimeType=application/x-derbal-lot;' 'StartupWMClass=derbal'; do
    grep -qxF "$line" "$entry" || fail "the desktop entry has no «$line»"
done
mime=$out/share/mime
mkdir -p "$mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$tree/usr/share/mime/packages/ru.derbal.Derbal.xml" \
    "$mime/packages/"
said=$(XDG_DATA_DIRS=$out/share XDG_DATA_HOME=$out/none update-mime-database "$mime" 2>&1)
[ -z "$said" ] || fail "update-mime-database: $said"
[ -f "$mime/application/x-derbal-lot.xml" ] || fail "update-mime-database made no application/x-derbal-lot"
printf 'Дербаль: партия лесоматериалов\tверсия 2\nМатериал\tЖерди\n' >"$out/осень.tsv"
printf '\xef\xbb\xbfДербаль: партия лесоматериалов\tверсия 1\n' >"$out/с меткой.tsv"
printf 'Порода\tДлина\nСосна\t4.0\n' >"$out/таблица.tsv"
typeOf() { XDG_DATA_DIRS=$out/share XDG_DATA_HOME=$out/none gio info -a standard::content-type "$1" |
           sed -n 's/^ *standard::content-type: //p'; }
[ "$(typeOf "$out/осень.tsv")" = application/x-derbal-lot ] || fail "a lot file is $(typeOf "$out/осень.tsv")"
[ "$(typeOf "$out/с меткой.tsv")" = application/x-derbal-lot ] || fail "a lot file with a BOM is $(typeOf "$out/с меткой.tsv")"
[ "$(typeOf "$out/таблица.tsv")" = text/tab-separated-values ] || fail "other text is $(typeOf "$out/таблица.tsv")"
appstreamcli validate --no-net "$source/packaging/ru.derbal.Derbal.metainfo.xml" >/dev/null
report=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges' || true)
if grep -q '^E:' <<<"$report"; then fail "lintian: $report"; fi
[ -z "$report" ] || echo "lintian: $report"
echo "package: OK ($(dpkg-deb -f "$deb" Installed-Size) KB installed)"
