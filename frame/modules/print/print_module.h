// The print module: the print entries of the command modules and the
// printer device of the macro commands.
//   print begin    checks the print block and the layout, asks for the file
//                  name when the output is a file, opens the printer device
//                  when it is the printer; false when the print cannot go on
//                  (the reason has been shown);
//   run 25h        prints the print block to the output of the layout;
//   run 26h        prints it to the screen whatever the output;
//   print end      finishes the output (writes the file, closes the device
//                  and waits for its command, shows the screen) and reports
//                  a failure; nothing of the worksheet changes either way;
//   action 27h     item 0: the settings dialog; item 1: the print-setup
//                  record editor, saved as TBLITE.SET in the user directory.
// The page numbers of prints to the printer go on from one print to the
// next, as the pages come out one after another, until Align (the pending
// flag) says the paper is at the top of a page again; prints to a file or
// the screen start at "Number (page)".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "frame/modules/print/page_composer.h"
#include "frame/modules/print/printer_device.h"
#include "frame/modules/print/settings_dialog.h"
#include "frame/modules/program_state.h"

namespace print {

struct PrintHooks {
  // Asks for the print file's name starting from `name`; true when cancelled.
  std::function<bool(std::string& name)> ask_file_name;
  // Edits a text of a dialog in place (as DialogHooks::edit_text).
  std::function<bool(int column, int row, int width, int max_length, std::string& text)> edit_text;
  // True when the user typed Esc since the last call.
  std::function<bool()> esc_typed;
};

// The layout kept with the worksheet, or the defaults (the device then the
// configuration's printer port).
PrintLayout LayoutOf(const modules::ProgramState& state);
// Keeps `layout` with the worksheet.
void StoreLayout(modules::ProgramState& state, const PrintLayout& layout);

// The print job of the print settings: the block and the defined borders.
PrintJob JobOf(modules::ProgramState& state, const PrintLayout& layout);

// True when the extension of `name` is PDF (case does not matter): a print
// to that file is written as a PDF document.
bool EndsWithPdf(std::string_view name);
// The print file's name: as typed, with ".PRN" when it has no extension.
std::string PrintFileName(std::string_view name);
// The error number that reports a device's fault; 0 for none.
int DeviceErrorNumber(DeviceFault fault);

class PrintModule {
 public:
  // Installs the print entries into the state's module entries.
  PrintModule(modules::ProgramState& state, PrintHooks hooks);
  ~PrintModule();
  PrintModule(const PrintModule&) = delete;
  PrintModule& operator=(const PrintModule&) = delete;

  // PRINT and PRINTLN of a macro: the text goes to the printer device of the
  // configured port, through the translation table. The macro print stays
  // open as one print until a print of the print module starts or the
  // program ends. False when the device failed.
  bool MacroPrint(std::string_view text, bool end_line);
  void EndMacroPrint();

 private:
  struct Run;
  bool Begin();
  void PrintRun(bool to_screen);
  void End();
  void Action(int item);
  void ReportDevice(const DeviceResult& result);

  modules::ProgramState& state_;
  PrintHooks hooks_;
  std::unique_ptr<Run> run_;
  PrinterDevice macro_device_;
  int next_printer_page_ = 0;  // 0: start at "Number (page)"
};

}  // namespace print
