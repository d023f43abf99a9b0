#include "setup/program/defaults_screen.h"

#include <array>

#include "setup/program/setup_boxes.h"

namespace setup {
namespace {

enum DefaultItem : std::uint32_t {
  kFortyThreeLineItem = 1,
  kInsertItem = 2,
  kBlackAndWhiteItem = 3,
  kMenuStyleItem = 4,
  kNumberFormatItem = 5,
  kPageKeysItem = 6,
};

struct DefaultsEntry {
  std::uint32_t value;
  std::string_view text;  // what the menu matches pick letters against
  std::string_view label;
  std::string_view description;
};

constexpr std::size_t kListWidth = 78;
const std::string kFortyThreeText(kListWidth, '4');

constexpr std::array<DefaultsEntry, 6> kDefaults = {{
    {kFortyThreeLineItem, "", "43 row EGA mode", "Start up in EGA 43 line mode?"},
    {kInsertItem, "I", "Insert mode on", "Start up in insert mode?"},
    {kBlackAndWhiteItem, "B", "Black & White", "Force screen colors to black and white"},
    {kMenuStyleItem, "M", "Menu style", "Use Cascade or Lotus style menus?"},
    {kNumberFormatItem, "C", "Currency/Number", "Format for currency and/or numbers"},
    {kPageKeysItem, "P", "Page changing", "Keys to use to move from page to page"},
}};

constexpr std::array<std::string_view, 4> kYesNo = {"Yes", "No", "", ""};
constexpr int kYesChoice = 1;
constexpr int kNoChoice = 2;

std::string YesNo(bool yes) { return yes ? "Yes" : "No"; }

std::string NumberSample(const ConfigRecord& record) {
  const std::string symbol = record.CurrencySymbol();
  std::string number = "1";
  number += record.ThousandsSeparator();
  number += "234";
  number += record.DecimalSeparator();
  number += "56";
  std::string sample = record.GetCurrencyPosition() == CurrencyPosition::kSuffix ? number + symbol : symbol + number;
  const char argument = record.ArgumentSeparator();
  sample += "   @FUNC(a1";
  sample += argument;
  sample += "a2";
  sample += argument;
  sample += "a3)";
  return sample;
}

std::string Setting(const ConfigRecord& record, std::uint32_t value) {
  switch (value) {
    case kFortyThreeLineItem: return YesNo(record.FortyThreeLines());
    case kInsertItem: return YesNo(record.InsertMode());
    case kBlackAndWhiteItem: return YesNo(record.BlackAndWhite());
    case kMenuStyleItem: return record.GetMenuStyle() == MenuStyle::kLotus ? "Lotus" : "Cascade";
    case kNumberFormatItem: return NumberSample(record);
    case kPageKeysItem:
      return record.GetPageKeys() == PageKeys::kCtrlPgUpPgDn ? "^PgUp/^PgDn change pages" : "PqUp/PgDn change pages";
    default: return {};
  }
}

int YesNoChoice(bool yes) { return yes ? kYesChoice : kNoChoice; }

void AskNumberFormat(SetupScreen& screen) {
  ConfigRecord& record = screen.Record();
  const std::string symbol =
      TextBox(screen, "Use what character(s) as currency symbol? ", record.CurrencySymbol(), kCurrencySymbolMax);
  if (screen.InputEnded()) return;
  record.SetCurrencySymbol(symbol);
  const int current_position = record.GetCurrencyPosition() == CurrencyPosition::kSuffix ? 2 : 1;
  const int position = QuestionBox(screen, "Let currency symbol prefix or suffix the value? ",
                                   {"Prefix", "Suffix", "", ""}, current_position);
  record.SetCurrencyPosition(position == 2 ? CurrencyPosition::kSuffix : CurrencyPosition::kPrefix);
  if (screen.InputEnded()) return;
  const int format =
      QuestionBox(screen, "Number/Argument format", {"1,234.56 (a1,a2,a3)", "1.234,56 (a1:a2:a3)", "", ""}, 1);
  if (format == 2) {
    record.SetNumberStyle(',', '.', ':');
  } else {
    record.SetNumberStyle('.', ',', ',');
  }
}

void Ask(SetupScreen& screen, std::uint32_t value) {
  ConfigRecord& record = screen.Record();
  switch (value) {
    case kFortyThreeLineItem:
      record.SetFortyThreeLines(QuestionBox(screen, "Start in 43 line mode if EGA/VGA", kYesNo,
                                            YesNoChoice(record.FortyThreeLines())) == kYesChoice);
      break;
    case kInsertItem:
      record.SetInsertMode(
          QuestionBox(screen, "Insert mode on", kYesNo, YesNoChoice(record.InsertMode())) == kYesChoice);
      break;
    case kBlackAndWhiteItem:
      record.SetBlackAndWhite(
          QuestionBox(screen, "Black & White", kYesNo, YesNoChoice(record.BlackAndWhite())) == kYesChoice);
      break;
    case kMenuStyleItem: {
      const int current = record.GetMenuStyle() == MenuStyle::kLotus ? 2 : 1;
      const int style =
          QuestionBox(screen, "Use Cascade or single line (Lotus) menus", {"Cascade", "Lotus", "", ""}, current);
      record.SetMenuStyle(style == 2 ? MenuStyle::kLotus : MenuStyle::kCascade);
      break;
    }
    case kNumberFormatItem: AskNumberFormat(screen); break;
    case kPageKeysItem: {
      const int keys = QuestionBox(screen, "Page changing", {"PgUp/PgDn", "CtrlPgUp/CtrlPgDn", "", ""}, 1);
      record.SetPageKeys(keys == 2 ? PageKeys::kCtrlPgUpPgDn : PageKeys::kPgUpPgDn);
      break;
    }
    default: break;
  }
}

std::string Centred(std::string_view text, std::size_t width) {
  std::string line(width, ' ');
  const std::size_t length = text.size() < width ? text.size() : width;
  line.replace((width - length) / 2, length, text.substr(0, length));
  return line;
}

void WriteHelp(SetupScreen& screen) {
  constexpr std::uint8_t kHelpColour = 0x70;
  const std::string blanks(kListWidth, ' ');
  for (int row = 19; row <= 24; ++row) screen.Layer().WriteText(2, row, blanks, kHelpColour);
  screen.Layer().WriteText(3, 19, Centred("Use the arrow keys to move highlight bar, then press <Enter>", 77),
                           kHelpColour);
  screen.Layer().WriteText(3, 20, Centred("- OR -", 77), kHelpColour);
  screen.Layer().WriteText(3, 21, Centred("Press the first (highlighted) letter of the item to change", 77),
                           kHelpColour);
  std::string escape = "\x10 Press ESC to return to the main menu \x11";
  screen.Layer().WriteText(3, 23, Centred(escape, 77), kHelpColour);
}

}  // namespace

std::string DefaultsItemText(const ConfigRecord& record, std::uint32_t value) {
  std::string text = " ";
  for (const DefaultsEntry& entry : kDefaults) {
    if (entry.value == value) text += entry.label;
  }
  text.resize(25, ' ');
  text += '\x10';
  text += ' ';
  text += Setting(record, value);
  text.resize(kListWidth, ' ');
  return text;
}

void RunDefaultsScreen(SetupScreen& screen) {
  ui::WindowOptions options;
  options.x1 = 1;
  options.y1 = 18;
  options.x2 = 80;
  options.y2 = 25;
  options.framed = true;
  options.clear = true;
  options.text_colour = options.frame_colour = options.title_colour = 0x70;
  options.title = "HELP";
  const ui::ScopedWindow help(screen.Windows(), options);
  const bool help_open = help.IsOpen();

  ui::MenuLibrary& menus = screen.Menus();
  const ConfigRecord& record = screen.Record();
  ui::MenuSystem* tree = menus.NewMenuSystem(
      ui::KeySet{}, [&record](std::string_view, std::uint32_t value) { return DefaultsItemText(record, value); });
  if (tree != nullptr) {
    menus.NewMenu(1, 2, 1, ui::MenuKind::VerticalList, ui::kDoubleFrame, kSetupProgramMenuColours,
                  "Tablion Defaults");
    int position = 1;
    for (const DefaultsEntry& entry : kDefaults) {
      const std::string_view text = entry.value == kFortyThreeLineItem ? kFortyThreeText : entry.text;
      menus.AddMenuItem(text, position++, 1, entry.value, entry.description);
    }
    menus.EndMenu();
    menus.ResetMenus(tree);
    while (!screen.InputEnded()) {
      if (help_open) WriteHelp(screen);
      std::uint8_t key = 0;
      const std::uint32_t value = menus.RunMenu(tree, screen.MenuKeys(), key);
      if (key == ui::kKeyCodeEsc || screen.InputEnded()) break;
      Ask(screen, value);
      menus.CloseMenus(tree, false);
    }
    menus.CloseMenus(tree, false);
    menus.DisposeMenuSystem(tree);
  }
}

}  // namespace setup
