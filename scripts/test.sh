#!/usr/bin/env bash
# Installs what is missing, builds the normal and the sanitizer trees, and runs
# the whole test suite in both (the package and layout checks among it); then
# builds the programs with Clang.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"
status=0
for kind in release asan; do
  echo "=== $kind build"
  "$root/scripts/build.sh" "$kind"
  echo "=== $kind tests"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  ctest --test-dir "$root/build/$kind" --output-on-failure -j "$jobs" || status=1
done
# The programs once more with Clang, whose warnings differ from GCC's (no
# tests: the two trees above run them).
if command -v clang++ >/dev/null; then
  echo "=== clang build"
  "$root/scripts/build.sh" clang || status=1
else
  echo "=== clang build skipped: no clang++ on PATH"
fi
exit $status
