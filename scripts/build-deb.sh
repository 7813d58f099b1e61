#!/bin/sh
# Builds the Debian packages halvane and halvane-calc with debhelper, from a
# copy of the checkout's files in build-deb/ (dpkg-buildpackage writes its
# results beside the tree it builds), then checks them with lintian.
# Usage: scripts/build-deb.sh        (make deb)
set -eu
cd "$(dirname "$0")/.."
OUT=build-deb
version=$(dpkg-parsechangelog -S Version)
tree="$OUT/halvane-$version"

rm -rf "$OUT"
mkdir -p "$tree"
# What git knows of, with the changes not yet committed; no build folders.
git ls-files -z --cached --others --exclude-standard | xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf - | tar -xf - -C "$tree"

start=$(date +%s)
(cd "$tree" && dpkg-buildpackage -us -uc -j"${JOBS:-$(nproc)}")
built=$(date +%s)
echo "== lintian --pedantic"
# Errors and warnings fail the build; information and pedantic notes are
# listed (README.md says why each is left).
lintian --pedantic --display-info --display-experimental --fail-on error,warning "$OUT"/halvane_"$version"_*.changes
done_at=$(date +%s)
echo "== built in $((built - start)) s, checked in $((done_at - built)) s:"
ls "$OUT"/*.deb
