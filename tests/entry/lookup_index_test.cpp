// The lookups' index against the walk along the line: the index alone over
// lines of every order, and whole worksheets of lookups recalculated with
// the index and without it, which must agree in every record.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "formula/lookup_index.h"
#include "model/address_text.h"
#include "tests/entry/sheet_fixture.h"

namespace entry_test {
namespace {

using formula::LookupIndex;
using formula::LookupLine;
using real::Real;

// A line of values and texts along axis 2 from row `first_row`.
class LineCells : public LookupIndex::Reader {
 public:
  // Must be as long as texts: Line takes the end of the line from the values alone, and text
  // lookups use the same line.
  std::vector<double> values;
  std::vector<std::string> texts;
  // Not zero, so that a row number and an offset into the vectors cannot be mistaken for each
  // other.
  int first_row = 3;
  Real Value(const model::CellAddress& at) override { return Real::FromDouble(values[Offset(at)]); }
  std::string Text(const model::CellAddress& at) override { return texts[Offset(at)]; }
  // The last member is the last row itself, not one past it: 40 cells from row 3 end at row 42.
  LookupLine Line() const {
    return {{4, static_cast<std::int16_t>(first_row), 1}, 1, first_row + static_cast<int>(values.size()) - 1};
  }
  // The walk: one before the first value above the key, else the last.
  int WalkNumber(double key) const {
    // For values 0, 2, 4 from row 3 and key 3, the 4 in row 5 stops the walk and the answer is row
    // 4. An equal value does not stop it, and a key below the first value gives row 2, just before
    // the line. Both sides are compared as Real, the type the index is given.
    for (std::size_t i = 0; i < values.size(); ++i)
      if (Real::FromDouble(key) < Real::FromDouble(values[i])) return first_row + static_cast<int>(i) - 1;
    return first_row + static_cast<int>(values.size()) - 1;
  }
  int WalkText(const std::string& key) const {
    // The first exact match wins. A text that is not found gives the last row, the same answer as
    // a match there.
    for (std::size_t i = 0; i < texts.size(); ++i)
      if (texts[i] == key) return first_row + static_cast<int>(i);
    return first_row + static_cast<int>(texts.size()) - 1;
  }

 private:
  std::size_t Offset(const model::CellAddress& at) const { return static_cast<std::size_t>(at.axis2 - first_row); }
};

TEST(LookupIndex, StopsWhereTheWalkStopsOnLinesOfEveryOrder) {
  std::mt19937 random(7);
  auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (int round = 0; round < 200; ++round) {
    LineCells cells;
    // Shorter lines get no answer from the index, so there would be nothing to compare with the
    // walk.
    const int length = LookupIndex::kShortestLine + below(100);
    const int order = round % 4;  // rising, falling, random, flat with spikes
    for (int i = 0; i < length; ++i) {
      double v = order == 0 ? i * 2.0 : order == 1 ? 500.0 - i : order == 2 ? below(50) - 10 : (below(9) == 0 ? 99 : 1);
      cells.values.push_back(v);
      cells.texts.push_back(std::string(1, static_cast<char>('A' + below(6))));
    }
    // A new index for each round: the lines of all rounds start at the same address, and lines
    // kept from the round before would hold its values.
    LookupIndex index;
    index.SetActive(true);
    for (int k = 0; k < 20; ++k) {
      // Keys run from -15 to 504.5, so they fall below, between and above the values; the halves
      // never equal a cell.
      const double key = below(520) - 15 + (below(2) ? 0.5 : 0.0);
      ASSERT_EQ(index.FindNumber(cells.Line(), Real::FromDouble(key), cells), cells.WalkNumber(key))
          << "round " << round << " key " << key;
      // The cells hold A to F only, so the keys G and H are never found and must give the last
      // row.
      const std::string text(1, static_cast<char>('A' + below(8)));
      ASSERT_EQ(index.FindText(cells.Line(), text, cells), cells.WalkText(text)) << "round " << round;
    }
  }
}

TEST(LookupIndex, ChangedCellsDropTheirLinesAndShortOrInactiveLinesAreWalked) {
  LineCells cells;
  for (int i = 0; i < 40; ++i) {
    cells.values.push_back(i);
    cells.texts.push_back("T" + std::to_string(i));
  }
  LookupIndex index;
  EXPECT_FALSE(index.FindNumber(cells.Line(), Real::FromInt(5), cells)) << "inactive: walk";
  index.SetActive(true);
  // The values are 0 to 39, so the first one above 5 is the 6 at offset 6, and the answer is the
  // row before it.
  EXPECT_EQ(index.FindNumber(cells.Line(), Real::FromInt(5), cells), cells.first_row + 5);
  cells.values[2] = 100;  // the walk now stops before row 5
  index.Changed({4, static_cast<std::int16_t>(cells.first_row + 30), 0});  // another page: kept
  index.Changed({5, static_cast<std::int16_t>(cells.first_row + 2), 1});   // another column: kept
  // The value was changed behind the index's back, but neither address reported so far lies on the
  // line, so it is still kept.
  EXPECT_EQ(index.KeptLines(), 1u);
  index.Changed({4, static_cast<std::int16_t>(cells.first_row + 2), 1});
  EXPECT_EQ(index.KeptLines(), 0u);
  EXPECT_EQ(index.FindNumber(cells.Line(), Real::FromInt(5), cells), cells.WalkNumber(5));
  EXPECT_EQ(index.FindText(cells.Line(), "T7", cells), cells.first_row + 7);
  // Switching off drops the lines that the two lookups above have just built.
  index.SetActive(false);
  EXPECT_EQ(index.KeptLines(), 0u);

  LineCells short_line;
  // One cell short of the limit, so even an active index leaves this line to the walk.
  short_line.values.assign(LookupIndex::kShortestLine - 1, 1.0);
  short_line.texts.assign(LookupIndex::kShortestLine - 1, "X");
  index.SetActive(true);
  EXPECT_FALSE(index.FindNumber(short_line.Line(), Real::FromInt(1), short_line));
}

// Worksheets of lookups: a searched column of numbers, labels, blanks and
// formulas (some of them lookups themselves, some circular), and lookups of
// number and string keys, typed and computed, recalculated side by side.
class LookupSheets {
 public:
  // The plain sheet walks every lookup and is the reference for the indexed one.
  explicit LookupSheets(unsigned seed) : random_(seed) { plain_.SetLookupIndex(false); }

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  static std::string Cell(int column, int row) {
    return model::AddressText({static_cast<std::int16_t>(column), static_cast<std::int16_t>(row), 0},
                              model::View::Front);
  }
  void Put(const std::string& cell, const std::string& text) {
    ASSERT_EQ(indexed_.Put(cell, text), plain_.Put(cell, text)) << text;
  }
  // Searches column 1 for a typed or computed key and returns from column 1 or 2, as the drawn
  // offset of 0 or 1 says.
  std::string Lookup(int rows) {
    const std::string block = Cell(1, 0) + ".." + Cell(2, rows - 1);
    std::string key;
    switch (Below(5)) {
      case 0: key = "\"" + std::string(kWords[Below(4)]) + "\""; break;
      case 1: key = Cell(0, Below(rows)); break;  // a key that is itself computed
      default: key = std::to_string(Below(rows * 3) - 5); break;
    }
    return "=@VLOOKUP(" + key + "," + block + "," + std::to_string(Below(2)) + ",0)";
  }
  // An empty result means that the cell is left blank. Four draws in nine give row * 3 plus 0 to
  // 2, for example 30 to 32 in row 10, so the column rises on the whole and the other kinds break
  // its order.
  std::string SearchedCell(int rows, int row) {
    switch (Below(9)) {
      case 0: return "";
      case 1: return std::string("'") + kWords[Below(4)];
      case 2: return "=" + Cell(2, Below(rows)) + "+1";
      case 3: return Lookup(rows);  // a lookup in the searched column
      case 4: return std::to_string(Below(rows * 3));
      default: return std::to_string(row * 3 + Below(3));
    }
  }
  // Column 0 holds keys, column 1 is searched, column 2 holds results and column 4 the lookups.
  // Formulas in columns 1 and 2 refer to each other at random rows, which is how circular
  // references arise.
  void Fill(int rows) {
    for (int row = 0; row < rows; ++row) {
      Put(Cell(0, row), Below(3) == 0 ? "=" + Cell(2, Below(rows)) + "*2" : std::to_string(Below(rows * 3)));
      if (const std::string text = SearchedCell(rows, row); !text.empty()) Put(Cell(1, row), text);
      Put(Cell(2, row), Below(4) == 0 ? "=" + Cell(1, Below(rows)) + "-1" : std::to_string(Below(1000)));
      Put(Cell(4, row), Lookup(rows));
    }
  }
  // The step runs once for each sheet, so random draws have to be made before it; a draw inside
  // would give the two sheets different entries.
  template <typename Step>
  void Both(Step step) {
    step(indexed_);
    step(plain_);
  }
  void ExpectSame(int rows, const std::string& where) {
    for (int column = 0; column < 5; ++column)
      for (int row = 0; row < rows; ++row) {
        const std::string cell = Cell(column, row);
        const std::uint8_t* a = indexed_.Record(cell);
        const std::uint8_t* b = plain_.Record(cell);
        // The whole record is compared, not just the value, so a difference in kind, text or
        // formula shows as well.
        ASSERT_EQ(std::vector<std::uint8_t>(a, a + model::RecordSize(a)),
                  std::vector<std::uint8_t>(b, b + model::RecordSize(b)))
            << where << " at " << cell << ": " << plain_.Contents(cell);
      }
  }

 private:
  // Words that differ in case or in blanks around them, so that both ways of searching must treat
  // these alike.
  static constexpr const char* kWords[4] = {"apple", " Pear", "KIWI ", "APPLE"};
  std::mt19937 random_;
  Sheet indexed_;
  Sheet plain_;
};

TEST(LookupIndex, WorksheetsRecalculateAlikeWithTheIndexAndWithout) {
  for (unsigned seed = 1; seed <= 24; ++seed) {
    LookupSheets sheets(seed);
    const int rows = LookupIndex::kShortestLine + sheets.Below(120);
    sheets.Fill(rows);
    const std::string where = "seed " + std::to_string(seed);
    sheets.Both([](Sheet& s) { s.recalc().RecalculateByKey(); });
    sheets.ExpectSame(rows, where + " first pass");
    for (int step = 0; step < 10; ++step) {
      // Only keys, searched cells and results are changed; the lookups in column 4 stay and must
      // follow.
      const int column = sheets.Below(3);
      const std::string cell = LookupSheets::Cell(column, sheets.Below(rows));
      // Row 0 is passed wherever the cell is, so a plain number is often 0 to 2, out of order
      // further down the column.
      const std::string text = column == 1 ? sheets.SearchedCell(rows, 0) : std::to_string(sheets.Below(rows * 3));
      if (text.empty()) continue;
      // A typed entry runs a partial pass for the cell.
      sheets.Both([&](Sheet& s) { s.Enter(cell, text); });
      sheets.ExpectSame(rows, where + " step " + std::to_string(step) + " " + cell + " " + text);
    }
  }
}

}  // namespace
}  // namespace entry_test
