// The two sides every import and export format meets: an importer reads a
// file and hands each cell to a CellSink; an exporter reads the cells of a
// block from a CellSource and writes them in its format. Neither side knows
// the other: the worksheet sink and source (worksheet_sink.h,
// worksheet_source.h) are the only code that touches the worksheet, so every
// imported cell is stored as cell entry would store it, whatever the format.
//
// Positions are relative: (0, 0, 0) is the import origin (the cell pointer)
// or the first corner of the exported block, and the three coordinates are
// the column, row and page of the current view. A format with one page uses
// page 0 only.
//
// Nothing is lost in silence: what a format cannot carry (a cell past the
// last row, a formula with a function the other side lacks, a character that
// has no equivalent) is either refused as a whole with a numbered error, or
// noted cell by cell in the ExchangeReport that the user sees afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/cell_types.h"
#include "real/real.h"

namespace exchange {

// Error numbers of import and export (the texts are in data/errors.txt).
inline constexpr int kFormatNotAvailableError = 85;  // the type has no reader or writer in this build
inline constexpr int kUnknownFileTypeError = 86;     // the extension names no format
inline constexpr int kUnreadableFileError = 87;      // not a file of the format (or damaged past reading)
inline constexpr int kExportLimitError = 88;         // the block holds what the format cannot; nothing written
inline constexpr int kReportNotSavedError = 89;      // the report could not be written (the I/O error follows)
// A reader or writer stopped by Esc: no error box, nothing written.
inline constexpr int kExchangeCancelled = -1;

// Where a text writer hands its output on in pieces, so that a file of any
// size needs only a piece of memory: called between fields or rows once the
// text holds kTextPieceBytes or more, it takes the text and leaves it
// empty. The rest is the writer's caller's at the end.
using TextPieces = std::function<void(std::string& text)>;
inline constexpr std::size_t kTextPieceBytes = std::size_t{1} << 20;

// A cell position relative to the origin, in the axes of the current view.
struct Position {
  int column = 0;
  int row = 0;
  int page = 0;
  friend constexpr bool operator==(Position, Position) = default;
};

// The display format a file gives a number: one of our format codes (the
// low seven bits of a cell's format byte, 0 = the worksheet default) and its
// decimals.
struct NumberFormat {
  std::uint8_t code = 0;
  std::uint8_t decimals = 0;
  friend constexpr bool operator==(NumberFormat, NumberFormat) = default;
};

// The value a file stored with a formula, kept until the next recalculation.
struct CachedValue {
  enum class Kind : std::uint8_t { kNone, kNumber, kText, kError };
  Kind kind = Kind::kNone;
  real::Real number;
  std::string text;  // code page 437, for kText
};

// What happened to a cell on its way in or out, as the report lists it.
struct ReportLine {
  bool has_position = true;  // false for a line about the whole file
  Position at;
  std::string text;
};

// The report of one import or export: the lines in the order they were
// noted (the first kMaxLines of them) and the number of every note, so that
// a file with a million bad cells still says how many there were.
class ExchangeReport {
 public:
  static constexpr std::size_t kMaxLines = 1000;

  void Note(Position at, std::string text);
  void NoteFile(std::string text);
  bool Empty() const { return notes_ == 0; }
  std::size_t Notes() const { return notes_; }
  const std::vector<ReportLine>& Lines() const { return lines_; }
  // Every line as text, the positions written by `address_text` (for
  // example "A1;1"); a last line counts the notes that were not kept.
  std::vector<std::string> Text(const std::function<std::string(Position)>& address_text) const;

 private:
  std::vector<ReportLine> lines_;
  std::size_t notes_ = 0;
};

// Where an importer puts what it reads. Every call that takes a cell
// returns false when the import must stop (Esc, no memory); the importer
// then returns at once. A position outside the worksheet is not an error:
// the sink notes the cell as skipped and goes on.
class CellSink {
 public:
  virtual ~CellSink() = default;

  // A number with its display format.
  virtual bool Number(Position at, real::Real value, NumberFormat format = {}) = 0;
  // A label: `prefix` is one of ' " ^ \ (0: the worksheet's default label
  // prefix), `text` in code page 437 without the prefix.
  virtual bool Label(Position at, char prefix, std::string_view text) = 0;
  // A formula in our syntax ("=" first, references as ReferenceText writes
  // them) with the value the file stored for it. A formula that does not
  // compile is stored as a label of its text and noted.
  virtual bool Formula(Position at, std::string_view text, const CachedValue& cached, NumberFormat format = {}) = 0;
  // Text entered as the user would type it into the cell: a number, a date
  // in a date-formatted cell, a label, or a formula when it starts with "="
  // (then evaluated once).
  virtual bool Entry(Position at, std::string_view text) = 0;
  // The worksheet's text for a reference to `target` (relative to the
  // origin, like every position), "$" before each absolute part; empty when
  // the target lies outside the worksheet. Formula translators write their
  // references with it.
  virtual std::string ReferenceText(Position target, bool absolute_column, bool absolute_row) const = 0;
  // The width of a column of the file (page 0 of the origin's page).
  virtual void ColumnWidth(int column, int width) = 0;
  // Makes a column at least `width` wide (a format with no widths of its
  // own, so that its dates show).
  virtual void WidenColumn(int column, int width) = 0;
  // A range name of the file; names that clash with one in the worksheet
  // keep the worksheet's and are noted.
  virtual void RangeName(std::string_view name, Position first, Position last) = 0;

  // Report lines: something about one cell, or about the file.
  virtual void Note(Position at, std::string text) = 0;
  virtual void NoteFile(std::string text) = 0;
};

// One cell of an exported block, valid only during the visit.
struct SourceCell {
  Position at;                  // relative to the block's first corner
  model::CellAddress address;   // where it lives in the worksheet
  const std::uint8_t* record;   // its record (model/cell_record.h accessors)
};

// A range name whose block lies inside the exported block.
struct SourceName {
  std::string name;
  Position first;
  Position last;
};

// The rows of a block read on several threads at once.
class RowReader {
 public:
  virtual ~RowReader() = default;
  // Appends the non-empty cells of a row of the block to `cells`, column by
  // column. Safe to call from several threads at once.
  virtual void CellsOfRow(int row, int page, std::vector<SourceCell>& cells) const = 0;
};

// What an exporter reads.
class CellSource {
 public:
  virtual ~CellSource() = default;

  // The rows for a writer that reads them on several threads at once; null
  // when they can only be read in one walk (ForEachCell).
  virtual const RowReader* Rows() const { return nullptr; }

  // Columns, rows and pages of the block.
  virtual Position Extent() const = 0;
  // Visits the non-empty cells of the block in row order: page by page, row
  // by row, column by column. False from `visit` stops the walk (and the
  // walk returns false); the walk also stops when the user types Esc.
  virtual bool ForEachCell(const std::function<bool(const SourceCell&)>& visit) = 0;
  // Width in characters of a column of the block on one of its pages.
  virtual int ColumnWidth(int column, int page) const = 0;
  virtual std::vector<SourceName> Names() const = 0;

  // The formula text of a formula cell in our syntax, "=" first.
  virtual std::string FormulaText(const SourceCell& cell) const = 0;
  // The text a row of the block shows on the screen, from the first column
  // of the block to the last, each column as wide as it is, long labels
  // running on into empty neighbours as the grid shows them; trailing
  // blanks removed.
  virtual std::string RowText(int row, int page) = 0;
  // The worksheet's address text of a position ("B3;1").
  virtual std::string AddressText(Position at) const = 0;
  // True when the user typed Esc; a writer that walks rows itself asks
  // every so many rows.
  virtual bool EscTyped() = 0;

  virtual void Note(Position at, std::string text) = 0;
  virtual void NoteFile(std::string text) = 0;
};

}  // namespace exchange
