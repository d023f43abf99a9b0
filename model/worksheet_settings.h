// The worksheet settings: one record of worksheet-wide state, kept for the
// whole run and replaced by a retrieved worksheet. The cell store reads the
// protection switch from it; the frame, the display and the command modules
// own the rest.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/cell_types.h"

namespace model {

// The lock data: at most 8 characters; non-empty means a lock is present.
inline constexpr std::size_t kLockLength = 8;

// Default label alignment 0, 1, 2 selects one of these prefixes for text
// typed without one.
inline constexpr std::array<char, 3> kLabelPrefixes{'\'', '"', '^'};

// One column-width entry of a view: page -1 means every page.
struct ColumnWidthEntry {
  std::int16_t page = -1;
  std::int16_t column = 0;
  std::uint8_t width = 0;
  friend bool operator==(const ColumnWidthEntry&, const ColumnWidthEntry&) = default;
};

// One page default format of a view.
struct PageFormatEntry {
  std::int16_t page = 0;
  std::uint8_t code = 0;
  std::uint8_t decimals = 0;
  friend bool operator==(const PageFormatEntry&, const PageFormatEntry&) = default;
};

// Frozen titles of a view: origin O and corner K, both (0,0,0) when off.
struct ViewTitles {
  bool on = false;
  CellAddress origin;
  CellAddress corner;
  friend bool operator==(const ViewTitles&, const ViewTitles&) = default;
};

struct ViewSettings {
  ViewTitles titles;
  std::vector<ColumnWidthEntry> widths;      // sorted by page
  std::vector<PageFormatEntry> pageFormats;  // sorted by page
  friend bool operator==(const ViewSettings&, const ViewSettings&) = default;
};

inline constexpr std::uint8_t kGeneralFormat = 17;

struct WorksheetSettings {
  std::string lock;  // scrambled lock data, at most kLockLength characters
  CellAddress currentCell;
  View view = View::Front;
  std::int16_t firstColumn = 0;  // first visible column and row, in the view's axes
  std::int16_t firstRow = 0;
  bool protection = false;
  std::uint8_t labelAlignment = 0;  // index into kLabelPrefixes
  bool autoRecalc = true;
  bool recalcPending = false;
  bool zeroSuppression = false;
  std::uint8_t defaultFormat = kGeneralFormat;
  std::uint8_t defaultDecimals = 2;
  std::uint8_t defaultSetupIndex = 1;
  std::uint8_t defaultColumnWidth = 9;
  std::array<ViewSettings, kViewCount> views;

  ViewSettings& CurrentView() { return views[ViewIndex()]; }
  const ViewSettings& CurrentView() const { return views[ViewIndex()]; }
  std::size_t ViewIndex() const {
    int n = static_cast<int>(view);
    return static_cast<std::size_t>(IsValidView(n) ? n - 1 : 0);
  }
  char DefaultLabelPrefix() const { return kLabelPrefixes[labelAlignment < kLabelPrefixes.size() ? labelAlignment : 0]; }
  friend bool operator==(const WorksheetSettings&, const WorksheetSettings&) = default;
};

}  // namespace model
