#!/usr/bin/env bash
# Makes a Debian 12 machine ready to build Дербаль ("run") or to build and test it ("test").
# As root it installs whatever is missing with apt-get; otherwise it prints what to install.
set -euo pipefail

purpose=${1:-run}
# The chart library's CMake files ask for Qt's OpenGL module, which its package does not bring.
packages=(build-essential cmake qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-multimedia-dev
          qt6-translations-l10n
          fonts-dejavu-core fonts-liberation2 libreoffice-calc libreoffice-dev)
if [ "$purpose" = test ]; then
    # The fuzz targets are built with clang and its libFuzzer runtime; the package is built with
    # cpack (dpkg-shlibdeps, file) and checked with lintian, the desktop validators, the MIME
    # database and gio; the reports written as PDF are read back with pdftotext; the installed
    # program's window is looked at on a virtual display (Xvfb, xdotool, xprop) and listened to
    # as a screen reader does, over an accessibility bus of its own (AT-SPI from Python), and
    # spoken by a real screen reader (Orca, whose debug file says what it spoke).
    packages+=(locales clang libclang-rt-14-dev dpkg-dev file lintian desktop-file-utils appstream
               shared-mime-info libglib2.0-bin poppler-utils xvfb xdotool x11-utils
               dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0 orca pmccabe)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "Missing Debian packages. Install them as root, then run this command again:"
        echo "    apt-get install -y --no-install-recommends ${missing[*]}"
        exit 1
    fi
fi

# The tests check that numbers do not follow a locale whose decimal separator is a comma.
if [ "$purpose" = test ] && ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
    if [ "$(id -u)" -eq 0 ]; then
        sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
        grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' >> /etc/locale.gen
        locale-gen >/dev/null
    else
        echo "The tests need the ru_RU.UTF-8 locale. As root:"
        echo "    sed -i 's/^# *ru_RU.UTF-8/ru_RU.UTF-8/' /etc/locale.gen && locale-gen"
        exit 1
    fi
fi
