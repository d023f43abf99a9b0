// Block pointing: choosing a block by moving the cell pointer. The pointer
// starts at the second corner; while the block is not anchored both corners
// follow the pointer, once "." anchors it only the second one does. Row 3
// shows the prompt text followed by the block's text, the block is
// highlighted, and the last row says which keys do what.
//
// Keys: the pointer keys move (the block follows); F4 steps the absolute
// flags of the moving corner; F3 picks a range name; a letter opens a small
// editor for a typed address or name; Esc releases the anchor, or cancels
// when there is none; Enter ends; an operator character ends and is appended
// to the caller's text (formula pointing uses this).
//
// Whatever happens, the current cell, the view and the window origin are
// those of before when pointing ends, and the corners come back normalised
// (first <= last on every axis).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/program.h"
#include "model/cell_types.h"
#include "platform/console.h"

namespace frame {

// The most characters of a typed address or name.
inline constexpr int kTypedBlockLength = 25;

// Pointing with the prompt text and no first key. Returns the cancelled flag;
// the corners are those chosen unless cancelled.
bool BlockPrompt(Program& program, bool anchored, std::string_view prompt, model::CellAddress& first,
                 model::CellAddress& last);

// Pointing. Unanchored, both corners start at the current cell; anchored, the
// pointer goes to `last` and `first` stays the anchor. `first_key`, when
// given, is acted on before any key is read. Unless cancelled, `prompt_text`
// receives the block text (with its absolute flags) appended, and after it
// the operator character that ended pointing, if one did. Returns the
// cancelled flag; when cancelled the corners are as passed in.
bool Pointing(Program& program, bool anchored, std::optional<platform::KeyPair> first_key, std::string& prompt_text,
              model::CellAddress& first, model::CellAddress& last);

// A whole answer (blanks around it ignored) read as a block text: an
// address, two addresses joined by "..", or a range name of the selected
// list ("$" in front makes it absolute). Without a page the page is the
// current cell's. False when the text is anything else.
struct BlockReading {
  model::Block block;
  model::AbsoluteFlags first_flags = 0;
  model::AbsoluteFlags last_flags = 0;
};
bool ReadBlockText(Program& program, std::string_view text, BlockReading& reading);

// The help line of pointing: the four arrow characters and what the keys do,
// for an anchored or an unanchored block (not yet centred).
std::string PointingHelpText(bool anchored);

}  // namespace frame
