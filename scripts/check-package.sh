#!/usr/bin/env bash
# Makes the Debian package of a build tree, unpacks it into a scratch root
# and runs the programs from there, as a user would who installed it:
#   check-package.sh BUILD_DIR
# The installed tblite must report its version, find its help and error files
# in its own share/tblite (a help page and an error message on screen, not
# the "unable to find" box; an error message of a conversion), write nothing into the directory it runs in, and
# keep its configuration in the user's own directory.
set -euo pipefail
build="$(cd "${1:?usage: check-package.sh BUILD_DIR}" && pwd)"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/tblite_package.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "check-package: $*" >&2
  exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb="$(ls "$scratch"/pkg/*.deb)"
dpkg-deb --field "$deb" Package Version Depends
root="$scratch/root"
dpkg-deb -x "$deb" "$root"

for file in usr/bin/tblite usr/bin/tbsetup usr/lib/tblite/tblite-draw.so usr/share/tblite/TBLITE.HLP usr/share/tblite/TBLITE.ERR \
  usr/share/man/man1/tblite.1 usr/share/man/man1/tbsetup.1; do
  [ -f "$root/$file" ] || fail "the package lacks /$file"
done

# The manual pages carry the version and format without a warning.
for page in tblite tbsetup; do
  grep -q "^\.TH .*\"tblite $(dpkg-deb --field "$deb" Version)\"" "$root/usr/share/man/man1/$page.1" ||
    fail "$page.1 does not carry the version"
  if command -v groff >/dev/null; then
    warnings="$(groff -man -ww -z "$root/usr/share/man/man1/$page.1" 2>&1)"
    [ -z "$warnings" ] || fail "$page.1: $warnings"
  fi
done

# A clean environment: a home of its own, the installed programs first on PATH.
mkdir -p "$scratch/home" "$scratch/work"
run() {
  (cd "$scratch/work" && env -i HOME="$scratch/home" PATH="$root/usr/bin:/usr/bin:/bin" LANG=C.UTF-8 "$@")
}

version="$(run tblite --version)"
[ "$version" = "tblite $(dpkg-deb --field "$deb" Version)" ] || fail "tblite --version says: $version"
run tbsetup --version >/dev/null || fail "tbsetup --version failed"

screen="$(run tblite --headless --keys '<F1>' --screen-out -)"
grep -q "Ready State" <<<"$screen" || fail "F1 shows no help page:"$'\n'"$screen"
screen="$(run tblite --headless --keys '<F5>zz9<Enter>' --screen-out -)"
grep -q "Invalid Address" <<<"$screen" || fail "a wrong address shows no error message:"$'\n'"$screen"

message="$(run tblite --convert missing.csv out.csv 2>&1)" && fail "converting a missing file succeeded"
grep -q "File Not Found" <<<"$message" || fail "a failed conversion gives no error message: $message"

# Graphs are drawn through the drawing library, found from the installed
# program's own folder: a bar graph of three numbers saved with the
# worksheet, then converted to PNG.
run tblite --headless --keys '1<Down>2<Down>3<Enter><Home>/gtb<Esc>raA1..A3<Enter><Esc><Esc><Esc>/fst'"$scratch/bars"'<Enter>' \
  >/dev/null || fail "making a worksheet with a graph failed"
run tblite --convert "$scratch/bars.TBS" "$scratch/bars.png" || fail "drawing a graph as PNG failed"
[ "$(head -c 4 "$scratch/bars.png" | tail -c 3)" = "PNG" ] || fail "the PNG file is not a PNG picture"
[ -z "$(ls -A "$scratch/work")" ] || fail "the run wrote into its directory: $(ls -A "$scratch/work")"
[ -f "$scratch/home/.config/tblite/TBLITE.CFG" ] || fail "no configuration in ~/.config/tblite"
echo "check-package: $(basename "$deb") installs and runs"
