#include "frame/convert_command.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <span>
#include <optional>

#include "display/error_box.h"
#include "frame/locate_file.h"
#include "frame/modules/exchange/exchange_commands.h"
#include "frame/modules/exchange/cell_list.h"
#include "frame/modules/exchange/file_types.h"
#include "frame/modules/exchange/saved_cells.h"
#include "frame/modules/exchange/worksheet_source.h"
#include "frame/modules/file_commands.h"
#include "frame/modules/graph/graph_commands.h"
#include "frame/modules/graph/graph_files.h"
#include "frame/modules/graph_settings.h"
#include "frame/modules/program_state.h"
#include "frame/modules/worksheet_file.h"
#include "model/address_text.h"
#include "platform/virtual_console.h"
#include "ui/error_record.h"
#include "ui/path_utils.h"
#include "ui/text_utils.h"

namespace frame {
namespace {

constexpr std::string_view kKnownExtensions = ".TBS .WK1 .WKS .DBF .DIF .CSV .TSV .TAB .PRN .TXT";

// The message of an error number as the error box would show it, on one
// line.
std::string ErrorText(modules::ProgramState& state, int number) {
  ui::ErrorRecord record;
  if (ui::ReadErrorRecord(state.error_box.ErrorFilePath(), static_cast<std::uint16_t>(number), record) !=
      ui::RecordRead::kRead) {
    return "error " + std::to_string(number);
  }
  std::string text(record.Title());
  text += ":";
  for (std::size_t line = 1; line <= ui::kErrorLineCount; ++line) {
    const std::string_view part = record.Line(line);
    if (part.empty()) continue;
    text += " ";
    text += part;
  }
  return text;
}

int Fail(std::string_view file, std::string_view message) {
  std::fprintf(stderr, "tblite: %.*s: %.*s\n", static_cast<int>(file.size()), file.data(),
               static_cast<int>(message.size()), message.data());
  return 1;
}

// The block starts at A1 of its first page, as the file did.
bool StartAtA1(model::Block& block) {
  block.first.axis1 = 0;
  block.first.axis2 = 0;
  return true;
}

// The block of the stored cells (one page of it when `page` is not 0), in
// the front view; false when there are none.
bool UsedBlock(modules::ProgramState& state, int page, model::Block& block) {
  bool any = false;
  state.worksheet.cells.ForEachCell([&](model::CellAddress a, model::RecordHandle) {
    if (page != 0 && a.axis3 != page - 1) return;
    if (!any) {
      block = model::Block{a, a};
      any = true;
      return;
    }
    for (int axis = 0; axis < model::kAxisCount; ++axis) {
      block.first.Set(axis, std::min<int>(block.first.Get(axis), a.Get(axis)));
      block.last.Set(axis, std::max<int>(block.last.Get(axis), a.Get(axis)));
    }
  });
  return any && StartAtA1(block);
}

void ListNotes(std::string_view file, const exchange::ExchangeReport& report,
               const std::function<std::string(exchange::Position)>& address_text) {
  for (const std::string& line : report.Text(address_text)) {
    std::fprintf(stderr, "tblite: %.*s: %s\n", static_cast<int>(file.size()), file.data(), line.c_str());
  }
}

// The address text of an imported cell's position.
std::string FrontAddressText(model::CellAddress origin, exchange::Position at) {
  return model::AddressText(model::CellAddress{static_cast<std::int16_t>(at.column), static_cast<std::int16_t>(at.row),
                                               static_cast<std::int16_t>(origin.axis3 + at.page)},
                            model::View::Front);
}

// The password of a protected input from the descriptor --password-fd
// names: its bytes up to the first line end or its end. False, with
// `problem` set, when there is no such option or descriptor, or the
// password is empty or too long.
bool ReadPassword(const std::string& descriptor, modules::PasswordText& password, std::string& problem) {
  if (descriptor.empty()) {
    problem = "the worksheet is password-protected: give its password on a file descriptor with --password-fd N";
    return false;
  }
  if (descriptor.size() > 4 || descriptor.find_first_not_of("0123456789") != std::string::npos) {
    problem = "--password-fd takes the number of an open file descriptor";
    return false;
  }
  const int fd = std::stoi(descriptor);
  std::array<char, modules::kMaxPasswordLength + 1> buffer{};
  std::size_t size = 0;
  bool ended = false;
  while (size < buffer.size() && !ended) {
    char c = 0;
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem = "the password could not be read from file descriptor " + descriptor;
      return false;
    }
    if (got == 0 || c == '\n') {
      ended = true;
    } else {
      buffer[size++] = c;
    }
  }
  if (size > 0 && buffer[size - 1] == '\r') --size;
  if (!ended) {
    problem = "the password is longer than " + std::to_string(modules::kMaxPasswordLength) + " characters";
  } else if (size == 0) {
    problem = "the password read from file descriptor " + descriptor + " is empty";
  } else {
    password.Assign(std::string_view(buffer.data(), size));
  }
  modules::WipeBytes(std::span(reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size()));
  return ended && size > 0;
}

// --encoding: the character set of text files, as the mark after a file
// name gives it ("utf8", "437"); detected on import when not given. False
// for any other word.
bool EncodingOption(const std::string& text, exchange::TextEncoding& encoding) {
  encoding = exchange::TextEncoding::kDetect;
  if (text.empty()) return true;
  exchange::SplitEncodingMark("file " + text, encoding);  // the mark's words, after a name
  return encoding != exchange::TextEncoding::kDetect;
}

// --page N: 1 to 512, or 0 when not given; -1 when it is not a page.
int PageOption(const std::string& text) {
  if (text.empty()) return 0;
  if (text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
  const int page = std::stoi(text);
  return page >= 1 && page <= model::kAxisSize ? page : -1;
}

// The current graph of the worksheet, or its graph `name`, as the file
// `output`.
int WriteGraph(modules::ProgramState& state, const std::string& name, const std::string& output) {
  modules::GraphBook book = modules::LoadGraphBook(state);
  modules::GraphSettings settings = book.current;
  if (!name.empty()) {
    const modules::NamedGraph* named = book.Find(name);
    if (named == nullptr) return Fail(name, ErrorText(state, graph::kNameNotFoundError));
    settings = named->settings;
  }
  if (const int error = graph::WriteGraphFile(state, settings, output); error != 0) {
    return Fail(output, ErrorText(state, error));
  }
  return 0;
}

}  // namespace

int RunConvert(const RunOptions& run) {
  struct {
    std::string input, output;
    bool recalc;
    int page;
  } options{run.convert_input, run.convert_output, run.recalc, PageOption(run.page)};
  // The worksheet is not taken apart at the end: the process ends with the
  // conversion, and a million cells freed one by one would only cost time.
  static platform::VirtualConsole& console = *new platform::VirtualConsole;
  static modules::ProgramState& state = *new modules::ProgramState(console);
  state.read_key = [](platform::KeyPair&) { return false; };
  // The error file beside the program, or in an installed one's data folder.
  state.error_box.SetProgramDirectory(RecordFilesDirectory(ui::JustPathName(OwnProgramPath()).view()));
  modules::InstallFileCommands(state);
  state.entries.new_worksheet(modules::kNewWorksheetAtStart);
  if (options.page < 0) return Fail(run.page, "--page takes a page from 1 to 512");
  exchange::TextEncoding encoding = exchange::TextEncoding::kDetect;
  if (!EncodingOption(run.encoding, encoding)) return Fail(run.encoding, "--encoding takes utf8 or 437");

  const int in_type = exchange::FileTypeOfName(options.input);
  const int out_type = exchange::FileTypeOfName(options.output);
  if (in_type < 0) {
    return Fail(options.input, "the extension names no format (" + std::string(kKnownExtensions) + ")");
  }
  // A graph is written from the worksheet read, as SVG, PNG or PDF.
  const bool graph_out = graph::GraphFileKindOf(options.output).has_value();
  if (!run.graph.empty() && !graph_out) return Fail(options.output, "--graph writes a .SVG, .PNG or .PDF file");
  if (out_type < 0 && !graph_out) {
    return Fail(options.output, "the extension names no format (" + std::string(kKnownExtensions) +
                                    ", or .SVG .PNG .PDF for a graph)");
  }

  // The password of --password-fd, read once: for a protected IN, and
  // for a worksheet OUT, which is then written protected by it.
  modules::PasswordText password;
  bool have_password = false;
  std::string password_problem;
  const auto take_password = [&] {
    if (!have_password && password_problem.empty()) {
      have_password = ReadPassword(run.password_fd, password, password_problem);
    }
    return have_password;
  };
  const bool protect_output =
      !run.password_fd.empty() && out_type == static_cast<int>(exchange::FileType::kWorksheet);
  if (protect_output && !take_password()) return Fail(options.output, password_problem);

  // Read.
  exchange::ExchangeReport in_report;
  const model::CellAddress origin{0, 0, static_cast<std::int16_t>(options.page == 0 ? 0 : options.page - 1)};
  // A worksheet file converted to another format as it is is read from its
  // own bytes, without the cell store, when its cells fill their block.
  std::unique_ptr<exchange::SavedCells> saved;
  modules::WorksheetFileContents contents;  // the bytes the saved cells are read from
  const bool through_store =
      options.recalc || graph_out || out_type == static_cast<int>(exchange::FileType::kWorksheet);
  if (in_type == static_cast<int>(exchange::FileType::kWorksheet)) {
    // Read in one piece, not grown piece by piece: a million cells are
    // twenty megabytes.
    std::vector<std::uint8_t> bytes;
    if (const int error = exchange::ReadWholeFile(options.input, bytes); error != 0) {
      return Fail(options.input, ErrorText(state, error));
    }
    if (!through_store && !modules::StartsEncryptedWorksheet(bytes)) {
      saved = std::make_unique<exchange::SavedCells>();
      const modules::WorksheetFileError error = modules::ScanWorksheetFile(
          std::move(bytes), contents,
          [&saved](model::CellAddress address, std::size_t offset) { return saved->Visit(address, offset); });
      // Anything else (a damaged file, cells spread thin) goes the way of
      // the cell store, which says what is wrong with a file.
      if (error != modules::WorksheetFileError::kNone ||
          saved->Index(contents) != exchange::SavedCells::Indexed::kYes) {
        saved.reset();
        contents = {};
        if (const int again = exchange::ReadWholeFile(options.input, bytes); again != 0) {
          return Fail(options.input, ErrorText(state, again));
        }
      }
    }
    if (saved) {
      // The cells stay in the file's bytes.
    } else if (modules::StartsEncryptedWorksheet(bytes)) {
      if (!take_password()) return Fail(options.input, password_problem);
      if (const int error = modules::DecodeEncryptedWorksheetFile(bytes, password, contents); error != 0) {
        return Fail(options.input, ErrorText(state, error));
      }
    } else if (const modules::WorksheetFileError error = modules::DecodeWorksheetFile(std::move(bytes), contents);
               error != modules::WorksheetFileError::kNone) {
      return Fail(options.input, ErrorText(state, modules::ErrorNumberFor(error)));
    }
    modules::WorksheetExtras extras;
    // A worksheet that does not fit in memory is not converted in part.
    if (!modules::ApplyWorksheetFile(contents, state.worksheet, extras))
      return Fail(options.input, ErrorText(state, display::kErrorNotEnoughMemory));
    modules::TakeExtras(state, std::move(extras));
    state.Settings().currentCell = {};
    state.Settings().view = model::View::Front;
  } else if (in_type == static_cast<int>(exchange::FileType::kText) &&
             out_type == static_cast<int>(exchange::FileType::kWorksheet) && !options.recalc && !protect_output) {
    // A table of text goes into the worksheet file as it is read, without
    // the cell store, unless it holds what needs the worksheet.
    exchange::CellList list(state.worksheet.settings.defaultSetupIndex);
    const int error = exchange::ImportFile(state, options.input, in_type, origin, encoding, in_report, {}, &list);
    if (!list.Refused()) {
      if (error != 0) return Fail(options.input, ErrorText(state, error));
      ListNotes(options.input, in_report, [&](exchange::Position at) { return FrontAddressText(origin, at); });
      const int written = modules::WriteWorksheetFileOf(
          exchange::ExportFileName(options.output, out_type), state.worksheet, modules::ExtrasOf(state),
          [&list](const auto& put) { list.ForEach(put); });
      return written == 0 ? 0 : Fail(options.output, ErrorText(state, written));
    }
    state.entries.new_worksheet(modules::kNewWorksheetAtStart);
    in_report = {};
    if (const int again = exchange::ImportFile(state, options.input, in_type, origin, encoding, in_report, {});
        again != 0)
      return Fail(options.input, ErrorText(state, again));
  } else {
    const int error = exchange::ImportFile(state, options.input, in_type, origin, encoding, in_report, {});
    if (error != 0) return Fail(options.input, ErrorText(state, error));
  }
  ListNotes(options.input, in_report, [&](exchange::Position at) { return FrontAddressText(origin, at); });
  if (options.recalc) state.recalc.RecalculateByKey();
  if (graph_out) return WriteGraph(state, run.graph, options.output);

  // Write.
  model::Block block{origin, origin};
  const bool whole_worksheet = out_type == static_cast<int>(exchange::FileType::kWorksheet) && options.page == 0;
  if (whole_worksheet) {
    block = formula::kWholeWorksheet;
  } else if (!(saved ? saved->Bounds(options.page - 1, block) && StartAtA1(block)
                      : UsedBlock(state, options.page, block))) {
    block = model::Block{origin, origin};
  }
  if (protect_output) {
    // As the export of a worksheet file writes it, encrypted.
    const int error = modules::WriteWorksheetFile(
        exchange::ExportFileName(options.output, out_type), state.worksheet, modules::ExtrasOf(state),
        model::Normalised(block) == formula::kWholeWorksheet ? std::nullopt
                                                             : std::optional<model::Block>(model::Normalised(block)),
        &password);
    return error == 0 ? 0 : Fail(options.output, ErrorText(state, error));
  }
  exchange::ExchangeReport out_report;
  const int error = exchange::ExportFile(state, options.output, out_type, block, out_report, {},
                                         encoding == exchange::TextEncoding::kCp437 ? encoding
                                                                                    : exchange::TextEncoding::kUtf8,
                                         saved.get());
  if (error != 0) return Fail(options.output, ErrorText(state, error));
  if (!out_report.Empty()) {
    exchange::WorksheetSource addresses(state, block, out_report);
    ListNotes(options.output, out_report, [&](exchange::Position at) { return addresses.AddressText(at); });
  }
  return 0;
}

}  // namespace frame
