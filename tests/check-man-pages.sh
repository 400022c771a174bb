#!/usr/bin/env bash
# The man pages format without warnings and name every command and option the programs' own usage
# names, so the two cannot drift apart.
# Usage: check-man-pages.sh MAN_DIR BIN_DIR
set -u
man_dir=$1
bin=$2
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
# page PROGRAM: the rendered page, wide enough that nothing is hyphenated.
page() { MANWIDTH=400 man -l "$man_dir/$1.1" 2>/dev/null | col -b; }
for program in quadrel quadrel-cli; do
    warnings=$(MANWIDTH=80 man --warnings -l "$man_dir/$program.1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$program.1: $warnings"
done

cli_page=$(page quadrel-cli)
usage=$("$bin/quadrel-cli" --help) || fail "quadrel-cli --help"
for command in $(echo "$usage" | sed -n 's/^  quadrel-cli \([a-z0-9]*\) .*/\1/p'); do
    echo "$cli_page" | grep -q "^       $command " || fail "quadrel-cli.1 does not describe $command"
done
for option in $(echo "$usage" | grep -o -- '--[a-z-]*' | sort -u); do
    echo "$cli_page" | grep -q -- "$option\b" || fail "quadrel-cli.1 does not name $option"
done

if [ -x "$bin/quadrel" ]; then
    editor_page=$(page quadrel)
    usage=$("$bin/quadrel" --help) || fail "quadrel --help"
    for option in $(echo "$usage" | grep -o -- '--[a-z-]*' | sort -u); do
        echo "$editor_page" | grep -q -- "$option\b" || fail "quadrel.1 does not name $option"
    done
fi
[ $failures -eq 0 ] || exit 1
echo "man pages: ok"
