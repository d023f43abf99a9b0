#!/usr/bin/env bash
# Runs one libFuzzer target for a given time:   fuzz.sh TARGET SECONDS [libFuzzer options]
# Adds the inputs that found new coverage to the kept corpus:   fuzz.sh --merge TARGET
#
# TARGET is a fuzz/*_fuzz.cpp name without "_fuzz" (formula_compile). The run
# starts from the kept seeds in fuzz/corpus/TARGET, writes what it finds to a
# working corpus in build/fuzz/corpus/TARGET, and keeps every failing input in
# build/fuzz/findings/TARGET. A finding moves to fuzz/crashes/TARGET with its
# fix (or to fuzz/unfixed/TARGET); the replay test feeds those through the
# target.
# Build the programs first with scripts/build.sh fuzz.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
usage() { echo "usage: fuzz.sh TARGET SECONDS [options] | fuzz.sh --merge TARGET" >&2; exit 2; }
merge=0
if [ "${1:-}" = "--merge" ]; then merge=1; shift; fi
target="${1:-}"
[ -n "$target" ] || usage
program="$root/build/fuzz/fuzz/${target}_fuzz"
[ -x "$program" ] || { echo "no program $program (run scripts/build.sh fuzz)" >&2; exit 2; }
seeds="$root/fuzz/corpus/$target"
work="$root/build/fuzz/corpus/$target"
findings="$root/build/fuzz/findings/$target"
mkdir -p "$seeds" "$work" "$findings"
options=()
dict="$root/fuzz/dictionaries/$target.dict"
[ -f "$dict" ] && options+=("-dict=$dict")

if [ "$merge" = 1 ]; then
  # Edges only, not hit counts: the kept corpus stays a few hundred files.
  exec "$program" -merge=1 -use_counters=0 -use_value_profile=0 "${options[@]}" "$seeds" "$work"
fi
seconds="${2:-}"
[ -n "$seconds" ] || usage
shift 2
# The run uses a copy, so that rebuilding the programs does not disturb it.
running="$root/build/fuzz/running/$target.$$"
mkdir -p "$(dirname "$running")"
cp "$program" "$running"
trap 'rm -f "$running"' EXIT
"$running" -max_total_time="$seconds" -artifact_prefix="$findings/" -print_final_stats=1 \
  "${options[@]}" "$@" "$work" "$seeds"
