#!/bin/sh
# Builds a static, release, qtbase-only Qt for 64-bit Windows with the
# project's MinGW-w64 toolchain, once, into the user's cache folder, and
# prints the folder it is installed in.
# Usage: scripts/build-qt-windows.sh [jobs]
#
# The Qt is the same version as the host's qt6-base-dev, so the host's moc,
# uic and rcc serve the cross build. Its source comes from Debian with a
# private sources list and a private apt state: the system's apt
# configuration is read (for its mirrors) and never changed. The install
# folder is keyed by the Qt version, the configure line, the toolchain file
# and the compiler's version, so any change to one of them builds a new Qt
# and an unchanged one is reused. The build folder is removed once Qt is
# installed; the downloaded source is kept beside the installs.
set -eu

JOBS=${1:-$(nproc 2>/dev/null || echo 2)}
HERE=$(cd "$(dirname "$0")/.." && pwd)
TOOLCHAIN="$HERE/cmake/mingw-w64-x86_64.cmake"
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/halvane/qt-windows"
MULTIARCH=$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)
HOST_CMAKE_DIR="/usr/lib/$MULTIARCH/cmake"

log() { echo "build-qt-windows: $*" >&2; }

DEB_VERSION=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
if [ -z "$DEB_VERSION" ]; then
    log "qt6-base-dev is not installed (scripts/install-deps.sh installs it)"
    exit 1
fi
# 6.4.2+dfsg-10 -> 6.4.2
QT_VERSION=$(echo "$DEB_VERSION" | sed 's/^[0-9]*://; s/[+~-].*//')

# Every option here is part of the cache key. Only qtbase is built, without
# what Halvane does not use (image formats beyond PNG and BMP, the dialogs
# and widgets it never shows, graphics views, rich-text writers and readers):
# a sixth less to compile. The bundled third-party libraries make the result
# self-contained. Debian's tarball has no wintab, hence no tablet
# events; 6.4 links a DirectWrite font database it does not compile unless
# DirectWrite 3 and Direct2D are both off.
CONFIGURE_OPTIONS="-xplatform win32-g++ -qt-host-path /usr -static -release \
-no-opengl -no-dbus -no-icu -no-glib -no-fontconfig -no-zstd \
-qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz \
-no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent \
-no-feature-xml -no-feature-tabletevent -no-direct2d -no-feature-directwrite3 \
-no-feature-jpeg -no-feature-gif -no-feature-ico -no-feature-movie -no-feature-pdf \
-no-feature-textodfwriter -no-feature-textmarkdownreader -no-feature-textmarkdownwriter \
-no-feature-sessionmanager -no-feature-systemtrayicon -no-feature-undocommand \
-no-feature-graphicsview -no-feature-graphicseffect -no-feature-mdiarea -no-feature-wizard \
-no-feature-colordialog -no-feature-fontdialog -no-feature-filedialog \
-no-feature-errormessage -no-feature-progressdialog -no-feature-fontcombobox -no-feature-dial \
-no-feature-lcdnumber -no-feature-splashscreen -no-feature-columnview -no-feature-datawidgetmapper \
-no-feature-keysequenceedit -no-feature-syntaxhighlighter -no-feature-commandlinkbutton \
-no-feature-toolbox \
-nomake examples -nomake tests"

COMPILER=$(x86_64-w64-mingw32-g++-posix --version 2>/dev/null | head -n 1 || true)
if [ -z "$COMPILER" ]; then
    log "x86_64-w64-mingw32-g++-posix is missing (g++-mingw-w64-x86-64-posix)"
    exit 1
fi
KEY=$( (echo "$QT_VERSION"; echo "$CONFIGURE_OPTIONS"; echo "$COMPILER"; cat "$TOOLCHAIN") |
    sha256sum | cut -c1-12)
PREFIX="$CACHE/qt-$QT_VERSION-$KEY"

if [ -f "$PREFIX/.complete" ]; then
    echo "$PREFIX"
    exit 0
fi

# The source: the orig tarball of the host's qt6-base version.
SRC_DIR="$CACHE/src-$QT_VERSION"
if [ ! -f "$SRC_DIR/.complete" ]; then
    APT="$CACHE/apt"
    rm -rf "$APT" "$SRC_DIR"
    mkdir -p "$APT/parts" "$APT/state/lists/partial" "$APT/cache/archives/partial" "$APT/download"
    : >"$APT/state/status"
    # deb-src entries for the mirrors, suites and components of the system's
    # own binary entries, in both of apt's formats.
    {
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] || continue
            sed -e 's/^Types:.*deb\b.*/Types: deb-src/' "$f"
            echo
        done
    } >"$APT/parts/halvane.sources"
    {
        for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [ -f "$f" ] || continue
            sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"
        done
    } >"$APT/sources.list"
    set -- -o Dir::Etc::SourceList="$APT/sources.list" -o Dir::Etc::SourceParts="$APT/parts" \
        -o Dir::State="$APT/state" -o Dir::State::status="$APT/state/status" \
        -o Dir::Cache="$APT/cache" -o APT::Sandbox::User="$(id -un)" \
        -o Debug::NoLocking=1
    log "fetching the source lists"
    apt-get "$@" -qq update >&2
    log "downloading qt6-base $DEB_VERSION"
    (cd "$APT/download" && apt-get "$@" -qq source --download-only "qt6-base=$DEB_VERSION" >&2)
    ORIG=$(ls "$APT/download"/qt6-base_*.orig.tar.* | head -n 1)
    mkdir -p "$SRC_DIR"
    tar -xf "$ORIG" -C "$SRC_DIR" --strip-components=1
    rm -rf "$APT"
    touch "$SRC_DIR/.complete"
fi

BUILD_DIR="$CACHE/build-$QT_VERSION-$KEY"
rm -rf "$BUILD_DIR" "$PREFIX"
mkdir -p "$BUILD_DIR"
log "configuring Qt $QT_VERSION into $PREFIX"
# shellcheck disable=SC2086
(cd "$BUILD_DIR" && "$SRC_DIR/configure" -prefix "$PREFIX" $CONFIGURE_OPTIONS -- \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DQT_HOST_PATH_CMAKE_DIR="$HOST_CMAKE_DIR") \
    >"$CACHE/configure-$KEY.log" 2>&1 || {
    log "configure failed; the end of $CACHE/configure-$KEY.log:"
    tail -n 40 "$CACHE/configure-$KEY.log" >&2
    exit 1
}
log "building with $JOBS jobs"
cmake --build "$BUILD_DIR" --parallel "$JOBS" >"$CACHE/build-$KEY.log" 2>&1 || {
    log "build failed; the end of $CACHE/build-$KEY.log:"
    tail -n 40 "$CACHE/build-$KEY.log" >&2
    exit 1
}
cmake --install "$BUILD_DIR" >"$CACHE/install-$KEY.log" 2>&1
rm -rf "$BUILD_DIR"
touch "$PREFIX/.complete"
echo "$PREFIX"
