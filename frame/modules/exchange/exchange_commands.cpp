#include "frame/modules/exchange/exchange_commands.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "display/error_box.h"
#include "display/grid.h"
#include "formula/recalc.h"
#include "frame/modules/exchange/file_types.h"
#include "frame/modules/exchange/formats.h"
#include "frame/modules/exchange/worksheet_sink.h"
#include "frame/modules/exchange/worksheet_source.h"
#include "frame/modules/file_commands.h"
#include "frame/modules/worksheet_file.h"
#include "model/address_text.h"
#include "platform/file_services.h"
#include "ui/text_utils.h"

namespace exchange {
namespace {

constexpr std::string_view kImportReportTitle = "Import report";
constexpr std::string_view kExportReportTitle = "Export report";

int ImportWorksheet(modules::ProgramState& state, std::string_view path, model::CellAddress origin) {
  modules::WorksheetFileContents contents;
  if (const int error = modules::ReadWorksheetFile(path, contents, modules::FilePasswordQuestion(state)); error != 0)
    return error;
  modules::CombineWorksheetFile(contents, state.worksheet, std::nullopt, origin);
  return 0;
}

int ExportWorksheet(modules::ProgramState& state, std::string_view path, model::Block block) {
  const bool whole = model::Normalised(block) == formula::kWholeWorksheet;
  return modules::WriteWorksheetFile(path, state.worksheet,
                                     modules::ExtrasOf(state),
                                     whole ? std::nullopt : std::optional<model::Block>(model::Normalised(block)));
}

// The file an export writes, in pieces as they are made: opened at the
// first piece and put in the old file's place by Commit, which reports the
// first failure. Until then the old file stays as it was; without Commit
// nothing of the new one remains.
class PieceFile {
 public:
  PieceFile(std::string path, bool cp437) : path_(std::move(path)), cp437_(cp437) {}

  // Writes the text and empties it.
  void Put(std::string& text) {
    if (Open() && !text.empty()) {
      std::size_t unmapped = 0;
      if (cp437_) text = Utf8ToCp437(text, unmapped);
      failure_ = file_.Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    text.clear();
  }
  platform::IoResult Commit() { return Open() ? file_.Commit() : failure_; }

 private:
  bool Open() {
    if (!begun_) {
      begun_ = true;
      failure_ = file_.Begin(path_);
    }
    return failure_ == platform::kIoOk;
  }

  std::string path_;
  bool cp437_;
  platform::ReplacingFile file_;
  bool begun_ = false;
  platform::IoResult failure_ = platform::kIoOk;
};

void ShowReport(modules::ProgramState& state, std::string_view title, const ExchangeReport& report,
                const std::function<std::string(Position)>& address_text, const AskReportFile& ask_file) {
  if (report.Empty()) return;
  state.ShowWait(false);
  ShowReportWindow(state, title, report.Text(address_text), ask_file);
}

}  // namespace

int ReadWholeFile(std::string_view path, std::vector<std::uint8_t>& bytes) {
  const std::optional<std::string> found = platform::FindExisting(path);
  if (!found) return display::ErrorNumberForIoResult(platform::kIoFileNotFound);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(*found, error);
  // One byte more than the size, so that a file that grows is seen to.
  const std::size_t wanted = error ? kMaxImportBytes + 1 : static_cast<std::size_t>(std::min<std::uintmax_t>(size, kMaxImportBytes)) + 1;
  const platform::IoResult io = platform::ReadFileBytes(*found, 0, wanted, bytes);
  if (io != platform::kIoOk) return display::ErrorNumberForIoResult(io);
  if (bytes.size() > kMaxImportBytes) {
    bytes.clear();
    return kUnreadableFileError;
  }
  return 0;
}

std::string ExchangeFileName(std::string_view name, int type) {
  if (type == static_cast<int>(FileType::kText)) return std::string(name);
  return WithExtension(name, FileTypeOf(type).export_extension);
}

std::string_view SplitEncodingMark(std::string_view name, TextEncoding& encoding) {
  encoding = TextEncoding::kDetect;
  std::string_view trimmed = name;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
  for (const EncodingMark& mark : kEncodingMarks) {
    if (trimmed.size() <= mark.text.size()) continue;
    const std::string_view tail = trimmed.substr(trimmed.size() - mark.text.size());
    if (!std::equal(tail.begin(), tail.end(), mark.text.begin(),
                    [](char a, char b) { return ui::UpperChar(a) == b; }))
      continue;
    encoding = mark.encoding;
    trimmed.remove_suffix(mark.text.size());
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
    return trimmed;
  }
  return name;
}

std::string ExportFileName(std::string_view name, int type) {
  TextEncoding ignored = TextEncoding::kDetect;
  name = SplitEncodingMark(name, ignored);
  // A text file without an extension is written as PRN.
  if (type == static_cast<int>(FileType::kText)) return WithExtension(name, FileTypeOf(type).export_extension);
  return ExchangeFileName(name, type);
}

int ImportFile(modules::ProgramState& state, std::string_view name, int type, model::CellAddress origin,
               TextEncoding encoding, ExchangeReport& report, const std::function<bool()>& esc_typed,
               SinkCells* cells) {
  TextEncoding marked = TextEncoding::kDetect;
  name = SplitEncodingMark(name, marked);
  if (marked != TextEncoding::kDetect) encoding = marked;
  if (type == kTypeFromExtension) {
    type = FileTypeOfName(name);
    if (type < 0) type = static_cast<int>(FileType::kText);
  }
  if (!IsFileType(type)) return kUnknownFileTypeError;
  const std::string path = ExchangeFileName(name, type);
  if (type == static_cast<int>(FileType::kWorksheet)) return ImportWorksheet(state, path, origin);
  const FormatEntry* format = FormatFor(type);
  if (format == nullptr || format->read == nullptr) return kFormatNotAvailableError;
  std::vector<std::uint8_t> bytes;
  if (const int error = ReadWholeFile(path, bytes); error != 0) return error;
  WorksheetSink sink(state, origin, report, SinkHooks{esc_typed, [&state] { state.ShowWait(true); }}, cells);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const int error = format->read(text, FormatOptions{path, type, encoding, state.Settings().view}, sink);
  if (state.grid != nullptr) state.grid->ShowPage(state.grid->PageOnScreen());
  if (error != 0) return error;
  return sink.StoppedByEsc() ? kExchangeCancelled : 0;
}

int ExportFile(modules::ProgramState& state, std::string_view name, int type, model::Block block,
               ExchangeReport& report, const std::function<bool()>& esc_typed, TextEncoding encoding,
               SourceCells* cells) {
  if (!IsFileType(type)) return kUnknownFileTypeError;
  TextEncoding marked = TextEncoding::kDetect;
  SplitEncodingMark(name, marked);
  if (marked != TextEncoding::kDetect) encoding = marked;
  const std::string path = ExportFileName(name, type);
  if (type == static_cast<int>(FileType::kWorksheet)) return ExportWorksheet(state, path, block);
  const FormatEntry* format = FormatFor(type);
  if (format == nullptr || format->write == nullptr) return kFormatNotAvailableError;
  state.ShowWait(true);
  WorksheetSource source(state, block, report, esc_typed, cells);
  // Text is written as UTF-8; in code page 437 when asked for, the cells'
  // own characters (every character of a cell has its form there).
  PieceFile file(path, type == static_cast<int>(FileType::kText) && encoding == TextEncoding::kCp437);
  std::string out;
  const FormatOptions options{path, type, TextEncoding::kUtf8, state.Settings().view};
  if (const int error = format->write(source, options, out, [&file](std::string& text) { file.Put(text); });
      error != 0) {
    return error;
  }
  file.Put(out);
  return display::ErrorNumberForIoResult(file.Commit());
}

void InstallExchangeEntries(modules::ProgramState& state, ExchangeHooks hooks) {
  state.entries.import_file = [&state, hooks](std::string_view name, int type) {
    ExchangeReport report;
    const model::CellAddress origin = state.CurrentCell();
    const int error = ImportFile(state, name, type, origin, TextEncoding::kDetect, report, hooks.esc_typed);
    if (error > 0) state.ReportError(error);
    const model::View view = state.Settings().view;
    ShowReport(state, kImportReportTitle, report,
               [origin, view](Position at) {
                 return model::AddressText(model::AddressInView(view, model::ColumnOf(origin, view) + at.column,
                                                                model::RowOf(origin, view) + at.row,
                                                                model::PageOf(origin, view) + at.page),
                                           view);
               },
               hooks.ask_report_file);
  };
  state.entries.export_file = [&state, hooks](std::string_view name, int type, model::CellAddress first,
                                              model::CellAddress last) {
    ExchangeReport report;
    const model::Block block{first, last};
    const int error = ExportFile(state, name, type, block, report, hooks.esc_typed);
    if (error > 0) state.ReportError(error);
    if (error != 0) return;
    WorksheetSource addresses(state, block, report);
    ShowReport(state, kExportReportTitle, report, [&addresses](Position at) { return addresses.AddressText(at); },
               hooks.ask_report_file);
  };
}

}  // namespace exchange
