// The import and export entries of the command modules: the file types of
// the menus and of the file list (file_types.h), the worksheet file for
// type 6, the table of formats for the others, and the report window when
// anything was skipped or changed on the way.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/modules/exchange/cell_exchange.h"
#include "frame/modules/exchange/report_window.h"
#include "frame/modules/exchange/text_encoding.h"
#include "frame/modules/exchange/worksheet_sink.h"
#include "frame/modules/exchange/worksheet_source.h"
#include "frame/modules/program_state.h"
#include "model/cell_types.h"

namespace exchange {

struct ExchangeHooks {
  // True when the user typed Esc since the last call.
  std::function<bool()> esc_typed;
  // The question for the report file's name.
  AskReportFile ask_report_file;
};

// Files larger than this are refused rather than read whole.
inline constexpr std::size_t kMaxImportBytes = std::size_t{1} << 30;

// Reads the whole file (matched without regard to case) in one piece.
// Returns 0 or an error number: the file system's, or kUnreadableFileError
// for a file larger than kMaxImportBytes.
int ReadWholeFile(std::string_view path, std::vector<std::uint8_t>& bytes);

// Reads the file `name` of `type` (kTypeFromExtension: from its extension,
// text when it has none that names a format) into the worksheet at
// `origin`. Returns 0 or an error number (kExchangeCancelled after Esc,
// the cells read until then kept); `report` receives the notes.
// The cells go to `cells`, or to the worksheet's cell store without it.
int ImportFile(modules::ProgramState& state, std::string_view name, int type, model::CellAddress origin,
               TextEncoding encoding, ExchangeReport& report, const std::function<bool()>& esc_typed,
               SinkCells* cells = nullptr);

// Writes `block` of the worksheet as the file `name` of `type`; text in
// `encoding` (UTF-8 unless code page 437 is asked for), written as it is
// made. The cells are those of `cells`, or of the worksheet's cell store
// without it. Returns 0 or an error number; the old file stays as it was
// unless 0 is returned.
int ExportFile(modules::ProgramState& state, std::string_view name, int type, model::Block block,
               ExchangeReport& report, const std::function<bool()>& esc_typed,
               TextEncoding encoding = TextEncoding::kUtf8, SourceCells* cells = nullptr);

// The character set a user asks for after the name of a file to import or
// export: a blank and "437" (code page 437) or "UTF8" / "UTF-8", in any
// case ("prices.csv 437"). The mark stands over the encoding the command
// would use (import: detected; export: UTF-8); export heeds it for text.
struct EncodingMark {
  std::string_view text;
  TextEncoding encoding;
};
inline constexpr std::array<EncodingMark, 3> kEncodingMarks{{
    {" 437", TextEncoding::kCp437}, {" UTF8", TextEncoding::kUtf8}, {" UTF-8", TextEncoding::kUtf8}}};
// `name` without a trailing encoding mark; `encoding` the mark's, or
// kDetect when there is none.
std::string_view SplitEncodingMark(std::string_view name, TextEncoding& encoding);

// The name of the file read or written: `name` with the type's extension
// when it has none (a 1-2-3 import without one reads a WK1 file for type 1
// and a WKS file for type 0); a text file is read under the name as given
// and written as PRN when the name has no extension.
std::string ExchangeFileName(std::string_view name, int type);
// The name of the file an export of `type` to `name` writes (an encoding
// mark left out): as ExchangeFileName, a text file without an extension
// written as PRN.
std::string ExportFileName(std::string_view name, int type);

// Installs the import and export entries.
void InstallExchangeEntries(modules::ProgramState& state, ExchangeHooks hooks);

}  // namespace exchange
