#!/usr/bin/env bash
# Runs the benchmark programs of two commits on this machine and prints their
# times side by side:  bench-compare.sh BASE [NEW] [FILTER]
#   BASE, NEW  commits (NEW defaults to the working tree as it is)
#   FILTER     a benchmark name pattern (--benchmark_filter), all by default
# Each commit is built in Release in a tree of its own under build/compare/;
# the programs run one after another, so close other heavy work first and
# read differences under a few per cent as noise. Needs python3.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
base="${1:?usage: bench-compare.sh BASE [NEW] [FILTER]}"
new="${2:-}"
filter="${3:-.}"
out="$root/build/compare"
mkdir -p "$out"

# Builds the benchmark programs of a source tree and runs each into a JSON file.
run_side() {
  local name="$1" source="$2"
  local tree="$out/$name-build"
  cmake -S "$source" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTBLITE_BENCHMARKS=ON >/dev/null
  cmake --build "$tree" -- -l "$(nproc)" >/dev/null
  rm -f "$out/$name".*.json
  for program in "$tree"/bench/bench_*; do
    [ -x "$program" ] || continue
    "$program" --benchmark_filter="$filter" --benchmark_format=json \
      --benchmark_out="$out/$name.$(basename "$program").json" --benchmark_out_format=json >/dev/null
  done
}

# A commit's sources, in a detached worktree of this repository kept in
# build/compare/ for the next comparison, so that its tree builds only what
# changed (`git worktree prune` after removing build/compare/).
checkout() {
  local name="$1" commit place="$out/$1-src"
  commit="$(git -C "$root" rev-parse --verify "$2^{commit}")"
  if [ -e "$place/.git" ]; then
    git -C "$place" checkout --quiet --detach "$commit"
  else
    git -C "$root" worktree add --quiet --detach "$place" "$commit"
  fi
  echo "$place"
}

base_src="$(checkout base "$base")"
new_src="$root"
if [ -n "$new" ]; then new_src="$(checkout new "$new")"; fi
run_side base "$base_src"
run_side new "$new_src"

python3 - "$out" "$base" "${new:-working tree}" <<'PY'
import glob, json, os, sys
out, base_name, new_name = sys.argv[1:4]
def times(side):
    result = {}
    for path in sorted(glob.glob(os.path.join(out, side + ".*.json"))):
        with open(path) as f:
            text = f.read()
        # A program none of whose benchmarks the filter chose writes nothing.
        if not text.strip():
            continue
        for b in json.loads(text).get("benchmarks", []):
            if b.get("run_type", "iteration") == "iteration":
                result[b["name"]] = (b["real_time"], b["time_unit"])
    return result
old, new = times("base"), times("new")
print(f"{'benchmark':<48} {base_name[:14]:>14} {new_name[:14]:>14} {'new/base':>9}")
for name in sorted(set(old) | set(new)):
    a, b = old.get(name), new.get(name)
    cell = lambda t: f"{t[0]:.4g} {t[1]}" if t else "-"
    ratio = f"{b[0] / a[0]:.3f}" if a and b and a[1] == b[1] and a[0] > 0 else ""
    print(f"{name[:48]:<48} {cell(a):>14} {cell(b):>14} {ratio:>9}")
PY
