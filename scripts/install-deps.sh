#!/bin/sh
# Installs the Debian packages Halvane needs to build and test, when any is missing.
# Usage: scripts/install-deps.sh [extra packages...]
# A word "a|b" is satisfied by either package and installs a when neither is
# there: LibreOffice Calc without a user interface (what the tests need)
# conflicts with the desktop's full one, which must never be replaced.
set -eu

PACKAGES="cmake make g++ pkg-config qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools \
libsystemd-dev libpulse-dev libcanberra-dev libxcb1-dev libgtest-dev libgmock-dev \
dbus python3 python3-dbusmock xvfb xauth xdotool x11-utils imagemagick qt6-wayland weston \
clang clang-format libclang-rt-14-dev fonts-dejavu-core pulseaudio-utils pulseaudio \
libreoffice-dev libreoffice-calc-nogui|libreoffice-calc qt6-translations-l10n xclip \
googletest g++-mingw-w64-x86-64-posix wine64 $*"

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"
}

missing=""
for word in $PACKAGES; do
    found=""
    for p in $(echo "$word" | tr '|' ' '); do
        if installed "$p"; then
            found=yes
            break
        fi
    done
    [ -z "$found" ] && missing="$missing ${word%%|*}"
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "These packages are missing and neither root nor sudo is available:$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -o DPkg::Lock::Timeout=300
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 $missing
