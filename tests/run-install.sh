#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks the tree: programs alone in bin/, the
# libraries, the Draw module and its registry in lib/quadrel/, the desktop files and man pages in
# share/. Then moves the tree elsewhere, hides the build tree (an empty file system mounted over it
# in a private mount namespace, where the system allows one) and runs the installed programs:
# quadrel-cli info and render, and the editor's screenshot under a virtual X server.
# Usage: run-install.sh CMAKE BUILD_DIR DRAWING
set -u
cmake=$1
build=$(cd "$2" && pwd)
drawing=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$work/staged" >"$work/install.log" 2>&1 || {
    cat "$work/install.log"
    echo "FAILED: cmake --install"
    exit 1
}
tree=$work/staged
editor=no
[ -x "$tree/bin/quadrel" ] && editor=yes

programs=$(cd "$tree/bin" && ls -A | tr '\n' ' ')
expected="quadrel-cli "
[ $editor = yes ] && expected="quadrel quadrel-cli "
[ "$programs" = "$expected" ] || fail "bin/ holds '$programs' instead of '$expected'"
for file in lib/quadrel/libKwDxf.so lib/quadrel/libKwCam.so lib/quadrel/libKwNC.so lib/quadrel/libKwIOFile.so lib/quadrel/libKwPlatform.so \
    lib/quadrel/libKwPlatformGL.so lib/quadrel/libKwDraw.so lib/quadrel/kw-regsvr lib/quadrel/registry.ini \
    share/man/man1/quadrel.1 share/man/man1/quadrel-cli.1 share/doc/quadrel/guide.md \
    share/doc/quadrel/pictures/window.png; do
    [ -f "$tree/$file" ] || fail "$file missing"
done
if [ $editor = yes ]; then
    for file in share/applications/quadrel.desktop share/mime/packages/quadrel.xml \
        share/icons/hicolor/scalable/apps/quadrel.svg; do
        [ -f "$tree/$file" ] || fail "$file missing"
    done
fi
grep -qx 'Exec=quadrel %f' "$tree/share/applications/quadrel.desktop" 2>/dev/null || [ $editor = no ] ||
    fail "desktop entry does not start quadrel"
# The shipped editor carries no test sessions.
if [ $editor = yes ] && grep -q -- "--exercise" "$tree/bin/quadrel"; then
    fail "bin/quadrel has the GUI tests' exercise options"
fi
# The registry names the module relative to itself, and nothing installed names the build tree.
grep -q '^@=libKwDraw.so$' "$tree/lib/quadrel/registry.ini" || fail "registry does not name libKwDraw.so beside it"
# (Debugging information records where the sources were compiled; it is left out of the search.)
find "$tree" -type f | while read -r file; do
    if [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = "177ELF" ]; then
        objcopy --strip-debug "$file" "$work/searched" && grep -qF "$build" "$work/searched" && echo "$file"
    else
        grep -qF "$build" "$file" && echo "$file"
    fi
done >"$work/leaks"
[ -s "$work/leaks" ] && fail "installed files name the build tree: $(tr '\n' ' ' <"$work/leaks")"

# From elsewhere, with the build tree out of reach and a clean environment.
mv "$tree" "$work/moved"
tree=$work/moved
mkdir -p "$work/home" "$work/out"
cp "$drawing" "$work/drawing.dxf"
hide_build=()
if command -v unshare >/dev/null 2>&1 && unshare -rm true 2>/dev/null; then
    hide_build=(unshare -rm sh -c 'mount -t tmpfs none "$0" && exec "$@"' "$build")
else
    echo "no private mount namespace here: the build tree stays visible, the checks above still hold"
fi
run() {
    "${hide_build[@]}" env -i HOME="$work/home" PATH=/usr/bin:/bin LANG=C.UTF-8 \
        ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0} ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} "$@"
}

run "$tree/bin/quadrel-cli" info "$work/drawing.dxf" >"$work/info.json" || fail "quadrel-cli info"
grep -q '"kind":"dxf"' "$work/info.json" || fail "quadrel-cli info printed $(cat "$work/info.json")"
run "$tree/bin/quadrel-cli" render "$work/drawing.dxf" "$work/out/render.png" --size 320x240 || fail "quadrel-cli render"
[ "$(head -c 4 "$work/out/render.png" 2>/dev/null | od -An -c | tr -d ' ')" = "211PNG" ] ||
    fail "quadrel-cli render wrote no PNG picture"

if [ $editor = yes ]; then
    if command -v xvfb-run >/dev/null 2>&1; then
        run timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" "$tree/bin/quadrel" "$work/drawing.dxf" \
            --screenshot "$work/out/editor.png" --exit-after-screenshot || fail "the installed editor's screenshot"
        [ -s "$work/out/editor.png" ] || fail "the editor wrote no screenshot"
        # Its settings and log went to the user's data directory, not into the tree, and the log
        # shows that the view created its drawing control.
        log=$work/home/.local/share/quadrel/Data/Log/Log.txt
        [ -f "$log" ] || fail "no log below the user's data directory"
        if grep -q "Draw control cannot be created" "$log" 2>/dev/null; then
            fail "the installed editor could not create its drawing control"
        fi
        [ "$(cd "$tree/bin" && ls -A | tr '\n' ' ')" = "$expected" ] || fail "the editor wrote into bin/"
    else
        echo "xvfb-run missing: the editor's screenshot is not checked"
    fi
fi

[ $failures -eq 0 ] || exit 1
echo "installed tree: ok"
