/*
 * Checks that zero-based three-axis cell addresses turn into text and back without loss, along
 * with the small helpers below that. The view decides which axis appears as column letters, which
 * as row number and which as the page after the semicolon; rows and pages are written counting
 * from 1. The writing tests fix the spelling per view, the reading tests fix what is accepted and
 * how many characters are used, and a round trip ties both together. The later tests cover blocks,
 * kind names, wrap-around of relative coordinates and the byte form of an address.
 */
#include "model/address_text.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/cell_types.h"
#include "model/range_names.h"
#include "store_fixture.h"

namespace model {
namespace {

// The letters have no zero digit, so two-letter columns start at 26. For 511, take off those 26 to
// get 485 = 18 * 26 + 17, which gives S and R.
TEST(ColumnLetters, OneAndTwoLetters) {
  struct Case {
    int column;
    const char* text;
  };
  for (Case c : {Case{0, "A"}, Case{25, "Z"}, Case{26, "AA"}, Case{51, "AZ"}, Case{52, "BA"}, Case{701, "ZZ"},
                 Case{511, "SR"}}) {
    EXPECT_EQ(ColumnLetters(c.column), c.text) << c.column;
  }
}

TEST(AddressText, ThroughEachView) {
  const CellAddress a{2, 11, 4};  // axis 1 = 2, axis 2 = 11, axis 3 = 4
  struct Case {
    View view;
    const char* text;
    const char* absolute;  // flags 7
  };
  // Top, for example, takes its column from axis 3 (4 is E), its row from axis 1 (2 is 3) and its
  // page from axis 2 (11 is 12), hence E3;12.
  const Case cases[] = {
      {View::Front, "C12;5", "$C$12;$5"}, {View::Right, "E12;3", "$E$12;$3"}, {View::Top, "E3;12", "$E$3;$12"},
      {View::Back, "L3;5", "$L$3;$5"},    {View::Left, "L5;3", "$L$5;$3"},    {View::Under, "C5;12", "$C$5;$12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddressText(a, c.view), c.text) << ViewName(c.view);
    EXPECT_EQ(AddressText(a, c.view, kAllAbsolute), c.absolute) << ViewName(c.view);
  }
  EXPECT_EQ(AddressText({511, 511, 511}, View::Front), "SR512;512");
  // "$" goes where the view shows the absolute axis: axis 3 is Right's column.
  EXPECT_EQ(AddressText(a, View::Right, kAbsoluteAxis3), "$E12;3");
  EXPECT_EQ(AddressText(a, View::Front, kAbsoluteAxis3), "C12;$5");
}

// The length is how much of the text belongs to the address, which may be less than the whole:
// AA10+1 ends after 4 characters and is still a success.
struct ReadCase {
  const char* text;
  bool ok;
  CellAddress address;
  AbsoluteFlags flags;
  int length;
};

TEST(ReadAddress, Cases) {
  // A text without a page takes axis 3 from here, so a 6 in an expected address was filled in,
  // while any other value there was read from the text.
  const CellAddress current{9, 9, 6};  // page 7 in the Front view
  const ReadCase cases[] = {
      {"A1", true, {0, 0, 6}, 0, 2},
      {"a1", true, {0, 0, 6}, 0, 2},
      {"A1;1", true, {0, 0, 0}, 0, 4},
      {"$B$12;$3", true, {1, 11, 2}, 7, 8},
      {"$b12;3", true, {1, 11, 2}, kAbsoluteAxis1, 6},
      {"SR512;512", true, {511, 511, 511}, 0, 9},
      {"AA10+1", true, {26, 9, 6}, 0, 4},
      {"A1234", true, {0, 122, 6}, 0, 4},  // three digits at most
      {"A1..B2", true, {0, 0, 6}, 0, 2},
      {"SS1", false, {}, 0, 0},     // column 512
      {"A513", false, {}, 0, 0},    // row 512
      {"A1;513", false, {}, 0, 0},  // page 512
      {"A0", false, {}, 0, 0},
      {"A", false, {}, 0, 0},
      {"1A", false, {}, 0, 0},
      {"AAA1", false, {}, 0, 0},
      {"A1;", false, {}, 0, 0},
      {"A1;$", false, {}, 0, 0},
      {"$$A1", false, {}, 0, 0},
      {"", false, {}, 0, 0},
  };
  for (const ReadCase& c : cases) {
    AddressReading r;
    EXPECT_EQ(ReadAddress(c.text, View::Front, current, r), c.ok) << c.text;
    // After a failure the reading is not looked at, so the address, flags and length in the
    // failing rows carry no expectation.
    if (!c.ok) continue;
    EXPECT_EQ(r.address, c.address) << c.text;
    EXPECT_EQ(r.flags, c.flags) << c.text;
    EXPECT_EQ(r.length, c.length) << c.text;
  }
}

TEST(ReadAddress, ViewsAndRoundTrip) {
  const CellAddress current{0, 0, 0};
  for (int v = 1; v <= kViewCount; ++v) {
    View view = static_cast<View>(v);
    for (CellAddress a : {CellAddress{0, 0, 0}, CellAddress{2, 11, 4}, CellAddress{511, 26, 300}}) {
      // A single flag shows that the dollar sign returns to the right axis in each view; with none
      // or all of them set, mixed-up axes would go unnoticed.
      for (AbsoluteFlags flags : {AbsoluteFlags{0}, kAbsoluteAxis2, kAllAbsolute}) {
        std::string text = AddressText(a, view, flags);
        AddressReading r;
        ASSERT_TRUE(ReadAddress(text, view, current, r)) << text;
        EXPECT_EQ(r.address, a) << text;
        EXPECT_EQ(r.flags, flags) << text;
        EXPECT_EQ(r.length, static_cast<int>(text.size()));
      }
    }
  }
  // Without a page the page is the current cell's, through the view.
  AddressReading r;
  // In the Right view B gives axis 3 = 1 and 3 gives axis 2 = 2, which leaves axis 1 = 40 as the
  // page.
  ASSERT_TRUE(ReadAddress("B3", View::Right, CellAddress{40, 50, 60}, r));
  EXPECT_EQ(r.address, (CellAddress{40, 2, 1}));
}

TEST(BlockText, CornersNamesAndDollar) {
  RangeNames names;
  const Block block{{0, 0, 0}, {2, 3, 0}};
  EXPECT_EQ(BlockText(block, View::Front, 0, 0, nullptr), "A1;1..C4;1");
  // Each corner has its own flags, and a name table without a match falls back to the corners.
  EXPECT_EQ(BlockText(block, View::Front, kAllAbsolute, 0, &names), "$A$1;$1..C4;1");
  EXPECT_EQ(BlockText({{1, 1, 1}, {1, 1, 1}}, View::Front, 0, 0, &names), "B2;2");
  names.DefineRangeName("sales", true, block.first, block.last);
  EXPECT_EQ(BlockText(block, View::Front, 0, 0, &names), "SALES");
  EXPECT_EQ(BlockText(block, View::Front, kAllAbsolute, kAllAbsolute, &names), "$SALES");
  EXPECT_EQ(BlockText({{0, 0, 0}, {2, 3, 1}}, View::Front, 0, 0, &names), "A1;1..C4;2") << "corners must match exactly";
}

TEST(Block, NormaliseAndContain) {
  Block b{{5, 1, 9}, {2, 7, 3}};
  // Each axis is ordered by itself, so a corner can mix both inputs: axis 1 swaps 5 and 2 while
  // axis 2 keeps 1 and 7. Both ends count as inside.
  Normalise(b);
  EXPECT_EQ(b.first, (CellAddress{2, 1, 3}));
  EXPECT_EQ(b.last, (CellAddress{5, 7, 9}));
  EXPECT_TRUE(BlockContains(b, {2, 7, 3}));
  EXPECT_TRUE(BlockContains(b, {5, 1, 9}));
  EXPECT_FALSE(BlockContains(b, {1, 5, 5}));
  EXPECT_FALSE(BlockContains(b, {3, 5, 10}));
  EXPECT_FALSE(BlockContains(b, {3, -1, 5}));
}

TEST(CellTypes, KindNames) {
  // The position is the kind byte. The gaps at 6, 7 and 9 read as BAD, as does a value past the
  // table.
  const char* names[] = {"BLANK", "FORMAT", "NUMBER", "TEXT", "TXTFORM", "FORMULA", "BAD", "BAD", "ERROR", "BAD"};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(KindName(static_cast<std::uint8_t>(k)), names[k]) << k;
  EXPECT_EQ(KindName(std::uint8_t{255}), "BAD");
}

TEST(CellTypes, ResolvingRelativeCoordinates) {
  // 1 - 3 is -2, which wraps by 512 to 510. An absolute coordinate comes back as it was stored.
  EXPECT_EQ(ResolveCoordinate(-3, 1, false), 510);
  EXPECT_EQ(ResolveCoordinate(-3, 5, false), 2);
  EXPECT_EQ(ResolveCoordinate(-3, 5, true), -3);
  // A sum past the last position wraps round as a negative one does.
  EXPECT_EQ(ResolveCoordinate(1, 511, false), 0);
  EXPECT_EQ(ResolveCoordinate(511, 511, false), 510);
  EXPECT_EQ(ResolveCoordinate(0, 511, false), 511);
  EXPECT_EQ(ResolveAddress({-1, 2, 7}, {0, 10, 0}, kAbsoluteAxis3), (CellAddress{511, 12, 7}));
}

TEST(CellTypes, AddressBytesAreLittleEndianInAxisOrder) {
  std::uint8_t six[6];
  WriteAddressBytes(six, {0x102, 511, 3});
  const std::uint8_t expected[6] = {0x02, 0x01, 0xFF, 0x01, 0x03, 0x00};
  EXPECT_EQ(std::memcmp(six, expected, 6), 0);
  EXPECT_EQ(ReadAddressBytes(six), (CellAddress{0x102, 511, 3}));
}

TEST(CellTypes, ViewTable) {
  EXPECT_EQ(ViewName(View::Under), "Under");
  // The arguments are column, row and page; Top puts them in axes 3, 1 and 2.
  EXPECT_EQ(AddressInView(View::Top, 1, 2, 3), (CellAddress{2, 3, 1}));
  EXPECT_EQ(ColumnOf({2, 3, 1}, View::Top), 1);
  EXPECT_EQ(RowOf({2, 3, 1}, View::Top), 2);
  EXPECT_EQ(PageOf({2, 3, 1}, View::Top), 3);
}

}  // namespace
}  // namespace model
