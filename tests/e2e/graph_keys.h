// The keys that define the graphs of the graph runs: a small table typed at
// the ready state and the ranges pointed from the Graph menu.
#pragma once

// Four regions down column A, two ranges of values in B and C (one
// negative), the X range and the ranges A and B pointed.
#define REGIONS                                                                                       \
  "North<Down>South<Down>East<Down>West<Right><Up><Up><Up>120<Down>80<Down>-30<Down>45<Right><Up><Up>" \
  "<Up>60<Down>95<Down>20<Down>10<Down>"
#define RANGES "rxA1..A4<Enter>aB1..B4<Enter>bC1..C4<Enter><Esc>"
#define LEGENDS "olaSales<Enter>bCosts<Enter><Esc><Esc>"
// Out of the Graph menu to the ready state.
#define READY "<Esc><Esc>"
// Numbers for an XY graph: X in A, the values in B.
#define POINTS \
  "1<Down>2<Down>4<Down>8<Down>10<Right><Up><Up><Up><Up>3<Down>-1<Down>5<Down>2<Down>7<Down>"
