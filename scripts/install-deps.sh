#!/bin/sh
# Installs every Debian package the build, the tests and the modules need.
# Idempotent: packages already present are left alone.
set -eu

PACKAGES="
build-essential cmake make pkg-config git ccache
libgtest-dev libgmock-dev libbenchmark-dev
juce-modules-source-data fst-dev
libpng-dev zlib1g-dev
libcairo2-dev libfreetype-dev fonts-liberation2 fonts-dejavu-core
libxcb1-dev libxcb-shm0-dev libxcb-xkb-dev libxkbcommon-x11-dev libxcb-xtest0-dev
xvfb xauth xdotool
clang libclang-rt-dev
locales
zenity xdg-utils
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi

if [ -n "$missing" ]; then
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -q --no-install-recommends $missing
fi

# A decimal-comma locale, so the tests can show that numbers in files ignore
# the host's locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    $SUDO sh -c "grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen"
    $SUDO locale-gen de_DE.UTF-8 >/dev/null
fi
