// Both ways of scanning block references, run side by side over randomised
// worksheets: every record (value, kind, text, recalculation state and scan
// position, links), the order of evaluation and every flag must agree.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/entry/sheet_fixture.h"

namespace entry_test {
namespace {

using formula::BlockScan;

constexpr int kSpan1 = 12;
constexpr int kSpan2 = 12;
constexpr int kSpan3 = 2;

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool OneIn(int n) { return Below(n) == 0; }

  model::CellAddress Cell() {
    return {static_cast<std::int16_t>(Below(kSpan1)), static_cast<std::int16_t>(Below(kSpan2)),
            static_cast<std::int16_t>(Below(kSpan3))};
  }
  std::string CellText(const model::CellAddress& a) { return model::AddressText(a, model::View::Front); }

  // A reference, sometimes absolute, sometimes to the formula's own cell.
  std::string Reference() {
    std::string text = CellText(Cell());
    if (OneIn(4)) text.insert(0, "$");
    return text;
  }
  // A block that may reach past the region, and now and then is one cell.
  std::string Block() {
    const model::CellAddress a = Cell();
    model::CellAddress b = a;
    if (!OneIn(5)) {
      b = {static_cast<std::int16_t>(a.axis1 + Below(6) - 2), static_cast<std::int16_t>(a.axis2 + Below(8) - 2),
           static_cast<std::int16_t>(Below(kSpan3 + 1))};
      for (int axis = 0; axis < 3; ++axis) {
        if (b.Get(axis) < 0) b.Set(axis, 0);
      }
    }
    return CellText(a) + ".." + CellText(b);
  }

  std::string Operand(int depth) {
    switch (Below(depth > 2 ? 3 : 7)) {
      case 0: return std::to_string(Below(10));
      case 1:
      case 2: return Reference();
      case 3: return "@SUM(" + Block() + ")";
      case 4: return "@COUNT(" + Block() + ")";
      case 5: return "@IF(" + Reference() + ">3," + Operand(depth + 1) + "," + Operand(depth + 1) + ")";
      default: return "(" + Operand(depth + 1) + "+" + Operand(depth + 1) + ")";
    }
  }

  std::string Entry() {
    switch (Below(10)) {
      case 0: return "";  // clears the cell
      case 1: return "'label";
      case 2:
      case 3: return std::to_string(Below(100));
      case 4: return "=@STRING(" + Reference() + ",0)+\"x\"";  // a text result
      default: return "=" + Operand(0) + (OneIn(3) ? "*2" : "+1");
    }
  }

 private:
  std::mt19937 random_;
};

struct Pair {
  Sheet every{BlockScan::kEveryPosition};
  Sheet cells{BlockScan::kFormulaCells};
  // The deep chains run into a stack of the starting size, so that passes
  // abandoned half-way are compared too.
  Pair() {
    every.recalc().SetWorkStackLimit(formula::kWorkStackEntries);
    cells.recalc().SetWorkStackLimit(formula::kWorkStackEntries);
  }

  void Put(const std::string& cell, const std::string& text) {
    if (text.empty()) {
      every.worksheet().cells.ClearCell(Sheet::At(cell));
      cells.worksheet().cells.ClearCell(Sheet::At(cell));
      return;
    }
    ASSERT_EQ(every.Put(cell, text), cells.Put(cell, text)) << text;
  }
  void Enter(const std::string& cell, const std::string& text) {
    if (text.empty()) {
      every.Clear(cell);
      cells.Clear(cell);
    } else {
      every.Enter(cell, text);
      cells.Enter(cell, text);
    }
  }
  template <typename F>
  void Both(F f) {
    f(every);
    f(cells);
  }
};

void ExpectSame(Pair& pair, const std::string& step) {
  model::CellStore& every = pair.every.worksheet().cells;
  model::CellStore& cells = pair.cells.worksheet().cells;
  ASSERT_EQ(every.NodeCounts(), cells.NodeCounts()) << step;
  bool same = true;
  every.ForEachCell([&](model::CellAddress at, model::RecordHandle handle) {
    if (!same) return;
    const std::uint8_t* x = every.MapRecord(handle);
    const std::uint8_t* y = cells.FindCell(at);
    const std::string a(reinterpret_cast<const char*>(x), model::RecordSize(x));
    const std::string b(reinterpret_cast<const char*>(y), model::RecordSize(y));
    EXPECT_EQ(a, b) << step << " at " << model::AddressText(at, model::View::Front);
    same = a == b;
  });
  ASSERT_TRUE(same);
  formula::Recalculation& r = pair.every.recalc();
  formula::Recalculation& s = pair.cells.recalc();
  ASSERT_EQ(r.Circular(), s.Circular()) << step;
  ASSERT_EQ(r.CircularAddress(), s.CircularAddress()) << step;
  ASSERT_EQ(pair.every.settings().recalcPending, pair.cells.settings().recalcPending) << step;
  ASSERT_EQ(pair.every.errors(), pair.cells.errors()) << step;
  ASSERT_EQ(pair.every.TakeEvaluated(), pair.cells.TakeEvaluated()) << step;
}

// A chain of formulas summing a block around the one before, deep enough
// now and then to overflow the work stack. The blocks hold empty cells
// before or after the formula, so that what passing them marks shows in
// the states of an abandoned pass.
void PutDeepChain(Pair& pair, Generator& g, int length) {
  auto link = [](int n, int shift) {
    return model::AddressText(
        {static_cast<std::int16_t>(1 + 2 * (n / 400) + shift), static_cast<std::int16_t>(n % 400), 5},
        model::View::Front);
  };
  pair.Put(link(0, 0), "1");
  for (int n = 1; n <= length; ++n) {
    const std::string before = link(n - 1, 0);
    std::string text;
    switch (g.Below(4)) {
      case 0: text = "=" + before + "+1"; break;
      case 1: text = "=@SUM(" + before + ".." + before + ")+" + g.Reference(); break;
      case 2: text = "=@SUM(" + link(n - 1, -1) + ".." + before + ")"; break;
      default: text = "=@SUM(" + before + ".." + link(n - 1, 1) + ")"; break;
    }
    pair.Put(link(n, 0), text);
  }
}

TEST(RecalcIdentity, BothBlockScansGiveTheSameResultsOnRandomWorksheets) {
  // What the worksheets ran into, so that the comparison is known to cover it.
  int circular = 0;
  int abandoned = 0;
  int pending = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    Generator g(seed);
    Pair pair;
    const int cells = 40 + g.Below(120);
    for (int i = 0; i < cells; ++i) {
      const std::string cell = g.CellText(g.Cell());
      pair.Put(cell, g.Entry());
    }
    const bool deep = seed % 8 == 0;
    if (deep) {
      PutDeepChain(pair, g, 1200 + g.Below(800));
    }
    const std::string where = "seed " + std::to_string(seed);
    pair.Both([](Sheet& s) { s.recalc().RecalculateByKey(); });
    ExpectSame(pair, where + " first pass");
    for (int step = 0; step < (deep ? 4 : 12); ++step) {
      const std::string what = where + " step " + std::to_string(step);
      switch (g.Below(8)) {
        case 0:
          pair.Both([](Sheet& s) { s.recalc().RecalculateByKey(); });
          break;
        case 1: {
          const model::Block block{g.Cell(), g.Cell()};
          pair.Both([&](Sheet& s) { s.recalc().SetCalcBlock(block); });
          break;
        }
        case 2:
          pair.Both([](Sheet& s) { s.recalc().ResetCalcBlock(); });
          break;
        case 3: {
          const bool automatic = !g.OneIn(3);
          pair.Both([&](Sheet& s) { s.settings().autoRecalc = automatic; });
          break;
        }
        default: {
          // A typed entry, also into cells outside the region and into
          // cells that are empty afterwards.
          const std::string cell = g.CellText(g.Cell());
          pair.Enter(cell, g.Entry());
          break;
        }
      }
      circular += pair.cells.recalc().Circular() ? 1 : 0;
      pending += pair.cells.settings().recalcPending ? 1 : 0;
      ExpectSame(pair, what);
    }
    abandoned += pair.cells.errors().empty() ? 0 : 1;
  }
  EXPECT_GT(circular, 0);
  EXPECT_GT(abandoned, 0);
  EXPECT_GT(pending, 0);
}

// Records in expanded memory are reached through a page frame, so a pointer
// to one is good only until another page is mapped; a pass must give the
// same results there as in conventional memory.
TEST(RecalcIdentity, ExpandedMemoryGivesTheSameResults) {
  for (unsigned seed = 1; seed <= 2; ++seed) {
    Generator g(seed);
    Sheet conventional;
    Sheet expanded(BlockScan::kFormulaCells, Memory::kExpanded);
    ASSERT_TRUE(expanded.expanded());
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 150; ++i) entries.emplace_back(g.CellText(g.Cell()), g.Entry());
    // A chain down a whole column, to spread the records over many pages of
    // the pool.
    for (int n = 1; n < model::kAxisSize; ++n) {
      const std::string before = model::AddressText({2, static_cast<std::int16_t>(n - 1), 3}, model::View::Front);
      const std::string after = model::AddressText({3, static_cast<std::int16_t>(n - 1), 3}, model::View::Front);
      entries.emplace_back(model::AddressText({2, static_cast<std::int16_t>(n), 3}, model::View::Front),
                           n % 3 ? "=@SUM(" + before + ".." + after + ")+1" : "=@STRING(" + before + ",0)+\"\"");
    }
    for (auto& [cell, text] : entries) {
      if (text.empty()) continue;
      conventional.Put(cell, text);
      expanded.Put(cell, text);
    }
    conventional.recalc().RecalculateByKey();
    expanded.recalc().RecalculateByKey();
    for (int step = 0; step < 6; ++step) {
      const std::string cell = g.CellText(g.Cell());
      const std::string text = g.Entry();
      conventional.Enter(cell, text.empty() ? "0" : text);
      expanded.Enter(cell, text.empty() ? "0" : text);
    }
    ASSERT_EQ(conventional.TakeEvaluated(), expanded.TakeEvaluated());
    conventional.worksheet().cells.ForEachCell([&](model::CellAddress at, model::RecordHandle) {
      const std::uint8_t* x = conventional.worksheet().cells.FindCell(at);
      const std::uint8_t* y = expanded.worksheet().cells.FindCell(at);
      const std::string where = model::AddressText(at, model::View::Front);
      ASSERT_EQ(model::RecordKindByte(x), model::RecordKindByte(y)) << where;
      ASSERT_EQ(model::RecordValue(x).Bytes(), model::RecordValue(y).Bytes()) << where;
      ASSERT_EQ(model::RecordText(x), model::RecordText(y)) << where;
      if (model::IsFormulaKind(model::RecordKindByte(x))) {
        ASSERT_EQ(model::RecalcState(x), model::RecalcState(y)) << where;
        ASSERT_EQ(model::ScanPosition(x), model::ScanPosition(y)) << where;
      }
    });
    ASSERT_EQ(conventional.recalc().CircularAddress(), expanded.recalc().CircularAddress());
  }
}

}  // namespace
}  // namespace entry_test
