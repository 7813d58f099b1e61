#!/bin/sh
# Runs the tests of the Windows cross build under Wine.
# Usage: scripts/wine-test.sh [build folder, default build-wine] [jobs]
#
# The prefix is made fresh inside the build folder and set up by wineboot
# before ctest starts, and the Wine server is ended afterwards: Wine's service
# processes would otherwise start with the first test, inherit ctest's output
# pipe and keep ctest waiting for as long as the server lives. Tests that open
# windows need a display; without one the run goes under xvfb-run.
set -eu

BUILD=${1:-build-wine}
JOBS=${2:-$(nproc 2>/dev/null || echo 2)}

if [ -z "${DISPLAY:-}" ] && [ -z "${HALVANE_WINE_XVFB:-}" ]; then
    exec env HALVANE_WINE_XVFB=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$BUILD" "$JOBS"
fi

BUILD=$(cd "$BUILD" && pwd)
WINE=$(sed -n 's/^HALVANE_WINE:FILEPATH=//p' "$BUILD/CMakeCache.txt")
if [ -z "$WINE" ] || [ ! -x "$WINE" ]; then
    echo "wine-test: no Wine loader in $BUILD/CMakeCache.txt (is wine64 installed?)" >&2
    exit 1
fi
WINESERVER=""
for name in wineserver wineserver64; do
    if [ -x "$(dirname "$WINE")/$name" ]; then WINESERVER="$(dirname "$WINE")/$name"; break; fi
done
[ -n "$WINESERVER" ] || WINESERVER=$(command -v wineserver || true)
if [ -z "$WINESERVER" ]; then
    echo "wine-test: no wineserver beside $WINE" >&2
    exit 1
fi

export WINEPREFIX="$BUILD/wine-prefix"
export WINEDEBUG=fixme-all
LOG="$BUILD/wine-setup.log"
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
: >"$LOG"

# The server stays up for the whole run and is ended on every way out.
trap '"$WINESERVER" -k >/dev/null 2>&1 || true' EXIT INT TERM
"$WINESERVER" -p >>"$LOG" 2>&1
if ! timeout 300 "$WINE" wineboot --init >>"$LOG" 2>&1; then
    echo "wine-test: wineboot --init failed; its output:" >&2
    cat "$LOG" >&2
    exit 1
fi
# Every window is Wine's own, none a window manager's: Xvfb runs no window
# manager, and Wine waits up to 2 s for one each time it hides a window it
# has let one manage, which made every window a test closed cost 2 s.
if ! "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$LOG" 2>&1; then
    echo "wine-test: cannot set the prefix's X11 driver to unmanaged windows; the log:" >&2
    cat "$LOG" >&2
    exit 1
fi

# Each test has its own time limit (TIMEOUT 300 in tests/CMakeLists.txt).
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS"
