#!/bin/sh
# Installs the Debian packages Halvane needs, when any is missing.
# Usage: scripts/install-deps.sh [group...] [extra packages...]
#   build    building and running the program (make build, make run)
#   office   LibreOffice's SDK for the spreadsheet module halvane-calc.so
#   test     the test tools (make test, make sanitize, make tsan)
#   wine     the Windows backend's cross build and Wine (make wine-test)
#   format   clang-format (make format, make format-check)
#   fuzz     clang and its fuzzing runtime (make fuzz)
#   package  the Debian package's tools (make deb)
#   mutate   the planted-fault run's build tools (make mutate)
# With no group named, every group. A word "a|b" is satisfied by either
# package and installs a when neither is there: LibreOffice Calc without a
# user interface (what the tests need) conflicts with the desktop's full one,
# which must never be replaced.
set -eu

group_packages() {
    case "$1" in
        build) echo "cmake make g++ pkg-config qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools \
libsystemd-dev libfontconfig-dev libpulse-dev libcanberra-dev libxcb1-dev libxcb-screensaver0-dev libwayland-dev wayland-protocols \
qt6-wayland qt6-translations-l10n" ;;
        office) echo "libreoffice-dev libreoffice-calc-nogui|libreoffice-calc" ;;
        test) echo "libgtest-dev libgmock-dev dbus python3 python3-dbusmock xvfb xauth xdotool x11-utils \
imagemagick weston fonts-dejavu-core pulseaudio-utils pulseaudio desktop-file-utils appstream binutils \
man-db" ;;
        wine) echo "googletest g++-mingw-w64-x86-64-posix wine64 xclip" ;;
        format) echo "clang-format" ;;
        fuzz) echo "clang libclang-rt-dev" ;;
        package) echo "debhelper dpkg-dev fakeroot lintian desktop-file-utils appstream" ;;
        mutate) echo "ninja-build binutils clang" ;;
        *) return 1 ;;
    esac
}
ALL_GROUPS="build office test wine format fuzz package mutate"

PACKAGES=""
groups=""
for word in "$@"; do
    if group_packages "$word" >/dev/null; then
        groups="$groups $word"
    else
        PACKAGES="$PACKAGES $word"
    fi
done
[ -z "$groups" ] && groups=$ALL_GROUPS
for group in $groups; do
    PACKAGES="$PACKAGES $(group_packages "$group")"
done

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
