#!/usr/bin/env bash
# Checks the include rules that keep the layers apart, over the sources of
# the tree given (default: this checkout). Prints every file that breaks one
# and fails; silent when all hold.
#  - Nothing below frame/ includes frame/: only frame/ itself and the
#    programs on top (tests/, bench/, fuzz/) may.
#  - ncurses is used in platform/ only.
#  - The setup program (setup/) is built from setup/, ui/, platform/ and the
#    key names of macro/ only: nothing of the spreadsheet.
#  - The graph drawing (chart/) uses chart/ and platform/ only: it knows
#    nothing of the worksheet or the frame.
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2
status=0

sources() {
  find . \( -path ./build -o -path ./.git -o -path './build-*' \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||'
}

# Lines "file:line:text" of the includes matching an extended pattern.
includes() {
  sources | xargs -r grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*$1" --
}

report() {
  echo "$1:"
  sed 's/^/  /'
  status=1
}

found="$(includes '"frame/' | grep -vE '^(frame|tests|bench|fuzz)/')"
[ -z "$found" ] || report "frame/ included from below it" <<<"$found"

found="$(includes '<(n?curses(w)?/|n?curses\.h|term\.h|panel\.h|menu\.h|form\.h)' | grep -vE '^platform/')"
[ -z "$found" ] || report "ncurses used outside platform/" <<<"$found"

found="$(includes '"' | grep -E '^setup/' | grep -vE ':[[:space:]]*#[[:space:]]*include[[:space:]]*"(setup|ui|platform)/|"macro/key_names\.h"')"
[ -z "$found" ] || report "the setup program includes what it must not" <<<"$found"

found="$(includes '"' | grep -E '^chart/' | grep -vE ':[[:space:]]*#[[:space:]]*include[[:space:]]*"(chart|platform)/')"
[ -z "$found" ] || report "the graph drawing includes what it must not" <<<"$found"

exit $status
