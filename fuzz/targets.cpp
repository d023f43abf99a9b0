#include "fuzz/targets.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

// The bodies, one per *_fuzz.cpp file.
void FormulaCompile(Input input);
void FormulaRecord(Input input);
void EvaluateFastPaths(Input input);
void WorksheetFile(Input input);
void StructureOps(Input input);
void KeyDecoder(Input input);
void CellEntry(Input input);
void ValueFormat(Input input);
void ConfigFile(Input input);
void HelpFile(Input input);
void ErrorFile(Input input);
void SwapFile(Input input);
void LotusReader(Input input);
void DifDbfReader(Input input);
void DataSettings(Input input);
void MacroLoader(Input input);
void MacroInterpreter(Input input);
void MacroEdit(Input input);
void GraphBook(Input input);
void TextReader(Input input);
void EncryptedWorksheet(Input input);
void Paste(Input input);
void PrintLayout(Input input);

namespace {

constexpr std::array kTargets = {
    Target{"formula_compile", FormulaCompile},
    Target{"formula_record", FormulaRecord},
    Target{"evaluate_fast_paths", EvaluateFastPaths},
    Target{"worksheet_file", WorksheetFile},
    Target{"structure_ops", StructureOps},
    Target{"key_decoder", KeyDecoder},
    Target{"cell_entry", CellEntry},
    Target{"value_format", ValueFormat},
    Target{"config_file", ConfigFile},
    Target{"help_file", HelpFile},
    Target{"error_file", ErrorFile},
    Target{"swap_file", SwapFile},
    Target{"lotus_reader", LotusReader},
    Target{"dif_dbf_reader", DifDbfReader},
    Target{"data_settings", DataSettings},
    Target{"macro_loader", MacroLoader},
    Target{"macro_interpreter", MacroInterpreter},
    Target{"macro_edit", MacroEdit},
    Target{"graph_book", GraphBook},
    Target{"text_reader", TextReader},
    Target{"encrypted_worksheet", EncryptedWorksheet},
    Target{"paste", Paste},
    Target{"print_layout", PrintLayout},
};

}  // namespace

std::span<const Target> Targets() { return kTargets; }

const Target* FindTarget(std::string_view name) {
  for (const Target& target : kTargets) {
    if (target.name == name) return &target;
  }
  return nullptr;
}

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz
