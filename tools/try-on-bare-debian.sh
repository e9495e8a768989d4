#!/usr/bin/env bash
# Proves the package on a bare Debian 12: makes a minimal bookworm root with debootstrap from
# Debian's own mirror, installs the built package there with apt-get (its dependencies, and the
# recommended LibreOffice Calc, from the mirror), and runs `derbal --check` and `derbal --report`
# inside it. Prints what they print and the sizes. Run by hand, as root: it takes minutes and
# downloads some hundred megabytes; it is not part of the test suite.
#   sudo tools/try-on-bare-debian.sh [PACKAGE.deb]   (default: build/derbal_<version>_amd64.deb)
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(Derbal VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=$(realpath "${1:-build/derbal_${version}_amd64.deb}")
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
[ "$(id -u)" -eq 0 ] || { echo "Run it as root (debootstrap and chroot need it)."; exit 1; }
[ -f "$deb" ] || { echo "No package $deb: build it with (cd build && cpack -G DEB)."; exit 1; }
if ! command -v debootstrap >/dev/null; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

root=$(mktemp -d /var/tmp/derbal-bare.XXXXXX)
cleanup() {
    umount "$root/proc" 2>/dev/null || true
    umount "$root/dev" 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT

echo "== debootstrap bookworm (minbase) into $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
    { tail -20 "$root.log"; exit 1; }
rm -f "$root.log"
echo "bare root: $(du -sh --exclude=proc "$root" | cut -f1)"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
cp "$deb" "$root/tmp/"
inside() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

echo "== apt-get install ./$(basename "$deb")"
inside apt-get -o APT::Sandbox::User=root update -qq
inside env DEBIAN_FRONTEND=noninteractive apt-get -o APT::Sandbox::User=root install -y -qq "/tmp/$(basename "$deb")" \
    >/dev/null
echo "derbal: $(inside dpkg-query -W -f='${Installed-Size}' derbal) KB installed; the root with" \
     "its dependencies: $(du -sh --exclude=proc --exclude=dev "$root" | cut -f1)"

echo "== derbal --check"
inside derbal --check

echo "== derbal --report"
cat >"$root/tmp/осень.tsv" <<'LOT'
Дербаль: партия лесоматериалов	версия 2
Материал	Круглые лесоматериалы
Организация	ООО «Северный лес»
Лесничество	Вельское
Участковое	
Квартал №	12
Выдел №	7
Лесосека №	3
Вид рубки	сплошная
Лесопользователь	
Место обмера	нижний склад
Дата обмера	2026-12-15
Строк	2
Порода	Длина, м.	Диаметр, см.	Кол-во, ед.	Объём ед., м.куб.	Объём всех, м.куб.	Разряд
Сосна	4.0	24	5			
Ель	6.0	30	3			
LOT
inside derbal --report /tmp/осень.tsv --output /tmp/осень.pdf
ls -l "$root/tmp/осень.pdf"
