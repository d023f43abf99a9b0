/*
 * Turns a worksheet's graphs into a flat run of bytes and back. WriteGraph and ReadGraph must
 * handle the same fields in the same order, because the bytes carry no tags by which a reader
 * could find its place again. ByteReader remembers its first failure, so ReadGraph runs through
 * without testing each field, and DecodeGraphBook judges the outcome at the end. LoadGraphBook and
 * StoreGraphBook join this to the module data of the program state.
 */
#include "frame/modules/graph_settings.h"

#include <algorithm>

#include "frame/modules/program_state.h"
#include "real/real.h"
#include "ui/text_utils.h"

namespace modules {
namespace {

// Version 2 added the XY graph's manual X scale; version 1 books still read.
constexpr std::uint8_t kBookVersion = 2;
constexpr std::uint8_t kFirstBookVersion = 1;
constexpr std::size_t kRealBytes = 6;

class ByteWriter {
 public:
  // Keeps a reference to the caller's vector, which must outlive the writer.
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void Byte(int value) { out_.push_back(static_cast<std::uint8_t>(value)); }
  void Word(int value) {
    // Low byte first: 300 (012Ch) is written as 2Ch, 01h.
    Byte(value & 0xFF);
    Byte((value >> 8) & 0xFF);
  }
  void Text(std::string_view text, std::size_t max) {
    // Longer text is cut without notice. The length takes one byte, so `max` may not exceed 255.
    const std::size_t length = std::min(text.size(), max);
    Byte(static_cast<int>(length));
    out_.insert(out_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
  }
  void Real(double value) {
    std::uint8_t bytes[kRealBytes];
    // Rounds to the 48-bit form, so two doubles that differ slightly can come out as the same
    // bytes.
    real::Real::FromDouble(value).ToBytes(bytes);
    out_.insert(out_.end(), bytes, bytes + kRealBytes);
  }

 private:
  std::vector<std::uint8_t>& out_;
};

// Reads in order; once a read fails every later one fails too.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Ok() const { return ok_; }
  bool AtEnd() const { return ok_ && at_ == bytes_.size(); }
  void Refuse() { Fail(); }
  // A byte below `limit`.
  int Byte(int limit = 256) {
    // A refused byte leaves the position where it is and yields 0, which lets callers cast the
    // result before anything has looked at the flag.
    if (!ok_ || at_ >= bytes_.size() || bytes_[at_] >= limit) return Fail();
    return bytes_[at_++];
  }
  int Word(int limit) {
    const int low = Byte();
    const int value = low | (Byte() << 8);
    // The limit applies to the joined value: with a limit of 512, FFh 01h gives 511 and passes,
    // while 00h 02h gives 512 and fails.
    return ok_ && value < limit ? value : Fail();
  }
  std::string Text(std::size_t max) {
    // One above `max`, since Byte excludes its limit: with a `max` of 39, a length of 39 passes
    // and 40 fails.
    const std::size_t length = static_cast<std::size_t>(Byte(static_cast<int>(max) + 1));
    // The subtraction can't wrap, because at_ never moves past the end.
    if (!ok_ || bytes_.size() - at_ < length) return Fail(), std::string();
    std::string text(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + length));
    at_ += length;
    // The cast matters where char is signed: without it the characters from 80h up would be
    // negative and be taken for control characters.
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<std::uint8_t>(c) < 0x20; })) Fail();
    return text;
  }
  double Real() {
    if (!ok_ || bytes_.size() - at_ < kRealBytes) return Fail();
    const double value = real::Real::FromBytes(bytes_.data() + at_).ToDouble();
    at_ += kRealBytes;
    return value;
  }

 private:
  int Fail() {
    ok_ = false;
    return 0;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

void WriteGraph(ByteWriter& out, const GraphSettings& graph) {
  out.Byte(static_cast<int>(graph.type));
  for (int r = 0; r < kGraphRangeCount; ++r) {
    const std::size_t i = static_cast<std::size_t>(r);
    out.Byte(graph.defined[i] ? 1 : 0);
    for (const model::CellAddress& corner : {graph.ranges[i].first, graph.ranges[i].last})
      for (int axis = 0; axis < model::kAxisCount; ++axis) out.Word(corner.Get(axis));
  }
  const chart::GraphStyle& style = graph.style;
  for (const std::string* text : {&style.title, &style.subtitle, &style.x_title, &style.y_title})
    out.Text(*text, kGraphTextMax);
  for (const std::string& legend : graph.legends) out.Text(legend, kLegendMax);
  out.Byte(static_cast<int>(style.value_labels));
  out.Byte(static_cast<int>(style.pie_format));
  out.Byte(static_cast<int>(style.grids));
  out.Byte(static_cast<int>(style.grid_pattern));
  out.Byte(style.label_spacing);
  out.Byte(style.alternate_tic ? 1 : 0);
  out.Byte(style.manual_scale ? 1 : 0);
  out.Real(style.y_low);
  out.Real(style.y_high);
  out.Byte(style.manual_x_scale ? 1 : 0);
  out.Real(style.x_low);
  out.Real(style.x_high);
  for (std::uint8_t colour : style.colours) out.Byte(colour);
  for (chart::FillPattern fill : style.fills) out.Byte(static_cast<int>(fill));
  for (std::uint8_t font : style.fonts) out.Byte(font);
}

// After a failed read the remaining fields fill with zeros and empty texts, so the caller must
// drop `graph` unless the reader is still Ok.
void ReadGraph(ByteReader& in, int version, GraphSettings& graph) {
  graph.type = static_cast<chart::GraphType>(in.Byte(chart::kGraphTypeCount));
  for (int r = 0; r < kGraphRangeCount; ++r) {
    const std::size_t i = static_cast<std::size_t>(r);
    graph.defined[i] = in.Byte(2) == 1;
    for (model::CellAddress* corner : {&graph.ranges[i].first, &graph.ranges[i].last})
      for (int axis = 0; axis < model::kAxisCount; ++axis) corner->Set(axis, in.Word(model::kAxisSize));
  }
  chart::GraphStyle& style = graph.style;
  for (std::string* text : {&style.title, &style.subtitle, &style.x_title, &style.y_title})
    *text = in.Text(kGraphTextMax);
  for (std::string& legend : graph.legends) legend = in.Text(kLegendMax);
  style.value_labels = static_cast<chart::ValueLabels>(in.Byte(chart::kValueLabelCount));
  style.pie_format = static_cast<chart::ValueLabels>(in.Byte(chart::kValueLabelCount));
  style.grids = static_cast<chart::Grids>(in.Byte(chart::kGridCount));
  style.grid_pattern = static_cast<chart::LinePattern>(in.Byte(chart::kLinePatternCount));
  style.label_spacing = in.Byte(kLabelSpacingMax + 1);
  // Byte checks the upper limit alone, and a spacing starts at 1.
  if (style.label_spacing == 0) in.Refuse();
  style.alternate_tic = in.Byte(2) == 1;
  style.manual_scale = in.Byte(2) == 1;
  style.y_low = in.Real();
  style.y_high = in.Real();
  if (version >= 2) {
    style.manual_x_scale = in.Byte(2) == 1;
    style.x_low = in.Real();
    style.x_high = in.Real();
    // The commands keep a manual scale only when its low end is below its
    // high end (as 48-bit reals).
    if ((style.manual_scale && !(style.y_low < style.y_high)) ||
        (style.manual_x_scale && !(style.x_low < style.x_high)))
      in.Refuse();
  } else if (!(style.y_low < style.y_high)) {
    // Version 1 compared the ends before rounding them to 48-bit reals, so
    // two close ends could be kept equal: such a scale is automatic.
    style.manual_scale = false;
  }
  for (std::uint8_t& colour : style.colours) colour = static_cast<std::uint8_t>(in.Byte(16));
  for (chart::FillPattern& fill : style.fills) fill = static_cast<chart::FillPattern>(in.Byte(chart::kFillPatternCount));
  for (std::uint8_t& font : style.fonts) font = static_cast<std::uint8_t>(in.Byte(chart::kFontCount));
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ui::UpperChar(x) == ui::UpperChar(y); });
}

}  // namespace

// The pointer leads into `named`, so adding or removing a graph can invalidate it.
NamedGraph* GraphBook::Find(std::string_view name) {
  for (NamedGraph& graph : named)
    if (SameName(graph.name, name)) return &graph;
  return nullptr;
}

bool IsGraphName(std::string_view name) {
  // Characters from 80h up fail whether char is signed (they are below the blank) or unsigned
  // (they are above 7Eh).
  return !name.empty() && name.size() <= kGraphNameMax &&
         std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

std::vector<std::uint8_t> EncodeGraphBook(const GraphBook& book) {
  std::vector<std::uint8_t> bytes;
  ByteWriter out(bytes);
  out.Byte(kBookVersion);
  WriteGraph(out, book.current);
  // The same cap as the decoder's, which would refuse a larger count; graphs past the 64th are not
  // written.
  const std::size_t count = std::min(book.named.size(), kMaxNamedGraphs);
  out.Byte(static_cast<int>(count));
  for (std::size_t i = 0; i < count; ++i) {
    out.Text(book.named[i].name, kGraphNameMax);
    WriteGraph(out, book.named[i].settings);
  }
  return bytes;
}

bool DecodeGraphBook(std::span<const std::uint8_t> bytes, GraphBook& book) {
  ByteReader in(bytes);
  // Decoding goes into a local book, so a refusal leaves the caller's book as it was.
  // LoadGraphBook relies on this.
  GraphBook read;
  const int version = in.Byte();
  // Empty input ends here too, as the failed read gives version 0.
  if (version < kFirstBookVersion || version > kBookVersion) return false;
  ReadGraph(in, version, read.current);
  const int count = in.Byte(static_cast<int>(kMaxNamedGraphs) + 1);
  for (int i = 0; i < count && in.Ok(); ++i) {
    NamedGraph graph;
    graph.name = in.Text(kGraphNameMax);
    // A failed read gives an empty name, which IsGraphName refuses. The search covers the graphs
    // read so far, so "Sales" after "SALES" is refused.
    if (!IsGraphName(graph.name) || read.Find(graph.name) != nullptr) return false;
    ReadGraph(in, version, graph.settings);
    read.named.push_back(std::move(graph));
  }
  // Fails on left-over bytes and also on any earlier failed read, including one that ended the
  // loop early.
  if (!in.AtEnd()) return false;
  book = std::move(read);
  return true;
}

bool CheckGraphBytes(std::span<const std::uint8_t> bytes) {
  GraphBook book;
  return DecodeGraphBook(bytes, book);
}

GraphBook LoadGraphBook(const ProgramState& state) {
  GraphBook book;
  const auto found = state.module_data.find(ModuleDataId::kGraphs);
  // The result is not needed: bytes that don't decode leave the new book with its defaults.
  if (found != state.module_data.end()) DecodeGraphBook(found->second, book);
  return book;
}

void StoreGraphBook(ProgramState& state, const GraphBook& book) {
  state.module_data[ModuleDataId::kGraphs] = EncodeGraphBook(book);
  state.worksheet.modified = true;
}

}  // namespace modules
