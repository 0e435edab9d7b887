#!/usr/bin/env bash
# Builds the Debian package three times (two folder depths, and from a
# source archive without .git) and compares the bytes,
# judges it with lintian (no errors or warnings), checks the installed
# layout and that appstreamcli compose lists the component, then installs
# the package with apt-get, starts the installed program under Xvfb, takes
# a screenshot and removes the package again.
# Usage: scripts/check-package.sh   (as root or with sudo)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Folders of different depths, and sources unpacked from an archive without
# .git: the package must not depend on where it was built, nor when.
deb=$("$here/scripts/build-package" "$work/one")
again=$("$here/scripts/build-package" "$work/a/much/deeper/two")
mkdir -p "$work/src/unpacked"
git -C "$here" archive HEAD | tar -x -C "$work/src/unpacked"
archived=$("$work/src/unpacked/scripts/build-package" "$work/three")
cmp "$deb" "$again" || { echo "builds in folders of different depth differ" >&2; exit 1; }
cmp "$deb" "$archived" || { echo "the build from a source archive differs" >&2; exit 1; }
echo "package: $(basename "$deb"), three builds identical"
if objdump -h "$work/one/app/vektoria" | grep -q '\.comment'; then
    echo "the program still carries a .comment section" >&2
    exit 1
fi
dpkg-deb -f "$deb" Depends

rc=0
lintian -I -E --pedantic --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || rc=$?
grep -v 'root privileges' "$work/lintian.log" || true
[[ $rc -eq 0 ]] || { echo "lintian: errors or warnings" >&2; exit 1; }
echo "lintian: no errors or warnings"

stage=$work/stage
DESTDIR="$stage" cmake --install "$work/one" --prefix /usr >/dev/null
for f in usr/bin/vektoria usr/share/applications/vektoria.desktop \
         usr/share/metainfo/org.vektoria.vektoria.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/vektoria.svg \
         usr/share/man/man1/vektoria.1.gz usr/share/man/de/man1/vektoria.1.gz \
         usr/share/doc/vektoria/copyright usr/share/doc/vektoria/changelog.gz; do
    [[ -e "$stage/$f" ]] || { echo "not installed: $f" >&2; exit 1; }
done
for size in 16 32 48 64 128 256; do
    [[ -e "$stage/usr/share/icons/hicolor/${size}x${size}/apps/vektoria.png" ]] ||
        { echo "not installed: the ${size} px icon" >&2; exit 1; }
done
echo "install layout: ok"

appstreamcli compose --no-net --result-root="$work/catalog" --origin=vektoria "$stage" >"$work/compose.log" 2>&1 ||
    { cat "$work/compose.log" >&2; exit 1; }
catalog=$(find "$work/catalog" -name 'vektoria.xml.gz' | head -1)
[[ -n "$catalog" ]] && zcat "$catalog" | grep -q '<id>org.vektoria.vektoria</id>' ||
    { cat "$work/compose.log" >&2; echo "appstreamcli compose did not list the component" >&2; exit 1; }
find "$work/catalog" -name 'org.vektoria.vektoria.png' | grep -q 64x64 ||
    { echo "appstreamcli compose found no 64 px icon" >&2; exit 1; }
echo "appstream compose: the component is listed"

$sudo apt-get install -y -qq "$deb" >/dev/null
trap '$sudo apt-get remove -y -qq vektoria >/dev/null || true; rm -rf "$work"' EXIT
[[ -x /usr/bin/vektoria ]] || { echo "vektoria not on the path after install" >&2; exit 1; }
"$here/scripts/screenshot.sh" /usr/bin/vektoria "$work/installed.png" | grep -E 'title|saved'
echo "package check: ok"
