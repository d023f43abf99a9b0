#!/usr/bin/env bash
# Installs what is missing, builds, and starts the spreadsheet with the given arguments.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release >&2
exec "$root/build/release/bin/tblite" "$@"
