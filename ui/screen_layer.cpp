#include "ui/screen_layer.h"

#include <algorithm>

namespace ui {
namespace {

// Each nibble of an attribute on a black-and-white display: black stays
// black, blue stays (it shows as underline on a monochrome adapter), the
// bright colours become bright white, everything else light grey.
constexpr std::array<std::uint8_t, 16> kGreyNibble{0, 1, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 15, 15};

constexpr int kMonochromeMode = 7;

}  // namespace

std::uint8_t MapBlackAndWhite(std::uint8_t attribute, int video_mode) {
  if (video_mode != 0 && video_mode != 2 && video_mode != kMonochromeMode) return attribute;
  int foreground = kGreyNibble[attribute & 0x0F];
  int background = kGreyNibble[attribute >> 4];
  if (video_mode != kMonochromeMode) return static_cast<std::uint8_t>(background << 4 | foreground);
  // The monochrome adapter shows only normal and reverse video (plus
  // intensity and blink): a foreground on a dark background stays normal,
  // anything else becomes reverse.
  background &= 0x07;
  if (foreground != 0 || background != 0) {
    if (foreground != 0 && background != 7) {
      background = 0;
    } else {
      background = 7;
      foreground = 0;
    }
  }
  return static_cast<std::uint8_t>((background << 4 | foreground) | (attribute & 0x80));
}

LayerState ScreenLayer::SaveState() const {
  return LayerState{text_attribute_, grid_.Viewport(), grid_.Shape(), grid_.CursorColumn(), grid_.CursorRow(),
                    frame_set_};
}

void ScreenLayer::RestoreState(const LayerState& state) {
  text_attribute_ = state.text_attribute;
  grid_.SetViewport(state.viewport);
  grid_.SetCursorShape(state.cursor_shape);
  grid_.SetCursor(state.cursor_column, state.cursor_row);
  frame_set_ = state.frame_set;
}

void ScreenLayer::DrawFrame(const platform::Rect& area, const FrameSet& frames, std::uint8_t attribute) {
  if (IsNoFrame(frames)) return;
  for (int column = area.left + 1; column < area.right; ++column) {
    grid_.Put(column, area.top, frames[kFrameHorizontal], attribute);
    grid_.Put(column, area.bottom, frames[kFrameHorizontal], attribute);
  }
  for (int row = area.top + 1; row < area.bottom; ++row) {
    grid_.Put(area.left, row, frames[kFrameVertical], attribute);
    grid_.Put(area.right, row, frames[kFrameVertical], attribute);
  }
  grid_.Put(area.left, area.top, frames[kFrameTopLeft], attribute);
  grid_.Put(area.right, area.top, frames[kFrameTopRight], attribute);
  grid_.Put(area.left, area.bottom, frames[kFrameBottomLeft], attribute);
  grid_.Put(area.right, area.bottom, frames[kFrameBottomRight], attribute);
}

void ScreenLayer::WriteText(int column, int row, std::string_view text, std::uint8_t attribute) {
  int room = grid_.Columns() - column + 1;
  int length = std::min(static_cast<int>(text.size()), std::max(room, 0));
  grid_.PutText(column, row, text.data(), length, attribute);
}

}  // namespace ui
