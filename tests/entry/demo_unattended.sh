#!/usr/bin/env bash
# scripts/demo with nobody at a terminal (standard input from /dev/null) in a game year that
# ends in 5, where the input phase sends its announcement after "Press any key to continue.":
# both phases and the game's maintenance run to their end. The demo runs from a copy of the
# tree's scripts with the built programs (its package check and build already done).
set -u
source_dir=$1 bin_dir=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/scripts" "$dir/build" "$dir/demo"
cp "$source_dir/scripts/demo" "$dir/scripts/demo"
printf '#!/bin/sh\nexit 0\n' > "$dir/scripts/setup"
cp "$dir/scripts/setup" "$dir/scripts/build"
chmod +x "$dir/scripts/"*
ln -s "$bin_dir" "$dir/build/bin"
(cd "$dir/demo" && "$bin_dir/zdsim" new game.zds --seed 7 --size 27 --year 3015 >/dev/null) || exit 1
start=$(date +%s)
(cd "$dir" && timeout 300 scripts/demo </dev/null >out.txt 2>&1)
rc=$?
echo "scripts/demo </dev/null in year 3015: status $rc after $(( $(date +%s) - start )) s"
fail() { echo "$1"; tail -c 3000 "$dir/out.txt"; exit 1; }
[ $rc -eq 0 ] || fail "the demo ended with $rc (124: it hung)"
grep -q 'The message to follow is issued once every ten years' "$dir/out.txt" || fail "no announcement"
grep -q 'zdhinout .* ended with status' "$dir/out.txt" && fail "a phase failed"
grep -q 'the game has run its yearly maintenance' "$dir/out.txt" || fail "the demo did not reach its end"
# CONFIG.ZDH keeps the year of the announcement: sent once, this year.
read -r _ _ _ year _ < "$dir/demo/CONFIG.ZDH"
[ "$year" = 3015 ] || fail "CONFIG.ZDH says the announcement was last sent in $year"
grep -aq 'Using Zephran Dominion Helper' "$dir/demo/sim-input.log" || fail "the game got no announcement"
exit 0
