// The one symbol the drawing library exports: its entry table.
#include "chart/cairo/painters.h"
#include "chart/drawing_library.h"

extern "C" __attribute__((visibility("default"))) const chart::DrawingLibrary tblite_drawing_library = {
    chart::kDrawingLibraryVersion, sizeof(chart::Drawing),         sizeof(chart::TextPages),
    chart::painters::GraphPng,     chart::painters::GraphPdfPage, chart::painters::TextPagesPdf,
};
