// The configuration file: any file reads as a record, as the spreadsheet and
// as the setup program read it; its texts stay within their room; a record
// written and read back is the same record.
#include "fuzz/scratch_file.h"
#include "fuzz/targets.h"
#include "setup/config_record.h"

namespace fuzz {

void ConfigFile(Input input) {
  const std::string path = ScratchFile(setup::kConfigFileName, input);
  for (const bool monochrome : {false, true}) {
    const setup::ConfigRecord record = setup::LoadSpreadsheetConfig(path, monochrome);
    Require(record.CurrencySymbol().size() <= setup::kCurrencySymbolMax, "currency symbol too long");
    Require(record.GraphicsDriverName().size() <= setup::kGraphicsDriverNameMax, "driver name too long");
  }
  setup::ConfigRecord record = setup::LoadSetupConfig(path);
  setup::ApplySetupSaveRules(record);
  const std::string copy = ScratchPath("COPY.CFG");
  Require(setup::WriteConfigFile(copy, record) == platform::kIoOk, "cannot write the configuration");
  setup::ConfigRecord reread;
  Require(setup::ReadConfigFile(copy, reread).io == platform::kIoOk, "cannot read the configuration back");
  Require(reread == record, "a written configuration reads back as another");
}

}  // namespace fuzz
