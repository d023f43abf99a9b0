/*
 * Carries out the graph commands on a decoded copy of the worksheet's graph book and installs the
 * entries that reach them. GraphCommand builds one Commands object per call: the constructor loads
 * the book, Run chooses the handler from the item number, the handlers edit the copy, and the
 * destructor stores it if its encoding changed. Prompts and lists come through hooks, and a
 * cancelled one ends the command with the book untouched. The dialog entry does its own load,
 * compare and store; showing the graph only reads the book.
 */
#include "frame/modules/graph/graph_commands.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <span>

#include "frame/modules/graph/graph_data.h"
#include "frame/modules/graph/graph_files.h"
#include "frame/modules/graph/graph_print.h"
#include "frame/modules/graph/graph_view.h"
#include "frame/modules/graph/graph_words.h"
#include "frame/modules/graph_settings.h"
#include "frame/modules/print/print_words.h"
#include "platform/file_services.h"
#include "real/real.h"
#include "ui/path_utils.h"
#include "ui/text_utils.h"

namespace graph {
namespace {

using namespace modules::graph_items;

constexpr std::size_t kListWordWidth = 15;
constexpr int kNumberLength = 20;

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = ui::UpperChar(c);
  return upper;
}

// "word           value" for a list of settings with their values.
std::string ListEntry(std::string_view word, std::string_view value) {
  std::string entry(word);
  // At least one space parts word and value: a 6-character word is padded to 15, a 15-character
  // one to 16.
  entry.resize(std::max(kListWordWidth, entry.size() + 1), ' ');
  return entry + std::string(value);
}

template <std::size_t N>
std::vector<std::string> Words(const std::array<std::string_view, N>& words) {
  return std::vector<std::string>(words.begin(), words.end());
}

bool ReadNumber(std::string_view text, double& value) {
  // The trimmed copy stays in a local because the view and the parsing pointers below refer to it.
  const ui::ShortString trimmed_text = ui::Trim(text);
  const std::string_view trimmed = trimmed_text.view();
  if (trimmed.empty()) return false;
  // from_chars takes a leading minus but not a plus, so a plus is stepped over here.
  const char* first = trimmed.data() + (trimmed.front() == '+' ? 1 : 0);
  const auto [end, error] = std::from_chars(first, trimmed.data() + trimmed.size(), value);
  // The whole text must be used up: "+2.5" reads as 2.5, while "2.5x" stops early and fails.
  // from_chars also accepts "inf" and "nan", which isfinite turns away.
  return error == std::errc() && end == trimmed.data() + trimmed.size() && std::isfinite(value);
}

class Commands {
 public:
  // Members are initialised in the order they are declared, so book_ must stay declared ahead of
  // before_, which encodes it.
  Commands(modules::ProgramState& state, const GraphHooks& hooks)
      : state_(state), hooks_(hooks), book_(modules::LoadGraphBook(state)), before_(modules::EncodeGraphBook(book_)) {}
  // Keeps the book with the worksheet when a command changed it.
  ~Commands() {
    // Comparing encodings spares the handlers a changed flag: a cancelled command, or one that
    // sets the value already there, stores nothing.
    if (modules::EncodeGraphBook(book_) != before_) modules::StoreGraphBook(state_, book_);
  }
  // A copy would have a destructor of its own and could store a second, differing book over the
  // first.
  Commands(const Commands&) = delete;
  Commands& operator=(const Commands&) = delete;

  void Run(int item);

 private:
  modules::GraphSettings& Current() { return book_.current; }
  void PointRange(int range);
  void Legend(int series);
  bool PickPartValue(std::span<const std::string_view> parts, std::span<const std::string_view> values,
                     const std::function<std::size_t(std::size_t)>& current, std::string_view title, std::size_t& part,
                     std::size_t& value);
  void Colours();
  void Fills();
  void Fonts();
  // The index of the axis's prompts too.
  enum class Axis : std::size_t { kY = 0, kX = 1 };
  void ManualScale(Axis axis);
  void GridLines();
  void CreateName();
  // A named graph asked for by name, or picked from the list when the answer
  // is empty; nullptr when cancelled or not found (reported).
  modules::NamedGraph* AskName(std::string_view prompt);
  void Write();
  void Print();
  // True means cancelled, and a missing hook counts as that, so callers may use `choice` only
  // after false.
  bool Pick(const std::vector<std::string>& entries, std::string_view title, int& choice) {
    return !hooks_.pick || hooks_.pick(entries, title, choice);
  }

  modules::ProgramState& state_;
  // Only a reference is held, so the hooks must outlive this object.
  const GraphHooks& hooks_;
  modules::GraphBook book_;
  std::vector<std::uint8_t> before_;
};

void Commands::PointRange(int range) {
  if (!hooks_.point_block) return;
  const std::size_t r = static_cast<std::size_t>(range);
  // Pointing starts from the range already defined, or else from the current cell as a one-cell
  // block. It works on a local copy, so cancelling leaves the kept range alone.
  model::Block block = Current().defined[r] ? Current().ranges[r] : model::Block{state_.CurrentCell(), state_.CurrentCell()};
  if (hooks_.point_block(kRangePrompts[r], block)) return;
  // The corners may have been pointed in either order; they are put in order before the range is
  // kept.
  model::Normalise(block);
  Current().ranges[r] = block;
  Current().defined[r] = true;
}

void Commands::Legend(int series) {
  if (!hooks_.ask_text) return;
  std::string& legend = Current().legends[static_cast<std::size_t>(series)];
  // The series number also indexes the fill part words, so series 0 asks for "Legend of the A
  // range".
  const std::string prompt = std::string(kLegendPrompt) + std::string(kFillPartWords[static_cast<std::size_t>(series)]);
  std::string text;
  if (hooks_.ask_text(prompt, legend, static_cast<int>(modules::kLegendMax), text)) return;
  // The cut keeps the limit even if the hook hands back more text than it was asked for.
  legend = text.substr(0, modules::kLegendMax);
}

// A part from `parts`, each shown with the word of its value, then the
// part's new value from `values`. False when either list was cancelled;
// `part` and `value` are 0-based.
bool Commands::PickPartValue(std::span<const std::string_view> parts, std::span<const std::string_view> values,
                             const std::function<std::size_t(std::size_t)>& current, std::string_view title,
                             std::size_t& part, std::size_t& value) {
  std::vector<std::string> entries;
  // The remainder keeps a stored number beyond the list from reading outside `values`: with 8
  // values, a stored 9 shows the word at index 1. `values` must not be empty.
  for (std::size_t i = 0; i < parts.size(); ++i) entries.push_back(ListEntry(parts[i], values[current(i) % values.size()]));
  int part_choice = 0, value_choice = 0;
  if (Pick(entries, title, part_choice)) return false;
  part = static_cast<std::size_t>(part_choice - 1);
  // The second list carries the chosen part's word as its title, so the part has to be settled
  // first.
  if (Pick(std::vector<std::string>(values.begin(), values.end()), parts[part], value_choice)) return false;
  value = static_cast<std::size_t>(value_choice - 1);
  return true;
}

// `colours` refers into the book itself, so the one assignment is the whole edit. Picking the
// second part and then the third colour sets colours[1] to 2.
void Commands::Colours() {
  std::array<std::uint8_t, chart::kColourPartCount>& colours = Current().style.colours;
  std::size_t part = 0, colour = 0;
  if (PickPartValue(kColourPartWords, kColourNames, [&](std::size_t i) { return std::size_t{colours[i]}; },
                    kColoursTitle, part, colour)) {
    colours[part] = static_cast<std::uint8_t>(colour);
  }
}

void Commands::Fills() {
  std::array<chart::FillPattern, chart::kFillPartCount>& fills = Current().style.fills;
  std::size_t part = 0, pattern = 0;
  if (PickPartValue(kFillPartWords, kFillPatternWords, [&](std::size_t i) { return static_cast<std::size_t>(fills[i]); },
                    kFillsTitle, part, pattern)) {
    fills[part] = static_cast<chart::FillPattern>(pattern);
  }
}

void Commands::Fonts() {
  std::array<std::uint8_t, chart::kTextRoleCount>& fonts = Current().style.fonts;
  std::size_t text = 0, font = 0;
  if (PickPartValue(kFontTextWords, kFontNames, [&](std::size_t i) { return std::size_t{fonts[i]}; }, kFontsTitle,
                    text, font)) {
    fonts[text] = static_cast<std::uint8_t>(font);
  }
}

void Commands::GridLines() {
  int pattern = 0;
  if (Pick(Words(kLinePatternWords), kGridLinesTitle, pattern)) return;
  // The list counts from 1 and the patterns from 0, so the first entry gives pattern 0.
  Current().style.grid_pattern = static_cast<chart::LinePattern>(pattern - 1);
}

// Both ends asked in turn; the scale changes only when both are numbers and
// the low end is below the high one as the worksheet file keeps them
// (48-bit reals).
void Commands::ManualScale(Axis axis) {
  if (!hooks_.ask_text) return;
  chart::GraphStyle& style = Current().style;
  const bool x = axis == Axis::kX;
  // These references select the axis once; everything below then works on either axis without
  // asking again which it is.
  bool& manual = x ? style.manual_x_scale : style.manual_scale;
  double& kept_low = x ? style.x_low : style.y_low;
  double& kept_high = x ? style.x_high : style.y_high;
  auto text_of = [](double value) {
    char buffer[32];
    // Without a format, to_chars writes the shortest text that reads back as the same double, so
    // accepting the default unchanged does not alter the end.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
  };
  const std::size_t prompt = static_cast<std::size_t>(axis);
  std::string low_text, high_text;
  // The kept ends are offered only while the manual scale is on; otherwise the prompt starts
  // empty.
  if (hooks_.ask_text(kLowPrompts[prompt], manual ? text_of(kept_low) : "", kNumberLength, low_text)) return;
  if (hooks_.ask_text(kHighPrompts[prompt], manual ? text_of(kept_high) : "", kNumberLength, high_text)) return;
  double low = 0, high = 0;
  if (!ReadNumber(low_text, low) || !ReadNumber(high_text, high)) {
    state_.ReportError(kBadScaleError);
    return;
  }
  // Rounding comes before the comparison because two different doubles can become the same 48-bit
  // real: 1 and 1.000000000000001 both end as 1 and are refused, although the first was lower as
  // typed.
  low = real::Real::FromDouble(low).ToDouble();
  high = real::Real::FromDouble(high).ToDouble();
  if (!(low < high)) {
    state_.ReportError(kBadScaleError);
    return;
  }
  // Nothing is written until every check has passed, so a refused answer leaves the former scale
  // whole, its switch included.
  manual = true;
  kept_low = low;
  kept_high = high;
}

void Commands::CreateName() {
  if (!hooks_.ask_text) return;
  std::string name;
  if (hooks_.ask_text(kNamePrompt, "", static_cast<int>(modules::kGraphNameMax), name)) return;
  name = Upper(ui::Trim(name).view());
  if (!modules::IsGraphName(name)) {
    state_.ReportError(kNameInvalidError);
    return;
  }
  // An existing name is looked for before the count is checked, so a full book can still have its
  // graphs overwritten.
  if (modules::NamedGraph* existing = book_.Find(name)) {
    existing->settings = Current();
    return;
  }
  if (book_.named.size() >= modules::kMaxNamedGraphs) {
    state_.ReportError(kTooManyGraphsError);
    return;
  }
  book_.named.push_back({name, Current()});
}

modules::NamedGraph* Commands::AskName(std::string_view prompt) {
  if (!hooks_.ask_text) return nullptr;
  std::string name;
  if (hooks_.ask_text(prompt, "", static_cast<int>(modules::kGraphNameMax), name)) return nullptr;
  name = std::string(ui::Trim(name).view());
  // An empty answer brings up the list only when there are names to show.
  if (name.empty() && !book_.named.empty()) {
    std::vector<std::string> names;
    for (const modules::NamedGraph& graph : book_.named) names.push_back(graph.name);
    int choice = 0;
    if (Pick(names, kNamesTitle, choice)) return nullptr;
    // The pointer goes into book_.named and holds only until that vector changes, so callers must
    // use it at once.
    return &book_.named[static_cast<std::size_t>(choice - 1)];
  }
  modules::NamedGraph* graph = book_.Find(name);
  if (graph == nullptr) state_.ReportError(kNameNotFoundError);
  return graph;
}

void Commands::Write() {
  if (!hooks_.ask_file_name) return;
  std::string name;
  if (hooks_.ask_file_name(kFilePrompt, "", name)) return;
  const std::string file = GraphFileName(ui::ExpandHome(name));
  // The kind is checked on the completed file name, before the question about replacing, so an
  // unsupported name is reported without that question.
  if (!GraphFileKindOf(file)) {
    state_.ReportError(kNotGraphFileError);
    return;
  }
  // Declining to replace the file ends the command quietly, with no error and no note.
  if (platform::FindExisting(file) && hooks_.may_replace && !hooks_.may_replace(file)) return;
  if (const int error = WriteGraphFile(state_, Current(), file); error != 0) {
    state_.ReportError(error);
    return;
  }
  state_.status_note = std::string(kWrittenNote) + file;
}

void Commands::Print() {
  GraphPrintHooks print_hooks;
  if (hooks_.ask_file_name) {
    // The lambda captures this object, so it must not be called after Print returns. `name` is
    // both the default offered and the result, and changes only when the prompt was not cancelled.
    print_hooks.ask_file_name = [this](std::string& name) {
      std::string answer;
      if (hooks_.ask_file_name(print::kPrintFilePrompt, name, answer)) return true;
      name = answer;
      return false;
    };
  }
  print_hooks.before_printer = hooks_.before_printer;
  if (const int error = PrintGraph(state_, Current(), print_hooks); error != 0) state_.ReportError(error);
}

// Types, ranges and legends each take a run of consecutive items, and subtracting the first gives
// the index: kItemRangeFirst + 2 points range 2, prompted as "B range:". The runs are tested
// before the single items.
void Commands::Run(int item) {
  if (item >= kItemTypeFirst && item < kItemTypeFirst + chart::kGraphTypeCount) {
    Current().type = static_cast<chart::GraphType>(item - kItemTypeFirst);
  } else if (item >= kItemRangeFirst && item < kItemRangeFirst + modules::kGraphRangeCount) {
    PointRange(item - kItemRangeFirst);
  } else if (item >= kItemLegendFirst && item < kItemLegendFirst + chart::kSeriesCount) {
    Legend(item - kItemLegendFirst);
  } else {
    switch (item) {
      case kItemWrite: return Write();
      case kItemPrint: return Print();
      // Only the flags are cleared; the old blocks stay in `ranges` but are not used as a starting
      // block while undefined.
      case kItemRangesReset: Current().defined = {}; return;
      case kItemColours: return Colours();
      case kItemFills: return Fills();
      case kItemFonts: return Fonts();
      // The two ends are kept, though ManualScale will not offer them while the switch is off.
      case kItemScaleAuto: Current().style.manual_scale = false; return;
      case kItemScaleManual: return ManualScale(Axis::kY);
      case kItemXScaleAuto: Current().style.manual_x_scale = false; return;
      case kItemXScaleManual: return ManualScale(Axis::kX);
      case kItemGridLines: return GridLines();
      case kItemNameCreate: return CreateName();
      case kItemNameUse:
        // The settings are copied, so later changes to the current graph do not reach the named
        // one until it is created again under that name.
        if (modules::NamedGraph* graph = AskName(kUsePrompt)) Current() = graph->settings;
        return;
      case kItemNameDelete:
        if (modules::NamedGraph* graph = AskName(kDeletePrompt)) {
          // The distance from the start of the vector turns the pointer back into an index: the
          // third graph is start + 2.
          book_.named.erase(book_.named.begin() + (graph - book_.named.data()));
        }
        return;
      case kItemNameReset:
        if (!book_.named.empty() && hooks_.ask_no_yes && hooks_.ask_no_yes(kResetQuestion)) book_.named.clear();
        return;
      case kItemClear:
        // Only the current graph returns to its defaults; the named ones stay.
        if (hooks_.ask_no_yes && hooks_.ask_no_yes(kClearQuestion)) Current() = modules::GraphSettings{};
        return;
      default: return;
    }
  }
}

void ShowCurrentGraph(modules::ProgramState& state) {
  // The loaded book is a temporary that lives until ViewGraph has returned, so passing a part of
  // it is sound.
  if (const int error = ViewGraph(state, modules::LoadGraphBook(state).current); error != 0) state.ReportError(error);
}

}  // namespace

void GraphCommand(modules::ProgramState& state, const GraphHooks& hooks, int item) { Commands(state, hooks).Run(item); }

void InstallGraphEntries(modules::ProgramState& state, GraphHooks hooks) {
  // Both lambdas that need the hooks share this one set, which lives as long as either entry does.
  // `state` is captured by reference and must stay in place while the entries are in use.
  auto shared = std::make_shared<GraphHooks>(std::move(hooks));
  state.entries.group1f = [&state] { ShowCurrentGraph(state); };
  state.entries.group66 = [&state, shared](int item) { GraphCommand(state, *shared, item); };
  state.entries.group2a_dialog = [&state, shared] {
    modules::GraphBook book = modules::LoadGraphBook(state);
    const std::vector<std::uint8_t> before = modules::EncodeGraphBook(book);
    const bool view = GraphDialog(state, shared->dialog, book.current);
    // The store must come before the return, whatever `view` says: group2a_action loads the book
    // afresh and would otherwise show the graph without the dialog's changes.
    if (modules::EncodeGraphBook(book) != before) modules::StoreGraphBook(state, book);
    return view;
  };
  state.entries.group2a_action = [&state] { ShowCurrentGraph(state); };
}

}  // namespace graph
