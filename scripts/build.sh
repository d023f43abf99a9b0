#!/usr/bin/env bash
# Configures (once) and builds one build tree: build.sh release|asan
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-release}"
case "$kind" in
  release) dir="$root/build/release"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan)    dir="$root/build/asan"; flags=(-DCMAKE_BUILD_TYPE=Debug -DTBLITE_SANITIZE=ON -DTBLITE_BENCHMARKS=OFF) ;;
  *) echo "usage: build.sh release|asan" >&2; exit 2 ;;
esac
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}"
fi
# Keep the machine responsive when several trees build at once: no new job
# starts while the load average is above the core count.
cmake --build "$dir" -- -l "$(nproc)"
