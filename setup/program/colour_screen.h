// The colours screen: the "COLORS" bar of colour items, the mock-up of the
// spreadsheet screen on rows 11 to 25 painted in the working colours, and
// the colour picker that repaints the mock-up as the cursor moves.
#pragma once

#include "setup/program/setup_screen.h"

namespace setup {

// Runs the colours screen until Esc leaves its bar.
void RunColoursScreen(SetupScreen& screen);

// The pieces, for tests and for the presets.
void DrawMockUp(SetupScreen& screen);
void PaintMockUp(SetupScreen& screen);
void RunColourPicker(SetupScreen& screen, int item);

}  // namespace setup
