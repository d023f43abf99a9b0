#!/usr/bin/env bash
# Configures (once) and builds one build tree: build.sh release|asan|clang|fuzz
# (fuzz: the libFuzzer programs of fuzz/, built with clang into build/fuzz/fuzz/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-release}"
targets=()
case "$kind" in
  release) dir="$root/build/release"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTBLITE_WERROR=ON) ;;
  asan)    dir="$root/build/asan"; flags=(-DCMAKE_BUILD_TYPE=Debug -DTBLITE_WERROR=ON -DTBLITE_SANITIZE=ON -DTBLITE_BENCHMARKS=OFF) ;;
  # The programs alone, built by Clang: its warnings differ from GCC's.
  clang)
    clangxx="$(command -v "${CLANGXX:-clang++}")" || { echo "build.sh: no ${CLANGXX:-clang++} on PATH" >&2; exit 2; }
    dir="$root/build/clang"
    flags=(-DCMAKE_BUILD_TYPE=Release -DTBLITE_WERROR=ON -DBUILD_TESTING=OFF -DTBLITE_BENCHMARKS=OFF -DCMAKE_CXX_COMPILER="$clangxx") ;;
  # The fuzz programs, built by Clang with coverage and sanitizers; a warning
  # does not stop them (the other trees keep the code free of warnings).
  fuzz)
    clangxx="$(command -v "${CLANGXX:-clang++}")" || { echo "build.sh: no ${CLANGXX:-clang++} on PATH" >&2; exit 2; }
    dir="$root/build/fuzz"; targets=(--target fuzz_programs)
    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTBLITE_FUZZ=ON -DBUILD_TESTING=OFF -DTBLITE_BENCHMARKS=OFF -DCMAKE_CXX_COMPILER="$clangxx") ;;
  *) echo "usage: build.sh release|asan|clang|fuzz" >&2; exit 2 ;;
esac
# Configure when the tree is new, or when its cache lacks one of the settings
# above (a tree made before a setting was added here gets it on the next build).
configure=0
[ -f "$dir/build.ninja" ] || configure=1
for flag in "${flags[@]}"; do
  setting="${flag#-D}"
  grep -q "^${setting%%=*}:[A-Z]*=${setting#*=}\$" "$dir/CMakeCache.txt" 2>/dev/null || configure=1
done
if [ "$configure" -eq 1 ]; then
  cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}"
fi
# Keep the machine responsive when several trees build at once: no new job
# starts while the load average is above the core count.
cmake --build "$dir" "${targets[@]}" -- -l "$(nproc)"
