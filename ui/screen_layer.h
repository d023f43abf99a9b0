// The screen layer that windows and menus draw on: the character grid plus the
// few pieces of drawing state the library keeps beside it (the current text
// attribute, the current frame set, the black-and-white switch and the video
// mode it looks at).
//
// Both programs make one layer over their screen grid and hand it to the
// window stack and the menu library; nothing here does I/O.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/screen_grid.h"

namespace ui {

// Six box characters: top-left, bottom-left, top-right, bottom-right,
// horizontal line, vertical line.
using FrameSet = std::array<std::uint8_t, 6>;

enum FramePart : std::size_t {
  kFrameTopLeft,
  kFrameBottomLeft,
  kFrameTopRight,
  kFrameBottomRight,
  kFrameHorizontal,
  kFrameVertical,
};

// Double horizontal lines, single vertical lines: the layer's initial set.
inline constexpr FrameSet kSingleSideFrame{0xD5, 0xD4, 0xB8, 0xBE, 0xCD, 0xB3};
// All double lines, used by the spreadsheet's lists.
inline constexpr FrameSet kDoubleFrame{0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xBA};
// Six 0xFF bytes: draw no frame at all.
inline constexpr FrameSet kNoFrame{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

inline bool IsNoFrame(const FrameSet& frames) { return frames == kNoFrame; }

// Maps a colour attribute for a black-and-white or monochrome display. Only
// video modes 0, 2 (black-and-white text) and 7 (monochrome adapter) change
// the attribute; any other mode gives it back unchanged.
std::uint8_t MapBlackAndWhite(std::uint8_t attribute, int video_mode);

// The layer state a window stack saves when its first window opens and puts
// back when its last window closes.
struct LayerState {
  std::uint8_t text_attribute = 0x07;
  platform::Rect viewport{};
  platform::CursorShape cursor_shape = platform::CursorShape::Underline;
  int cursor_column = 1;
  int cursor_row = 1;
  FrameSet frame_set = kSingleSideFrame;
};

class ScreenLayer {
 public:
  // Colour text video mode: colours pass through unchanged.
  static constexpr int kColourTextMode = 3;

  explicit ScreenLayer(platform::ScreenGrid& grid) : grid_(grid) {}

  platform::ScreenGrid& Grid() { return grid_; }
  const platform::ScreenGrid& Grid() const { return grid_; }
  int Columns() const { return grid_.Columns(); }
  int Rows() const { return grid_.Lines(); }

  std::uint8_t TextAttribute() const { return text_attribute_; }
  void SetTextAttribute(std::uint8_t attribute) { text_attribute_ = attribute; }
  const FrameSet& CurrentFrameSet() const { return frame_set_; }
  void SetFrameSet(const FrameSet& frames) { frame_set_ = frames; }

  // The black-and-white switch: when on, every window and menu colour is
  // mapped (see MapBlackAndWhite) as it is stored in its record.
  void SetBlackAndWhite(bool on) { black_and_white_ = on; }
  bool BlackAndWhite() const { return black_and_white_; }
  void SetVideoMode(int mode) { video_mode_ = mode; }
  int VideoMode() const { return video_mode_; }
  // A colour as a window or menu record stores it.
  std::uint8_t StoredColour(std::uint8_t attribute) const {
    return black_and_white_ ? MapBlackAndWhite(attribute, video_mode_) : attribute;
  }

  LayerState SaveState() const;
  void RestoreState(const LayerState& state);

  // Draws the frame of `area` in one attribute: corners, horizontal edges,
  // vertical sides. Nothing for the no-frame set.
  void DrawFrame(const platform::Rect& area, const FrameSet& frames, std::uint8_t attribute);
  // Writes text from (column, row), cut at the right edge of the screen.
  void WriteText(int column, int row, std::string_view text, std::uint8_t attribute);

 private:
  platform::ScreenGrid& grid_;
  std::uint8_t text_attribute_ = 0x07;
  FrameSet frame_set_ = kSingleSideFrame;
  bool black_and_white_ = false;
  int video_mode_ = kColourTextMode;
};

}  // namespace ui
