// A paste at the ready state, carried out by the program itself on the
// virtual screen: any bytes pasted over an empty worksheet with the cell
// pointer where the first two input bytes put it. Either every non-empty
// field lands in a cell of its own, from the pointer down and right, or
// (a field past the last row or column) nothing is written at all.
#include <filesystem>
#include <string>
#include <unistd.h>

#include "frame/main_loop.h"
#include "frame/paste_cells.h"
#include "frame/program.h"
#include "frame/startup.h"
#include "fuzz/input_reader.h"
#include "fuzz/targets.h"
#include "platform/bracketed_paste.h"
#include "platform/virtual_console.h"

namespace fuzz {
namespace {

// The user directory of the runs: the configuration is written there once.
const std::string& UserDirectory() {
  static const std::string directory = [] {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tblite_fuzz_paste_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path.string() + "/";
  }();
  return directory;
}

// How many cells the paste should fill at (column, row): -1 when a field
// lies past the edge, so that nothing may be written.
int ExpectedCells(std::string_view text, int column, int row) {
  int cells = 0;
  const bool inside = frame::ForEachPasteField(text, [&](std::size_t line, std::size_t field, std::string_view value) {
    std::size_t end = value.size();
    while (end > 0 && static_cast<unsigned char>(value[end - 1]) <= 0x20) --end;
    if (end == 0) return true;
    if (static_cast<std::size_t>(column) + field > 511 || static_cast<std::size_t>(row) + line > 511) return false;
    ++cells;
    return true;
  });
  return inside ? cells : -1;
}

}  // namespace

void Paste(Input input) {
  InputReader in(input);
  const int column = in.Byte() * 2;
  const int row = in.Byte() * 2;
  const Input rest = in.Rest();
  const std::string bytes(reinterpret_cast<const char*>(rest.data()), rest.size());

  platform::VirtualConsole console;
  console.AddKeys({platform::kPasteKey});
  console.AddPaste(bytes);
  frame::Program program(console);
  frame::StartUpOptions options;
  options.places.program_path = UserDirectory() + "tblite";  // no record files beside it: general messages
  options.places.user_directory = UserDirectory();
  std::string fatal;
  Require(frame::StartUpSettings(program, {"-U" + UserDirectory()}, options, fatal), "the program does not start");
  frame::MakeWorksheetWindow(program);
  program.Settings().currentCell = model::CellAddress{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row), 0};
  frame::RunMainLoop(program);

  int cells = 0;
  bool inside = true;
  program.Worksheet().cells.ForEachCell([&](model::CellAddress at, model::RecordHandle) {
    ++cells;
    inside = inside && at.axis3 == 0 && at.axis1 >= column && at.axis2 >= row;
  });
  Require(inside, "a pasted cell outside the place of the paste");
  const int expected = ExpectedCells(platform::PasteFromBytes(bytes).text, column, row);
  Require(cells == (expected < 0 ? 0 : expected), "a paste fills another number of cells than it has fields");
}

}  // namespace fuzz
