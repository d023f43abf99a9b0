/*
 * Runs a loop in which the worksheet's own current cell serves as the moving corner of a block. On
 * each turn Run copies that cell into the second corner, draws the block and its text, waits for a
 * key, takes the highlight off and lets Apply act on the key. Movement keys change the current
 * cell and show up in the corners on the next turn, while a typed address or a picked name sets
 * the corners directly and ends the loop. Finish hands back the text and restores the cell, view
 * and window origin saved at construction.
 */
#include "frame/pointing.h"

#include <algorithm>
#include <array>

#include "display/grid.h"
#include "display/screen_layout.h"
#include "formula/references.h"
#include "frame/line_editor.h"
#include "frame/macro_runtime.h"
#include "frame/name_list.h"
#include "frame/pointer_movement.h"
#include "frame/prompts.h"
#include "frame/ready_screen.h"
#include "frame/undo_commands.h"
#include "macro/key_names.h"
#include "model/address_text.h"

namespace frame {
namespace {

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kAnchorKey = '.';

constexpr display::MouseTable kPointingMouse{
    25, 10, {platform::KeyPair{kEnter, false}, platform::KeyPair{kAnchorKey, false}, platform::KeyPair{kEsc, false}}};

// Up, Down, Right, Left as the screen's character set draws them.
constexpr std::string_view kArrows = "\x18\x19\x1A\x1B";
constexpr std::string_view kAnchoredHelp = "=Hilite range   <Enter>=Select range   <Esc>=Release anchor";
constexpr std::string_view kUnanchoredHelp = "=Move  Period=begin marking block  <Esc>=Exit";

// The characters that end pointing and are handed on to the caller's text.
constexpr std::string_view kEndingOperators = "&)*+,-/<=>^|";

// The widest prompt that still leaves the typed-address field on the row.
constexpr int kWidestTypingPrompt = display::kScreenWidth - kTypedBlockLength;

// Adding 7 and keeping three bits is a step down by one that wraps: 0 goes to 7, then 6 and on
// down to 1, and from 1 back to 0. Eight steps bring the flags round to where they began.
constexpr model::AbsoluteFlags StepFlags(model::AbsoluteFlags flags) {
  return static_cast<model::AbsoluteFlags>((flags + model::kAllAbsolute) & model::kAllAbsolute);
}
static_assert(StepFlags(0) == 7 && StepFlags(7) == 6 && StepFlags(1) == 0);

// An opening bracket counts as well, since TypeBlock accepts a bracketed expression as an answer.
// Digits do not open the editor, so Apply ignores them.
bool IsTypingKey(std::uint8_t code) {
  return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || code == '[';
}

// Longer text is cut and shorter text padded, so Draw can read one character for each column and
// the blanks wipe out what a longer text left behind.
std::string Fitted(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The corners and the prompt text are references to the caller's variables, so the caller's
// corners change while pointing runs; the constructor copies their values first, for a cancelled
// run to put back.
class PointingSession {
 public:
  PointingSession(Program& program, bool anchored, std::string& prompt_text, model::CellAddress& first,
                  model::CellAddress& last)
      : program_(program),
        grid_(*program.state.grid),
        settings_(program.Settings()),
        anchored_(anchored),
        prompt_text_(prompt_text),
        first_(first),
        last_(last),
        start_first_(first),
        start_last_(last),
        saved_cell_(settings_.currentCell),
        saved_view_(settings_.view),
        saved_first_column_(settings_.firstColumn),
        saved_first_row_(settings_.firstRow) {}

  bool Run(std::optional<platform::KeyPair> first_key);

 private:
  enum class Turn { Continue, End };

  model::Block CurrentBlock() const { return model::Block{first_, last_}; }
  std::string BlockTextNow() const {
    return model::BlockText(CurrentBlock(), settings_.view, first_flags_, last_flags_,
                            &program_.Worksheet().names);
  }
  void Draw();
  void RemoveHighlight();
  Turn Apply(platform::KeyPair key);
  Turn ApplyExtended(platform::KeyPair key);
  Turn TypeBlock(std::uint8_t letter);
  Turn PickName();
  Turn Take(const BlockReading& reading);
  void BackToStart();
  void Finish();

  Program& program_;
  display::WorksheetGrid& grid_;
  model::WorksheetSettings& settings_;
  bool anchored_;
  std::string& prompt_text_;
  model::CellAddress& first_;
  model::CellAddress& last_;
  model::AbsoluteFlags first_flags_ = 0;
  model::AbsoluteFlags last_flags_ = 0;
  const model::CellAddress start_first_;
  const model::CellAddress start_last_;
  const model::CellAddress saved_cell_;
  const model::View saved_view_;
  const std::int16_t saved_first_column_;
  const std::int16_t saved_first_row_;
  bool cancelled_ = false;
  char operator_ = 0;
};

void PointingSession::Draw() {
  platform::ScreenGrid& screen = program_.Screen();
  const setup::ScreenColours colours = program_.state.config.GetScreenColours();
  const std::uint8_t block_colour = colours[display::kBlockColour];

  const bool end_mode = program_.ready.end_mode;
  const std::string_view end_text = end_mode ? std::string_view("END") : std::string_view("   ");
  screen.PutText(kEndColumn, display::kStatusRow, end_text.data(), static_cast<int>(end_text.size()),
                 end_mode ? block_colour : colours[display::kWorksheetColour]);

  const std::string row = Fitted(prompt_text_ + BlockTextNow(), display::kScreenWidth);
  for (int x = 1; x <= display::kScreenWidth; ++x) {
    screen.Put(x, display::kContentsRow, static_cast<std::uint8_t>(row[static_cast<std::size_t>(x - 1)]),
               screen.At(x, display::kContentsRow).attribute);
  }

  grid_.HighlightBlock(CurrentBlock(), block_colour);
  grid_.ShowCellPointer();

  const std::string help = PointingHelpText(anchored_);
  std::string line(static_cast<std::size_t>(display::kScreenWidth), ' ');
  line.replace((line.size() - help.size()) / 2, help.size(), help);
  screen.PutText(1, display::KeyBarRow(screen.Lines()), line.data(), display::kScreenWidth, block_colour);
  screen.SetCursorShape(platform::CursorShape::Hidden);
  program_.console.Present();
}

// The rows are drawn again, which puts back every colour the highlight and
// the pointer covered.
void PointingSession::RemoveHighlight() {
  grid_.HideCellPointer();
  grid_.DrawAllRows();
}

void PointingSession::BackToStart() {
  first_ = start_first_;
  last_ = start_last_;
  // Run reloads the second corner from the current cell on its next turn, so the pointer has to go
  // back together with the corners.
  grid_.GoToCell(last_);
}

PointingSession::Turn PointingSession::Take(const BlockReading& reading) {
  first_ = reading.block.first;
  last_ = reading.block.last;
  first_flags_ = reading.first_flags;
  last_flags_ = reading.last_flags;
  // Ending at once matters: another turn of Run would overwrite the second corner with the current
  // cell, which has not moved to the block that was read.
  return Turn::End;
}

// A letter opens a small editor on row 3 after the prompt text. A valid
// address or name ends pointing with that block; anything else leaves
// pointing running. Either way the block counts as anchored afterwards.
PointingSession::Turn PointingSession::TypeBlock(std::uint8_t letter) {
  std::string_view prompt = prompt_text_;
  if (prompt.size() > static_cast<std::size_t>(kWidestTypingPrompt)) {
    // A long prompt, such as a formula being built, loses its beginning, so that its end stays
    // next to the field.
    prompt.remove_prefix(prompt.size() - static_cast<std::size_t>(kWidestTypingPrompt));
  }
  const std::string start(1, static_cast<char>(letter));
  LineEditRequest request = ContentsRowRequest(program_, prompt, start, kTypedBlockLength, kTypedBlockLength);
  request.cursor = 2;
  const std::uint8_t colour = request.text_colour;
  // The rest of row 3 is cleared so that the block text shown before does
  // not run on behind the field.
  const int field_end = 1 + static_cast<int>(prompt.size()) + kTypedBlockLength;
  // With a 19-character prompt the field takes columns 20 to 44, and clearing starts at 1 + 19 +
  // 25 = 45.
  for (int x = field_end; x <= display::kScreenWidth; ++x) program_.Screen().Put(x, display::kContentsRow, ' ', colour);
  const LineEditResult result = EditLine(program_.Screen(), request, PromptEditorHooks(program_));
  anchored_ = true;
  if (program_.keys.InputEnded()) return Turn::End;
  if (result.cancelled) {
    cancelled_ = true;
    BackToStart();
    return Turn::Continue;
  }
  // A bracketed expression gives the block text as its result.
  BlockReading reading;
  std::string answer = result.text;
  if (ExpandBracketedAnswer(program_, answer) && ReadBlockText(program_, answer, reading)) return Take(reading);
  return Turn::Continue;
}

// F3: the name list. Its cancelled flag becomes pointing's (Esc in the
// list puts the corners back and pointing goes on); a chosen name ends
// pointing with its block. Either way the block counts as anchored.
PointingSession::Turn PointingSession::PickName() {
  std::string name;
  cancelled_ = NameList(program_, name);
  anchored_ = true;
  if (program_.keys.InputEnded()) return Turn::End;
  if (cancelled_) {
    BackToStart();
    return Turn::Continue;
  }
  BlockReading reading;
  if (ReadBlockText(program_, name, reading)) return Take(reading);
  return Turn::Continue;
}

PointingSession::Turn PointingSession::ApplyExtended(platform::KeyPair key) {
  if (key == macro::kKeyF3) return PickName();
  if (key == macro::kKeyF4) {
    last_flags_ = StepFlags(last_flags_);
    // Without an anchor both corners are the same cell, so they share their flags. One F4 before
    // the period gives 7 to both; a second after it gives 6 to the moving corner and leaves the
    // anchor at 7.
    if (!anchored_) first_flags_ = last_flags_;
  } else if (key == macro::kKeyF5) {
    GoTo(program_);
  } else {
    MovePointer(program_, key);
  }
  return Turn::Continue;
}

PointingSession::Turn PointingSession::Apply(platform::KeyPair key) {
  if (key.extended) return ApplyExtended(key);
  if (key.code == kEnter) return Turn::End;
  if (key.code == kEsc) {
    if (anchored_) {
      // The first corner joins the pointer again on the next turn of Run, so the block shrinks to
      // one cell; a second Esc then cancels.
      anchored_ = false;
      return Turn::Continue;
    }
    cancelled_ = true;
    return Turn::End;
  }
  if (key.code == kAnchorKey) {
    anchored_ = true;
    // A period on an anchored block starts it afresh: the anchor moves to the pointer and the old
    // first corner is dropped.
    first_ = last_ = settings_.currentCell;
    return Turn::Continue;
  }
  if (kEndingOperators.find(static_cast<char>(key.code)) != std::string_view::npos) {
    operator_ = static_cast<char>(key.code);
    return Turn::End;
  }
  if (IsTypingKey(key.code)) return TypeBlock(key.code);
  return Turn::Continue;
}

void PointingSession::Finish() {
  if (cancelled_) {
    first_ = start_first_;
    last_ = start_last_;
  } else {
    // The text is built before the view is restored and before the corners are normalised: it
    // depends on the view used while pointing, and first_flags_ and last_flags_ belong to the
    // corners in the order they were pointed.
    prompt_text_ += BlockTextNow();
    if (operator_ != 0) prompt_text_ += operator_;
    program_.ready.pointing_result = true;
    program_.Worksheet().modified = true;
  }
  settings_.currentCell = saved_cell_;
  settings_.view = saved_view_;
  settings_.firstColumn = saved_first_column_;
  settings_.firstRow = saved_first_row_;
  // A cancelled run gets here too, so corners passed in reverse order come back swapped into order
  // even then.
  model::Block block = model::Normalised(CurrentBlock());
  first_ = block.first;
  last_ = block.last;
  grid_.ShowPage(model::PageOf(saved_cell_, saved_view_));
  if (program_.keys.InputEnded()) return;  // the screen stays as it was
  grid_.RedrawWindow();
  grid_.ShowCellPointer();
}

bool PointingSession::Run(std::optional<platform::KeyPair> first_key) {
  // This value stands if the run is cancelled; Finish sets it to true when a block is chosen.
  program_.ready.pointing_result = anchored_;
  if (!anchored_) first_ = last_ = settings_.currentCell;
  grid_.GoToCell(last_);
  grid_.RedrawWindow();
  for (;;) {
    program_.state.mouse_table = kPointingMouse;
    last_ = settings_.currentCell;
    if (!anchored_) first_ = last_;
    Draw();
    platform::KeyPair key;
    if (first_key) {
      key = *first_key;
      first_key.reset();
    } else if (!program_.state.read_key(key)) {
      // The input has ended: nothing was chosen, and the screen is left
      // as the last key left it.
      cancelled_ = true;
      break;
    }
    // The pointer is hidden at the cell where it was drawn, before Apply can move it or open an
    // editor over the rows.
    RemoveHighlight();
    if (Apply(key) == Turn::End) break;
  }
  // Input can also end inside the editor or the name list, which return Turn::End as though a
  // block had been chosen.
  if (program_.keys.InputEnded()) cancelled_ = true;
  Finish();
  return cancelled_;
}

}  // namespace

std::string PointingHelpText(bool anchored) {
  return std::string(kArrows) + std::string(anchored ? kAnchoredHelp : kUnanchoredHelp);
}

bool ReadBlockText(Program& program, std::string_view text, BlockReading& reading) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return false;
  formula::ReferenceContext context;
  context.view = program.Settings().view;
  context.cell_pointer = program.Settings().currentCell;
  context.names = &program.Worksheet().names;
  formula::ParsedReference parsed;
  if (formula::ReadReference(text, 0, context, parsed) != 0) return false;
  // Trailing text after a valid reference makes the whole answer invalid, and reading keeps its
  // old contents, as on the other failures.
  if (parsed.used != static_cast<int>(text.size())) return false;
  reading.block = model::Block{parsed.corner[0], parsed.corner[1]};
  reading.first_flags = parsed.flags[0];
  reading.last_flags = parsed.flags[1];
  return true;
}

bool Pointing(Program& program, bool anchored, std::optional<platform::KeyPair> first_key, std::string& prompt_text,
              model::CellAddress& first, model::CellAddress& last) {
  PointingSession session(program, anchored, prompt_text, first, last);
  return session.Run(first_key);
}

bool BlockPrompt(Program& program, bool anchored, std::string_view prompt, model::CellAddress& first,
                 model::CellAddress& last) {
  // Pointing appends the block text to its prompt, so it gets a copy, and the appended text is
  // dropped here.
  std::string text(prompt);
  const bool cancelled = Pointing(program, anchored, std::nullopt, text, first, last);
  if (!cancelled) NoteCommandBlock(program, model::Block{first, last});
  return cancelled;
}

}  // namespace frame
