/*
 * Carries a print from its settings to a screen, file, PDF or printer, and keeps a separate device
 * for text printed by macros. Begin makes a Run, PrintRun picks the sink and composes the pages
 * into it, and End takes the Run away and finishes the output. An early failure in PrintRun drops
 * the Run, so the End that follows does nothing. The layout is read from the worksheet's module
 * data for each print, while the next printer page number lives in the module between prints.
 */
#include "frame/modules/print/print_module.h"

#include <optional>

#include "display/error_box.h"
#include "frame/modules/print/pdf_output.h"
#include "frame/modules/print/print_words.h"
#include "frame/modules/print/screen_preview.h"
#include "frame/modules/print/setup_record_editor.h"
#include "frame/modules/print/text_output.h"
#include "ui/path_utils.h"
#include "ui/text_utils.h"

namespace print {
namespace {

// The extension of a name, or nothing.
std::string_view ExtensionOf(std::string_view name) {
  int position = 0;
  if (!ui::HasExtension(name, position)) return {};
  return name.substr(static_cast<std::size_t>(position));
}

}  // namespace

bool EndsWithPdf(std::string_view name) {
  const std::string_view extension = ExtensionOf(name);
  if (extension.size() != kPdfExtension.size()) return false;
  for (std::size_t i = 0; i < extension.size(); ++i)
    if (ui::UpperChar(extension[i]) != ui::UpperChar(kPdfExtension[i])) return false;
  return true;
}

// A name with an extension is kept as typed, so "report.pdf" stays and later selects the PDF
// output, while "REPORT" becomes "REPORT.PRN".
std::string PrintFileName(std::string_view name) {
  if (!ExtensionOf(name).empty()) return std::string(name);
  return std::string(ui::ForceExtension(name, kPrintFileExtension).view());
}

int DeviceErrorNumber(DeviceFault fault) {
  switch (fault) {
    case DeviceFault::kNone: return 0;
    case DeviceFault::kNoCommand: return kPrinterNotFoundError;
    case DeviceFault::kCommandFailed: return kPrinterFailedError;
    case DeviceFault::kStopped: return kPrinterStoppedError;
    case DeviceFault::kFileFault: return kPrinterFileError;
  }
  // Reached only by a value outside the enum; it is reported as a file error rather than as no
  // error.
  return kPrinterFileError;
}

// One print, from print begin to print end.
struct PrintModule::Run {
  enum class Target { kScreen, kTextFile, kPdf, kPrinter };
  PrintLayout layout;
  Target target = Target::kScreen;
  std::string path;
  // Declared before the sink, so it is destroyed after the sink that was built with it.
  PrinterDevice device;
  std::unique_ptr<PageSink> sink;
  ComposeOutcome outcome;
  // Set once ComposePages has returned; until then `outcome` means nothing and End must not read
  // it.
  bool composed = false;
  bool formulas_shown = false;
};

// Stored bytes that do not decode are treated as if there were none: the caller gets the defaults,
// and the stored bytes stay as they are.
PrintLayout LayoutOf(const modules::ProgramState& state) {
  const auto found = state.module_data.find(modules::ModuleDataId::kPrintLayout);
  if (found != state.module_data.end()) {
    if (std::optional<PrintLayout> layout = DecodePrintLayout(found->second)) return *layout;
  }
  PrintLayout layout;
  // Port 2 is taken as it is and any other configured value becomes 1, which keeps the device in
  // the range IsValidLayout asks for.
  layout.device = state.config.PrinterPort() == 2 ? 2 : 1;
  return layout;
}

void StoreLayout(modules::ProgramState& state, const PrintLayout& layout) {
  state.module_data[modules::ModuleDataId::kPrintLayout] = EncodePrintLayout(layout);
}

PrintJob JobOf(modules::ProgramState& state, const PrintLayout& layout) {
  PrintJob job;
  job.block = state.print.block;
  // An undefined border is left as PrintJob makes it, so its stored block is never used.
  for (std::size_t kind = 0; kind < 3; ++kind)
    if (state.print.border_defined[kind]) job.borders[kind] = state.print.borders[kind];
  job.layout = layout;
  job.first_page = layout.first_page;
  if (state.clock) job.date = state.clock();
  return job;
}

// The entries capture `this`, so the module must stay at one address while they are installed; the
// destructor takes them out again.
PrintModule::PrintModule(modules::ProgramState& state, PrintHooks hooks) : state_(state), hooks_(std::move(hooks)) {
  modules::ModuleEntries& entries = state.entries;
  entries.print_begin = [this] { return Begin(); };
  entries.print_run_25 = [this] { PrintRun(false); };
  entries.print_run_26 = [this] { PrintRun(true); };
  entries.print_end = [this] { End(); };
  entries.print_action_27 = [this](int item) { Action(item); };
}

PrintModule::~PrintModule() {
  EndMacroPrint();
  modules::ModuleEntries& entries = state_.entries;
  entries.print_begin = nullptr;
  entries.print_run_25 = nullptr;
  entries.print_run_26 = nullptr;
  entries.print_end = nullptr;
  entries.print_action_27 = nullptr;
}

bool PrintModule::Begin() {
  // A Run left by a print that never reached End is dropped here, before any check can fail.
  run_.reset();
  if (!state_.print.block_defined) {
    state_.ReportError(kNoPrintBlockError);
    return false;
  }
  auto run = std::make_unique<Run>();
  run->layout = LayoutOf(state_);
  // A page whose margins and other fixed lines leave no room for text is refused before any output
  // is opened.
  if (BodyLines(run->layout) <= 0) {
    state_.ReportError(kPageTooSmallError);
    return false;
  }
  run_ = std::move(run);
  return true;
}

void PrintModule::PrintRun(bool to_screen) {
  if (!run_) return;
  Run& run = *run_;
  PrintJob job = JobOf(state_, run.layout);
  // Run 26h overrides only the output; margins, header and the other settings still come from the
  // layout.
  const PrintOutput output = to_screen ? PrintOutput::kDisplay : run.layout.output;
  switch (output) {
    case PrintOutput::kDisplay:
      run.target = Run::Target::kScreen;
      run.sink = std::make_unique<ScreenPreview>();
      break;
    case PrintOutput::kFormulas:
      run.target = Run::Target::kScreen;
      run.formulas_shown = true;
      job.formulas_shown = true;
      run.sink = std::make_unique<ScreenPreview>(kFormulaPreviewTitle);
      break;
    case PrintOutput::kFile: {
      state_.SetHelpTopic(kOutputHelpTopic);
      std::string name = run.layout.file_name;
      // The hook returns true for cancel. No hook and an empty name count as cancel too, and
      // nothing is stored.
      if (!hooks_.ask_file_name || hooks_.ask_file_name(name) || name.empty()) {
        run_.reset();
        return;
      }
      // The name is offered again next time; it does not make the
      // worksheet modified.
      PrintLayout kept = LayoutOf(state_);
      // Cut to the limit DecodePrintLayout enforces; a longer name would make the whole stored
      // layout unreadable. The path below still uses the full name.
      kept.file_name = name.substr(0, kPrintFileNameMax);
      StoreLayout(state_, kept);
      run.path = PrintFileName(name);
      // Tested on the finished path, after the default extension has been added.
      run.target = EndsWithPdf(run.path) ? Run::Target::kPdf : Run::Target::kTextFile;
      job.setup_strings = run.target == Run::Target::kTextFile;
      if (run.target == Run::Target::kPdf) {
        run.sink = std::make_unique<PdfOutput>(run.layout);
      } else {
        run.sink = std::make_unique<TextFileOutput>(run.layout);
      }
      break;
    }
    case PrintOutput::kPrinter: {
      // The macro print is closed first, so its output is finished before this print opens a
      // device.
      EndMacroPrint();
      run.target = Run::Target::kPrinter;
      // Zero makes this print start at the layout's first page again. The flag is used up here, so
      // the print after this one goes on counting.
      if (state_.print.pending) next_printer_page_ = 0;
      state_.print.pending = false;
      if (next_printer_page_ > 0) job.first_page = next_printer_page_;
      job.setup_strings = true;
      if (!run.device.Open(PortTarget(state_.print_setup, run.layout.device))) {
        // After a failed Open, Close has nothing to finish and just hands back the fault that Open
        // recorded.
        ReportDevice(run.device.Close());
        run_.reset();
        return;
      }
      run.sink = std::make_unique<PrinterOutput>(run.layout, state_.print_setup, run.device);
      break;
    }
  }
  state_.ShowWait(true);
  run.outcome = ComposePages(state_, job, *run.sink, hooks_.esc_typed);
  run.composed = true;
  // Numbering goes on from here: a first page of 1 and 3 pages make the next print start at 4. A
  // print without room leaves the number alone.
  if (run.target == Run::Target::kPrinter && run.outcome.result != ComposeResult::kNoRoom)
    next_printer_page_ = job.first_page + run.outcome.pages;
}

void PrintModule::End() {
  if (!run_) return;
  // Moved out first, so the module holds no Run whichever way this returns.
  std::unique_ptr<Run> run = std::move(run_);
  state_.ShowWait(false);
  // Begin succeeded but no run entry was called, so there is no output to finish.
  if (!run->composed) return;
  if (run->outcome.result == ComposeResult::kNoRoom) {
    if (run->target == Run::Target::kPrinter) run->device.Close();
    state_.ReportError(kPageTooSmallError);
    return;
  }
  const bool complete = run->outcome.result == ComposeResult::kDone;
  switch (run->target) {
    case Run::Target::kScreen:
      state_.SetHelpTopic(run->formulas_shown ? kFormulaPreviewHelpTopic : kPreviewHelpTopic);
      // The casts in this switch rely on PrintRun setting the target and the sink together. A
      // preview is shown even when composing did not reach its end.
      static_cast<ScreenPreview&>(*run->sink).Show(state_);
      break;
    case Run::Target::kTextFile:
      // A stopped print writes nothing: the old file stays.
      if (complete) {
        if (const platform::IoResult written = static_cast<TextFileOutput&>(*run->sink).Commit(run->path);
            written != platform::kIoOk)
          state_.ReportError(display::ErrorNumberForIoResult(written));
      }
      break;
    case Run::Target::kPdf:
      if (complete) {
        if (const int error = static_cast<PdfOutput&>(*run->sink).Commit(run->path); error != 0)
          state_.ReportError(error);
      }
      break;
    case Run::Target::kPrinter:
      // Esc stops the print before anything of it is printed.
      if (!complete && !run->device.Failed()) {
        run->device.Abandon();
        state_.status_note = std::string(kPrintStoppedNote);
        break;
      }
      ReportDevice(run->device.Close());
      break;
  }
}

void PrintModule::ReportDevice(const DeviceResult& result) {
  if (const int error = DeviceErrorNumber(result.fault); error != 0) state_.ReportError(error);
}

void PrintModule::Action(int item) {
  if (item == 0) {
    PrintLayout layout = LayoutOf(state_);
    const int first_page = layout.first_page;
    DialogHooks dialog_hooks{hooks_.edit_text};
    // The dialog works on a copy; when it returns false, neither the stored layout nor the
    // modified flag changes.
    if (RunSettingsDialog(state_, dialog_hooks, layout)) {
      StoreLayout(state_, layout);
      state_.worksheet.modified = true;
      // A new first page number starts the printer's numbering again.
      if (layout.first_page != first_page) state_.print.pending = true;
    }
    return;
  }
  if (item == 1) {
    // An open macro print is finished before the record that names the printer targets and holds
    // the translations can be edited.
    EndMacroPrint();
    SetupEditorHooks editor_hooks{hooks_.edit_text};
    RunSetupRecordEditor(state_, editor_hooks);
  }
}

bool PrintModule::MacroPrint(std::string_view text, bool end_line) {
  // The device stays open between calls, so the texts of many PRINT commands reach one command or
  // file as a single print.
  if (!macro_device_.IsOpen()) {
    const int port = state_.config.PrinterPort() == 2 ? 2 : 1;
    if (!macro_device_.Open(PortTarget(state_.print_setup, port))) {
      macro_device_.Close();
      return false;
    }
  }
  std::string bytes;
  TranslateInto(state_.print_setup, text, bytes);
  // Added after the translation, so the line end reaches the printer unchanged.
  if (end_line) bytes += "\r\n";
  macro_device_.Write(bytes);
  // Each command's text goes out at once: a macro may run long, or the
  // program may end without its exit steps.
  macro_device_.Flush();
  if (macro_device_.Failed()) {
    // Closing lets the next call open the device afresh instead of writing to one that has failed.
    macro_device_.Close();
    return false;
  }
  return true;
}

void PrintModule::EndMacroPrint() {
  if (macro_device_.IsOpen()) macro_device_.Close();
}

}  // namespace print
