#!/usr/bin/env bash
# Builds the Debian package of a release build with CPack and checks it: the control data (name,
# version, architecture, the dependencies dpkg-shlibdeps found for the programs and modules), the
# file list, and the programs run from the unpacked files.
# Usage: run-package.sh BUILD_DIR DRAWING      Exit 77 (skipped) without cpack or dpkg-deb.
set -u
build=$(cd "$1" && pwd)
drawing=$2
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v $tool >/dev/null 2>&1 || { echo "$tool missing: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log"
    echo "FAILED: cpack -G DEB"
    exit 1
}
package=$(ls "$work"/quadrel_*.deb 2>/dev/null | head -1)
[ -n "$package" ] || { echo "FAILED: no quadrel_*.deb in $(ls "$work")"; exit 1; }

field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = quadrel ] || fail "Package is '$(field Package)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = graphics ] || fail "Section is '$(field Section)'"
[ -n "$(field Version)" ] || fail "no Version"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
dpkg-deb -c "$package" | awk '$1 !~ /^d/ {print $NF}' | sed 's#^\./#/#' | sort >"$work/files"
editor=no
grep -qx /usr/bin/quadrel "$work/files" && editor=yes
# What the programs and modules link, each found by dpkg-shlibdeps: the C++ runtime, offscreen
# Mesa, PNG, GLU, and with the editor the toolkit.
needed="libc6 libstdc++6 libgcc-s1 libosmesa6 libpng16-16 libglu1-mesa"
[ $editor = yes ] && needed="$needed libwxgtk3.2-1 libwxgtk-gl3.2-1 libx11-6"
for package_name in $needed; do
    echo "$depends" | tr ',' '\n' | grep -q "^ *$package_name\( \|$\)" || fail "Depends lacks $package_name: $depends"
done
# None of the package's own libraries is asked of another package.
echo "$depends" | grep -qi "kw\|quadrel" && fail "Depends names the package's own libraries: $depends"

# The files, exactly.
{
    echo /usr/bin/quadrel-cli
    printf '/usr/lib/quadrel/%s\n' kw-regsvr libKwCam.so libKwDraw.so libKwDxf.so libKwIOFile.so libKwNC.so libKwPlatform.so \
        libKwPlatformGL.so registry.ini
    echo /usr/share/doc/quadrel/guide.md
    echo /usr/share/man/man1/quadrel-cli.1
    echo /usr/share/man/man1/quadrel.1
    if [ $editor = yes ]; then
        echo /usr/bin/quadrel
        echo /usr/share/applications/quadrel.desktop
        echo /usr/share/icons/hicolor/scalable/apps/quadrel.svg
        echo /usr/share/mime/packages/quadrel.xml
    fi
} | sort >"$work/expected"
# The guide's pictures are whatever docs/make-pictures.sh makes; the guide's own test checks them.
grep -q '^/usr/share/doc/quadrel/pictures/window\.png$' "$work/files" || fail "the guide's pictures are missing"
grep -v '^/usr/share/doc/quadrel/pictures/[a-z-]*\.png$' "$work/files" >"$work/listed"
diff -u "$work/expected" "$work/listed" >"$work/files.diff" || fail "file list differs: $(cat "$work/files.diff")"

# Unpacked anywhere, the programs find their libraries and the drawing control.
dpkg-deb -x "$package" "$work/root"
"$work/root/usr/bin/quadrel-cli" info "$drawing" >"$work/info.json" || fail "unpacked quadrel-cli info"
"$work/root/usr/bin/quadrel-cli" render "$drawing" "$work/render.png" --size 200x150 || fail "unpacked quadrel-cli render"

[ $failures -eq 0 ] || exit 1
echo "package $(basename "$package"): ok"
echo "Depends: $depends"
