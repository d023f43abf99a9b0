// The graphs kept with a worksheet: a book of graph settings encoded and
// decoded again, and the bytes that the module-data check refuses before
// the worksheet file is used.
#include "frame/modules/graph_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/modules/module_data.h"

namespace modules {
namespace {

GraphBook SampleBook() {
  GraphBook book;
  GraphSettings& g = book.current;
  g.type = chart::GraphType::kStackedBar;
  g.defined[kXRange] = true;
  g.ranges[kXRange] = {{0, 0, 0}, {0, 3, 0}};
  g.defined[2] = true;
  g.ranges[2] = {{1, 0, 2}, {511, 511, 511}};
  g.legends[1] = "Costs";
  g.style.title = "Sales";
  g.style.y_title = std::string(kGraphTextMax, 'y');
  g.style.value_labels = chart::ValueLabels::kCurrency;
  g.style.grids = chart::Grids::kBoth;
  g.style.label_spacing = kLabelSpacingMax;
  g.style.alternate_tic = true;
  g.style.manual_scale = true;
  g.style.y_low = -12.5;
  g.style.y_high = 1e6;
  g.style.colours[chart::kMainColour] = 1;
  g.style.fills[3] = chart::FillPattern::kSlash;
  g.style.fonts[chart::kValueText] = 15;
  book.named.push_back({"FIRST", g});
  book.named.push_back({"pie-2", GraphSettings{}});
  return book;
}

TEST(GraphBook, EncodedBooksDecodeToTheSameBook) {
  for (const GraphBook& book : {GraphBook{}, SampleBook()}) {
    const std::vector<std::uint8_t> bytes = EncodeGraphBook(book);
    GraphBook read;
    ASSERT_TRUE(DecodeGraphBook(bytes, read));
    EXPECT_EQ(EncodeGraphBook(read), bytes);
    EXPECT_TRUE(CheckModuleData(static_cast<std::uint8_t>(ModuleDataId::kGraphs), bytes));
  }
  GraphBook read;
  ASSERT_TRUE(DecodeGraphBook(EncodeGraphBook(SampleBook()), read));
  EXPECT_EQ(read.current.style.y_low, -12.5);
  EXPECT_EQ(read.current.ranges[2].last.axis3, 511);
  ASSERT_NE(read.Find("Pie-2"), nullptr);  // names found without regard to case
  EXPECT_EQ(read.named[0].settings.style.title, "Sales");
}

// Offsets in the encoded sample: version, then the current graph's type,
// then its seven ranges of 13 bytes each.
constexpr std::size_t kTypeAt = 1;
constexpr std::size_t kFirstRangeAt = 2;
constexpr std::size_t kTitleLengthAt = kFirstRangeAt + 7 * 13;

TEST(GraphBook, BytesTheModuleCannotHaveWrittenAreRefused) {
  const std::vector<std::uint8_t> good = EncodeGraphBook(SampleBook());
  struct Damage {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> change;
  };
  const Damage damages[] = {
      {"empty", [](auto& b) { b.clear(); }},
      {"a later version", [](auto& b) { b[0] = 3; }},
      {"version 0", [](auto& b) { b[0] = 0; }},
      {"no such type", [](auto& b) { b[kTypeAt] = chart::kGraphTypeCount; }},
      {"defined flag 2", [](auto& b) { b[kFirstRangeAt] = 2; }},
      {"coordinate 512", [](auto& b) { b[kFirstRangeAt + 1] = 0x00, b[kFirstRangeAt + 2] = 0x02; }},
      {"title too long", [](auto& b) { b[kTitleLengthAt] = kGraphTextMax + 1; }},
      {"control character", [](auto& b) { b[kTitleLengthAt + 1] = '\n'; }},
      {"cut short", [](auto& b) { b.pop_back(); }},
      {"a byte more", [](auto& b) { b.push_back(0); }},
      {"shifted by a byte", [](auto& b) { b.insert(b.begin() + 1, 0); }},
  };
  for (const Damage& damage : damages) {
    std::vector<std::uint8_t> bytes = good;
    damage.change(bytes);
    GraphBook book;
    EXPECT_FALSE(DecodeGraphBook(bytes, book)) << damage.what;
    EXPECT_FALSE(CheckModuleData(static_cast<std::uint8_t>(ModuleDataId::kGraphs), bytes)) << damage.what;
  }
}

// The manual X scale of an XY graph: kept from version 2 on; a version 1
// book (no X scale bytes) reads with the X scale automatic. A manual scale
// whose low end is not below its high end is refused, as the commands
// never keep one; in a version 1 book such a Y scale reads as automatic.
// Offsets from the end of a book of the current graph alone: the count of
// named graphs (1 byte), 6 fonts, 14 fill patterns and 22 colours, then
// before them the X scale (flag and two 6-byte reals) and the Y scale.
constexpr std::size_t kAfterXScale = 1 + 6 + 14 + 22;
constexpr std::size_t kXScaleBytes = 1 + 6 + 6;

std::vector<std::uint8_t> AsVersion1(std::vector<std::uint8_t> bytes) {
  const auto x_scale = bytes.end() - static_cast<std::ptrdiff_t>(kAfterXScale + kXScaleBytes);
  bytes.erase(x_scale, x_scale + static_cast<std::ptrdiff_t>(kXScaleBytes));
  bytes[0] = 1;
  return bytes;
}

TEST(GraphBook, TheXScaleIsKeptAndVersion1BooksStillRead) {
  GraphBook book;
  chart::GraphStyle& style = book.current.style;
  book.current.type = chart::GraphType::kXY;
  style.manual_scale = true;
  style.y_low = -1;
  style.y_high = 8;
  style.manual_x_scale = true;
  style.x_low = 2.5;
  style.x_high = 6;
  const std::vector<std::uint8_t> bytes = EncodeGraphBook(book);
  GraphBook read;
  ASSERT_TRUE(DecodeGraphBook(bytes, read));
  EXPECT_TRUE(read.current.style.manual_x_scale);
  EXPECT_EQ(read.current.style.x_low, 2.5);
  EXPECT_EQ(read.current.style.x_high, 6);

  GraphBook old;
  ASSERT_TRUE(DecodeGraphBook(AsVersion1(bytes), old));
  EXPECT_FALSE(old.current.style.manual_x_scale);
  EXPECT_TRUE(old.current.style.manual_scale);
  EXPECT_EQ(old.current.style.y_high, 8);
  EXPECT_EQ(EncodeGraphBook(old)[0], 2) << "written again as version 2";
  EXPECT_TRUE(CheckModuleData(static_cast<std::uint8_t>(ModuleDataId::kGraphs), AsVersion1(bytes)));

  struct Scale {
    const char* what;
    double y_low, y_high, x_low, x_high;
  };
  for (const Scale& scale : {Scale{"X ends equal", -1, 8, 6, 6}, Scale{"X ends reversed", -1, 8, 7, 6},
                             Scale{"Y ends equal", 3, 3, 2, 6}, Scale{"Y ends reversed", 9, 8, 2, 6}}) {
    GraphBook bad = book;
    bad.current.style.y_low = scale.y_low;
    bad.current.style.y_high = scale.y_high;
    bad.current.style.x_low = scale.x_low;
    bad.current.style.x_high = scale.x_high;
    EXPECT_FALSE(CheckModuleData(static_cast<std::uint8_t>(ModuleDataId::kGraphs), EncodeGraphBook(bad)))
        << scale.what;
    bad.current.style.manual_scale = bad.current.style.manual_x_scale = false;
    EXPECT_TRUE(CheckModuleData(static_cast<std::uint8_t>(ModuleDataId::kGraphs), EncodeGraphBook(bad)))
        << scale.what << ": the ends of an automatic scale do not matter";
  }
  GraphBook equal_y = book;
  equal_y.current.style.y_low = equal_y.current.style.y_high = 3;
  equal_y.current.style.manual_x_scale = false;
  ASSERT_TRUE(DecodeGraphBook(AsVersion1(EncodeGraphBook(equal_y)), old));
  EXPECT_FALSE(old.current.style.manual_scale) << "version 1 kept close ends equal; the scale reads as automatic";
}

TEST(GraphBook, NamedGraphsAreUniqueValidNames) {
  EXPECT_TRUE(IsGraphName("Q1-SALES"));
  EXPECT_FALSE(IsGraphName(""));
  EXPECT_FALSE(IsGraphName("two words"));
  EXPECT_FALSE(IsGraphName(std::string(kGraphNameMax + 1, 'n')));
  GraphBook twice = SampleBook();
  twice.named[1].name = "first";
  GraphBook book;
  EXPECT_FALSE(DecodeGraphBook(EncodeGraphBook(twice), book)) << "two graphs named alike";
  GraphBook blank = SampleBook();
  blank.named[1].name = "a b";
  EXPECT_FALSE(DecodeGraphBook(EncodeGraphBook(blank), book));
}

}  // namespace
}  // namespace modules
