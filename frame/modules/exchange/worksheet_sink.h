// The sink that every importer writes into: it turns the cells of a file
// into cell records of the worksheet at the import origin, as cell entry
// would store them (the format byte, setup index and decimals of the cell
// that was there stay unless the file gives a format), counts them, keeps
// the "WAIT" indicator up and stops when the user types Esc.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "frame/modules/exchange/cell_exchange.h"
#include "frame/modules/program_state.h"
#include "model/cell_record.h"
#include "model/cell_types.h"

namespace exchange {

struct SinkHooks {
  // True when the user typed Esc since the last call.
  std::function<bool()> esc_typed;
  // Shows the blinking "WAIT" indicator.
  std::function<void()> show_wait;
};

// Where the sink's records go: the worksheet's cell store, or a list of
// cells made for a conversion (cell_list.h).
class SinkCells {
 public:
  virtual ~SinkCells() = default;
  // The record of the cell at `address`; a blank record for an empty cell.
  virtual const std::uint8_t* Find(model::CellAddress address) = 0;
  // Stores the record; false when it was not stored (the import stops).
  virtual bool Store(model::CellAddress address, const std::uint8_t* record) = 0;
};

class WorksheetSink : public CellSink {
 public:
  // Cells go to `origin` plus their position in the current view, into
  // `cells`, or into the worksheet's cell store without it.
  WorksheetSink(modules::ProgramState& state, model::CellAddress origin, ExchangeReport& report, SinkHooks hooks,
                SinkCells* cells = nullptr);

  bool Number(Position at, real::Real value, NumberFormat format = {}) override;
  bool Label(Position at, char prefix, std::string_view text) override;
  bool Formula(Position at, std::string_view text, const CachedValue& cached, NumberFormat format = {}) override;
  bool Entry(Position at, std::string_view text) override;
  std::string ReferenceText(Position target, bool absolute_column, bool absolute_row) const override;
  void ColumnWidth(int column, int width) override;
  void WidenColumn(int column, int width) override;
  void RangeName(std::string_view name, Position first, Position last) override;
  void Note(Position at, std::string text) override { report_.Note(at, std::move(text)); }
  void NoteFile(std::string text) override { report_.NoteFile(std::move(text)); }

  // Cells stored, cells the worksheet could not take (outside it,
  // protected), and whether the import was stopped (Esc or no memory).
  std::size_t Stored() const { return stored_; }
  std::size_t Skipped() const { return skipped_; }
  bool Stopped() const { return stopped_; }
  bool StoppedByEsc() const { return stopped_by_esc_; }
  // The worksheet address of a position; false when it lies outside.
  bool AddressOf(Position at, model::CellAddress& address) const;

 private:
  // A blank record holding the format byte, setup index and decimals of
  // the cell it will replace.
  using Header = std::array<std::uint8_t, model::kBlankRecordSize>;
  // Checks the position and the cell's protection and readies `buffer` (a
  // Header) as the blank record with the header bytes of the cell there.
  // False when the cell is skipped (noted).
  bool Prepare(Position at, model::CellAddress& address, std::uint8_t* buffer);
  bool StoreNumber(model::CellAddress address, Header& header, real::Real value);
  bool StoreLabel(Position at, model::CellAddress address, const std::uint8_t* header, char prefix,
                  std::string_view text);
  // Stores the record; false stops the import.
  bool Store(model::CellAddress address, const std::uint8_t* record);
  // Every so many cells: Esc.
  bool Going();

  modules::ProgramState& state_;
  std::unique_ptr<SinkCells> store_cells_;  // the cell store's, when no other cells were given
  SinkCells* cells_;
  model::CellAddress origin_;
  model::View view_;
  ExchangeReport& report_;
  SinkHooks hooks_;
  formula::CellEntryContext entry_context_;
  formula::CompileContext formula_context_;
  int compile_error_ = 0;  // an error number the compiler reported
  std::size_t stored_ = 0;
  std::size_t skipped_ = 0;
  std::size_t since_check_ = 0;
  bool stopped_ = false;
  bool stopped_by_esc_ = false;
};

}  // namespace exchange
