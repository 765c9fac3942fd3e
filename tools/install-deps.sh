#!/bin/sh
# Installs the Debian 12 packages Orbel needs to build, run and test.
# Idempotent: does nothing when every package is already installed.
set -eu

PACKAGES="
cmake ninja-build ccache g++ pkg-config mold
clang-14 clang-tools-14 libclang-rt-14-dev
qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-5compat-dev qt6-networkauth-dev
qt6-speech-dev qt6-speech-flite-plugin qt6-declarative-dev qt6-tools-dev qt6-l10n-tools
libgl-dev
libhunspell-dev hunspell-en-us
libarchive-dev zlib1g-dev
xvfb xauth x11-utils xdotool xclip libxml2-utils adwaita-icon-theme python3 unzip libarchive-tools
x11-session-utils x11-xserver-utils
fonts-dejavu-core
dbus python3-pyatspi unicode-data
chromium poppler-utils
libreoffice-calc-nogui
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    echo "All build packages are installed."
    exit 0
fi

echo "Installing:$missing"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends $missing
