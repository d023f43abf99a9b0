/*
 * Describes the main menu as one constant tree of nodes and turns it into the menus on the screen
 * and into a flat list of entries. Layout makes the nodes once; TreeBuilder feeds them to the menu
 * library and Walk lists them, both depth first and with the same helpers for help topics and pick
 * letters, so the two results agree. An item's command code and help topic travel packed in one
 * value. InstallMenuTree hooks BuildMainMenu onto the program's set-up, and BuildMainMenu finishes
 * with FitMainMenuToScreen, which needs the new tree to be in the program state already.
 */
#include "frame/modules/menu_tree.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <functional>

#include "frame/modules/command_codes.h"
#include "frame/modules/data/data_items.h"
#include "frame/modules/data/data_topics.h"
#include "frame/modules/file_commands.h"
#include "frame/modules/graph_items.h"
#include "ui/text_utils.h"

namespace modules {
namespace {

// ---------------------------------------------------------------------------
// Help topics of the menu items. Items whose command sets a help topic of its
// own (copy, move, insert, delete, the file commands, fill, modify, values)
// take that topic; every other item takes one of these.
enum MenuTopic : std::uint16_t {
  // The topics count up from here, so the order of the names fixes the numbers: kTopicBlockMenu is
  // one more than this and kTopicFileMenu three more. A name put in the middle shifts the topics
  // after it away from their help pages.
  kTopicCellMenu = kFirstMenuTopic,
  kTopicBlockMenu,
  kTopicTierbookMenu,
  kTopicFileMenu,
  kTopicPrintMenu,
  kTopicGraph,
  kTopicDataMenu,
  kTopicQuit,
  kTopicCellFormat,
  kTopicBlockFormat,
  kTopicGlobalFormat,
  kTopicPageFormat,
  kTopicFormatReset,
  kTopicFormatFixed,
  kTopicFormatCurrency,
  kTopicFormatPercent,
  kTopicFormatScience,
  kTopicFormatHidden,
  kTopicFormatLabel,
  kTopicFormatDate,
  kTopicFormatTime,
  kTopicFormatGeneral,
  kTopicCellAlign,
  kTopicBlockAlign,
  kTopicDefaultLabel,
  kTopicEraseCell,
  kTopicEraseBlock,
  kTopicCellProtection,
  kTopicBlockProtection,
  kTopicCellWidth,
  kTopicBlockWidth,
  kTopicDefaultWidth,
  kTopicCellSetup,
  kTopicBlockSetup,
  kTopicDefaultSetup,
  kTopicNames,
  kTopicView,
  kTopicInsertMenu,
  kTopicDeleteMenu,
  kTopicCopyMenu,
  kTopicMoveMenu,
  kTopicEraseMenu,
  kTopicEraseLines,
  kTopicEraseTierbook,
  kTopicGlobalMenu,
  kTopicTitles,
  kTopicZero,
  kTopicRecalc,
  kTopicProtection,
  kTopicMacros,
};
// The undo items' page, numbered apart from the table above.
constexpr std::uint16_t kTopicUndo = 205;
// The shell's page, beside the other commands' own pages.
constexpr std::uint16_t kTopicShell = 200;


// ---------------------------------------------------------------------------
// The layout: one node per item, sub-menus as children.
struct Node {
  // The label and description are views, not copies. The tree lives until the program ends, so
  // they must point at text that lasts as long, such as the string literals used below.
  std::string_view label;
  // Must occur in the label, in either case; PickIndex looks for it there. It should also differ
  // from the other picks of the same menu, which is why some items use a later letter.
  char pick = 0;
  std::string_view description;
  // 0 for an item that opens a sub-menu and so has no command of its own.
  std::uint16_t code = 0;
  std::uint16_t topic = 0;  // 0: the command's own topic, else the parent's
  std::vector<Node> children;
};

Node Command(std::string_view label, char pick, std::string_view description, std::uint16_t code,
             std::uint16_t topic = 0) {
  // A topic left at 0 is settled later by TopicOf, when the parent's topic is known.
  return Node{label, pick, description, code, topic, {}};
}

Node SubMenu(std::string_view label, char pick, std::string_view description, std::uint16_t topic,
             std::vector<Node> children) {
  // The code is 0, so TopicOf has no command to look a topic up by; callers therefore pass one,
  // and children without a topic of their own can take it over.
  return Node{label, pick, description, 0, topic, std::move(children)};
}

// The format words; `reset` offers the code that takes the format away.
Node FormatMenu(std::string_view label, char pick, std::string_view description, std::uint8_t group,
                std::uint16_t topic, bool reset) {
  // The format numbers mean the same in the cell, block, page and global groups; the group alone
  // tells them apart. Fixed with commas is item 7 in each, so the Block menu sends
  // CommandCode(kBlockFormat, 7) where the Cell menu sends CommandCode(kCellFormat, 7).
  auto code = [group](int format) { return CommandCode(group, static_cast<std::uint8_t>(format)); };
  std::vector<Node> words;
  // The global format menu passes false: the other formats can fall back to the global one, but
  // the global one has nothing beneath it.
  if (reset) words.push_back(Command("Reset", 'R', "Reset to the global (or page) format", code(0), kTopicFormatReset));
  // The numbers don't follow the menu's order. A comma form is its plain form plus 6 (1 and 7
  // here, 2 and 8 for currency, 3 and 9 for percent), while the two forms with parentheses stand
  // outside that rule at 18 and 19.
  words.push_back(SubMenu("Fixed", 'F', "Fixed decimal places", kTopicFormatFixed,
                          {Command("NoComma", 'N', "No comma separators", code(1)),
                           Command("Comma", 'C', "Comma separators", code(7)),
                           Command("A ()", 'A', "No commas. Negative in parens", code(18)),
                           Command("B (,)", 'B', "Commas. Negative in parens", code(19))}));
  words.push_back(SubMenu("Currency", 'C', "($123.45)", kTopicFormatCurrency,
                          {Command("NoComma", 'N', "No comma separators", code(2)),
                           Command("Comma", 'C', "Comma separators", code(8))}));
  words.push_back(SubMenu("Percent", 'P', "123.45%", kTopicFormatPercent,
                          {Command("NoComma", 'N', "No comma separators", code(3)),
                           Command("Comma", 'C', "Comma separators", code(9))}));
  words.push_back(Command("Science", 'S', "Scientific notation", code(4), kTopicFormatScience));
  words.push_back(Command("Hidden", 'H', "Do not display cell contents", code(5), kTopicFormatHidden));
  words.push_back(Command("Label", 'L', "Display the formulas", code(6), kTopicFormatLabel));
  // Dates take 10 to 14 and times 15 and 16, in the order shown. The numbers are what the command
  // receives, so the words may be moved about but must keep their numbers.
  words.push_back(SubMenu("Date", 'D', "Display number as a date", kTopicFormatDate,
                          {Command("A)dd-mmm-yy", 'A', "17-Jan-87", code(10)),
                           Command("B)dd-mmm", 'B', "17-Jan", code(11)),
                           Command("C)mmm-yy", 'C', "Jan-87", code(12)),
                           Command("D)mm/dd/yy", 'D', "01/17/87", code(13)),
                           Command("E)Month DD,YYYY", 'E', "January 17, 1987", code(14))}));
  words.push_back(SubMenu("Time", 'T', "Display number as a time", kTopicFormatTime,
                          {Command("AM/PM", 'A', "02:05:17PM", code(15)),
                           Command("Military", 'M', "14:05:07 (24 hour)", code(16))}));
  words.push_back(Command("General", 'G', "Format to fit cell", code(17), kTopicFormatGeneral));
  return SubMenu(label, pick, description, topic, std::move(words));
}

Node AlignMenu(std::string_view label, char pick, std::string_view description, std::uint8_t group,
               std::uint16_t topic) {
  // The three words name no topic, so they show the page of the command group if it has one and
  // otherwise the page of this menu. The cell, block and default label menus share the item
  // numbers 0 to 2.
  return SubMenu(label, pick, description, topic,
                 {Command("Left", 'L', "Left justify text", CommandCode(group, 0)),
                  Command("Right", 'R', "Right justify text", CommandCode(group, 1)),
                  Command("Center", 'C', "Center text", CommandCode(group, 2))});
}

// Width entries: item 1 this page, 2 every page, 0 and 4 take them away.
Node WidthMenu(std::uint8_t group, std::uint16_t topic, std::string_view description, std::string_view set,
               std::string_view reset, std::string_view every, std::string_view clear) {
  // The words stand in the order of use and not of their numbers, which run 1, 0, 2, 4. The texts
  // come from the caller because a cell has one column and a block may have several.
  return SubMenu("Width", 'W', description, topic,
                 {Command("Set", 'S', set, CommandCode(group, 1)), Command("Reset", 'R', reset, CommandCode(group, 0)),
                  Command("Every page", 'E', every, CommandCode(group, 2)),
                  Command("Clear every page", 'C', clear, CommandCode(group, 4))});
}

// Protect is item 0, unprotect item 1.
Node ProtectionMenu(std::string_view description, std::uint8_t group, std::uint16_t topic, std::string_view protect,
                    std::string_view unprotect) {
  // Mind the direction: here 0 protects, whereas in the Global menu's Protection item 0 turns
  // protection off and item 1 turns it on.
  return SubMenu("Protection", 'P', description, topic,
                 {Command("Protect", 'P', protect, CommandCode(group, 0)),
                  Command("Unprotect", 'U', unprotect, CommandCode(group, 1))});
}

Node CellMenu() {
  // Copy and Move give no topic because their commands have pages of their own. Erase and Setup
  // name one, since otherwise they would fall back to the general page of this menu.
  return SubMenu(
      "Cell", 'C', "Single cell commands", kTopicCellMenu,
      {FormatMenu("Format", 'F', "Format of this cell", kCellFormat, kTopicCellFormat, true),
       AlignMenu("Align", 'A', "Alignment of the label in this cell", kCellAlign, kTopicCellAlign),
       Command("Erase", 'E', "Erase the cell", CommandCode(kEraseCell), kTopicEraseCell),
       Command("Copy", 'C', "Copy this cell", CommandCode(kCopyCell)),
       Command("Move", 'M', "Move this cell", CommandCode(kMoveCell)),
       ProtectionMenu("Protection of this cell", kCellProtection, kTopicCellProtection,
                      "No changes to this cell while protection is on",
                      "Allow changes to this cell while protection is on"),
       WidthMenu(kCellWidth, kTopicCellWidth, "Width of this column", "Width of this column on this page",
                 "Default width for this column on this page", "Width of this column on every page",
                 "Remove the width this column has on every page"),
       Command("Setup", 'S', "Printer setup name of this cell", CommandCode(kCellSetup), kTopicCellSetup)});
}

Node BlockMenu() {
  return SubMenu(
      "Block", 'B', "Commands on a block of cells", kTopicBlockMenu,
      {FormatMenu("Format", 'F', "Format of a block of cells", kBlockFormat, kTopicBlockFormat, true),
       AlignMenu("Align", 'A', "Alignment of the labels in a block", kBlockAlign, kTopicBlockAlign),
       Command("Erase", 'E', "Erase a block of cells", CommandCode(kEraseBlock), kTopicEraseBlock),
       Command("Copy", 'C', "Copy a block of cells", CommandCode(kCopyBlock)),
       Command("Move", 'M', "Move a block of cells", CommandCode(kMoveBlock)),
       Command("Fill", 'I', "Fill every cell of a block with an equation", CommandCode(kFill)),
       Command("Modify", 'O', "Change the cells of a block by an equation", CommandCode(kModify)),
       Command("Values", 'V', "Replace the formulas of a block by their values", CommandCode(kValues)),
       ProtectionMenu("Protection of a block of cells", kBlockProtection, kTopicBlockProtection,
                      "No changes to the block while protection is on",
                      "Allow changes to the block while protection is on"),
       WidthMenu(kBlockWidth, kTopicBlockWidth, "Width of the columns of a block",
                 "Width of the block's columns on its pages", "Default width for the block's columns",
                 "Width of the block's columns on every page",
                 "Remove the width the block's columns have on every page"),
       Command("Setup", 'S', "Printer setup name of a block of cells", CommandCode(kBlockSetup), kTopicBlockSetup),
       SubMenu("Names", 'N', "Names of blocks", kTopicNames,
               {Command("Create", 'C', "Give a block a name", CommandCode(kNames, 0)),
                Command("Delete", 'D', "Delete a name", CommandCode(kNames, 1)),
                Command("Reset", 'R', "Delete every name", CommandCode(kNames, 2)),
                Command("List", 'L', "Show the names", CommandCode(kNames, 3))})});
}

// Insert, delete, copy, move or erase of whole columns, rows and pages.
Node LinesMenu(std::string_view label, char pick, std::string_view description, std::uint16_t topic,
               std::array<std::uint8_t, 3> groups, std::array<std::string_view, 3> descriptions,
               std::uint16_t item_topic = 0) {
  // The two arrays run in parallel and in a fixed order, column, row, page; a caller that swaps
  // two groups gets words that run the wrong command. With an item_topic of 0 each word takes its
  // own command's page, as for insert, delete, copy and move; Erase passes one page for its three
  // words.
  return SubMenu(label, pick, description, topic,
                 {Command("Column", 'C', descriptions[0], CommandCode(groups[0]), item_topic),
                  Command("Row", 'R', descriptions[1], CommandCode(groups[1]), item_topic),
                  Command("Page", 'P', descriptions[2], CommandCode(groups[2]), item_topic)});
}

Node TierbookMenu() {
  // Made ahead of the other menus because it needs a fourth entry that LinesMenu doesn't provide.
  // The entry must be added before the node is moved into the list below.
  Node erase = LinesMenu("Erase", 'E', "Erase columns, rows, pages or the Tierbook", kTopicEraseMenu,
                         {kEraseColumn, kEraseRow, kErasePage},
                         {"Erase the column", "Erase the row", "Erase the page"}, kTopicEraseLines);
  // Erasing everything takes one more choice than erasing lines: No comes first and carries
  // kNothing, and just Yes carries the erase command.
  erase.children.push_back(SubMenu("Tierbook", 'T', "Erase spreadsheet from memory", kTopicEraseTierbook,
                                   {Command("No", 'N', "Don't erase spreadsheet", CommandCode(kNothing)),
                                    Command("Yes", 'Y', "Erase spreadsheet from memory", CommandCode(kEraseWorksheet))}));
  // The views are numbered from 1, not 0. Braced lists hand their nodes to the vector as copies,
  // so moving `erase` saves one copy and not both; as Layout builds the tree a single time, the
  // cost doesn't recur.
  return SubMenu(
      "Tierbook", 'T', "Commands on the whole Tierbook", kTopicTierbookMenu,
      {SubMenu("View", 'V', "Side of the Tierbook to look at", kTopicView,
               {Command("Front", 'F', "Front of Tierbook", CommandCode(kView, 1)),
                Command("Right", 'R', "Right side of Tierbook", CommandCode(kView, 2)),
                Command("Top", 'T', "Top of Tierbook", CommandCode(kView, 3)),
                Command("Back", 'B', "Back side of Tierbook", CommandCode(kView, 4)),
                Command("Left", 'L', "Left side of Tierbook", CommandCode(kView, 5)),
                Command("Under", 'U', "Bottom of Tierbook", CommandCode(kView, 6))}),
       LinesMenu("Insert", 'I', "Insert columns, rows or pages", kTopicInsertMenu,
                 {kInsertColumns, kInsertRows, kInsertPages},
                 {"Insert columns before this one", "Insert rows before this one", "Insert pages before this one"}),
       LinesMenu("Delete", 'D', "Delete columns, rows or pages", kTopicDeleteMenu,
                 {kDeleteColumns, kDeleteRows, kDeletePages},
                 {"Delete columns from this one on", "Delete rows from this one on",
                  "Delete pages from this one on"}),
       LinesMenu("Copy", 'C', "Copy cells over existing cells", kTopicCopyMenu, {kCopyColumns, kCopyRows, kCopyPages},
                 {"Copy this column", "Copy this row", "Copy this page"}),
       LinesMenu("Move", 'M', "Move columns, rows or pages", kTopicMoveMenu, {kMoveColumns, kMoveRows, kMovePages},
                 {"Move this column", "Move this row", "Move this page"}),
       std::move(erase),
       SubMenu("Global", 'G', "Settings of the whole Tierbook", kTopicGlobalMenu,
               {FormatMenu("Format", 'F', "Default format of the Tierbook", kGlobalFormat, kTopicGlobalFormat, false),
                AlignMenu("Label", 'L', "Alignment of new labels", kDefaultLabel, kTopicDefaultLabel),
                Command("Width", 'W', "Default column width", CommandCode(kDefaultWidth), kTopicDefaultWidth),
                SubMenu("Zero", 'Z', "Show cells whose value is zero as blank", kTopicZero,
                        {Command("No", 'N', "Show zeros", CommandCode(kZeroSuppression, 0)),
                         Command("Yes", 'Y', "Show cells whose value is zero as blank", CommandCode(kZeroSuppression, 1))}),
                Command("Setup", 'S', "Default printer setup name", CommandCode(kDefaultSetup), kTopicDefaultSetup),
                SubMenu("Recalc", 'R', "Recalculation", kTopicRecalc,
                        {Command("Auto", 'A', "Recalculate after every change", CommandCode(kRecalcSettings, 0)),
                         Command("Manual", 'M', "Recalculate with F9 only", CommandCode(kRecalcSettings, 1)),
                         Command("Block", 'B', "Recalculate a block only", CommandCode(kRecalcSettings, 2)),
                         Command("Whole", 'W', "Recalculate the whole Tierbook", CommandCode(kRecalcSettings, 3))}),
                SubMenu("Protection", 'P', "Protection of the Tierbook", kTopicProtection,
                        {Command("Enable", 'E', "Protection on: only unprotected cells change",
                                 CommandCode(kProtection, 1)),
                         Command("Disable", 'D', "Protection off", CommandCode(kProtection, 0))})}),
       FormatMenu("Page", 'P', "Format of the current page", kPageFormat, kTopicPageFormat, true),
       Command("Titles", 'T', "Hold or release the titles of this view", CommandCode(kTitles), kTopicTitles),
       Command("Undo", 'U', "Take back the last change", CommandCode(kUndo, 0), kTopicUndo),
       Command("Redo", 'R', "Make the change taken back again", CommandCode(kUndo, 1), kTopicUndo)});
}

// The file types of import and export that the menus offer.
constexpr std::uint8_t kImportWks = 0;
// These numbers serve as the item of both the import and the export command, so they must agree
// with both. The 1-2-3 entry of Import sends this one for .WK1 and .WKS alike; type 0 is offered
// for export, where the user has to choose which of the two to write.
constexpr std::uint8_t kImportWk1 = 1;
constexpr std::uint8_t kImportText = 5;
constexpr std::uint8_t kImportWorksheet = 6;

Node FileMenu() {
  // Save, Combine, Import and Export are sub-menus and have code 0, so TopicOf could not find
  // their commands' pages. Asking CommandTopicOf here gives each sub-menu the page its items have.
  // Shell is picked with H because Save holds S.
  return SubMenu(
      "File", 'F', "Retrieve, save, combine, import and export files", kTopicFileMenu,
      {Command("Retrieve", 'R', "Replace the Tierbook by a file", CommandCode(kRetrieve)),
       SubMenu("Save", 'S', "Save the Tierbook or a block of it", CommandTopicOf(kSave),
               {Command("Tierbook", 'T', "Save the whole Tierbook", CommandCode(kSave, 0)),
                Command("Block", 'B', "Save a block of cells", CommandCode(kSave, 1))}),
       SubMenu("Combine", 'C', "Copy cells of a file in at the cell pointer", CommandTopicOf(kCombine),
               {Command("All", 'A', "Combine in the entire file", CommandCode(kCombine, static_cast<std::uint8_t>(kCombineEntireFile))),
                Command("Part", 'P', "Combine in a block from the file", CommandCode(kCombine, static_cast<std::uint8_t>(kCombineBlock)))}),
       SubMenu("Import", 'I', "Read the cells of another program's file in at the cell pointer",
               CommandTopicOf(kImport),
               {Command("1-2-3", '1', "A 1-2-3 worksheet (.WK1 or .WKS), in at the cell pointer",
                        CommandCode(kImport, kImportWk1)),
                Command("ASCII", 'A', "Text: .CSV commas, .TSV tabs, .PRN and others fixed width",
                        CommandCode(kImport, kImportText)),
                Command("Tierbook", 'T', "A Tierbook file, in at the cell pointer",
                        CommandCode(kImport, kImportWorksheet))}),
       SubMenu("Export", 'E', "Write a block as a file for another program", CommandTopicOf(kExport),
               {SubMenu("1-2-3", '1', "One page of the block as a 1-2-3 worksheet", CommandTopicOf(kExport),
                        {Command("WK1", 'W', "Release 2: with strings and the text functions",
                                 CommandCode(kExport, kImportWk1)),
                         Command("WKS", 'S', "Release 1A: numbers, labels and its functions",
                                 CommandCode(kExport, kImportWks))}),
                Command("ASCII", 'A', "Text: .PRN as the screen shows it, .CSV or .TSV values",
                        CommandCode(kExport, kImportText)),
                Command("Tierbook", 'T', "The whole Tierbook as a Tierbook file", CommandCode(kExport, kImportWorksheet))}),
       Command("Directory", 'D', "Change the current directory", CommandCode(kDirectory)),
       Command("List", 'L', "List files: F2 retrieve, F3 combine, F4 import, F5 edit, F7 details",
               CommandCode(kFileList)),
       SubMenu("Macro", 'M', "Run, edit, list and delete macro files", kTopicMacros,
               {Command("Run", 'R', "Run a macro file", CommandCode(kMacroRun)),
                Command("Edit", 'E', "Edit a macro file in the macro editor", CommandCode(kMacroEdit)),
                Command("List", 'L', "List the macro files", CommandCode(kMacroList)),
                Command("Delete", 'D', "Delete a macro file", CommandCode(kMacroDelete))}),
       Command("Shell", 'H', "Leave for a command shell; type EXIT to return", CommandCode(kShell), kTopicShell)});
}

// The help topics of the print module's items.
constexpr std::uint16_t kTopicPrintSettings = 172;
constexpr std::uint16_t kTopicPrintGo = 174;
constexpr std::uint16_t kTopicPrintPreview = 175;
constexpr std::uint16_t kTopicPrinterSetup = 176;
constexpr std::uint16_t kTopicPrintClear = 177;
// Lies outside the run of the other print topics, so it can't be worked out from its neighbours.
constexpr std::uint16_t kTopicPrintBorders = 74;
// Items of the print action: the settings dialog and the print-setup editor.
constexpr std::uint8_t kPrintSettingsItem = 0;
// Settings and Printer share the command kPrintAction and differ in this item alone. That is also
// why each names its topic: a page looked up by group would be the same for both.
constexpr std::uint8_t kPrinterSetupItem = 1;
// Clear item 4: the page borders.
constexpr std::uint8_t kClearPageBorders = 4;

Node PrintMenu() {
  // The pages are item 3 under Borders but item 4 under Clear, while columns and rows are 1 and 2
  // in both. Under Clear, 3 belongs to All, which goes through another command, kPrintClearDone,
  // and by its text leaves the page borders alone. Align borrows the help page of Clear.
  return SubMenu(
      "Print", 'P', "Print a block to the printer, a file or the screen", kTopicPrintMenu,
      {Command("Block", 'B', "Choose the block to print", CommandCode(kPrintBlock)),
       SubMenu("Borders", 'O', "Columns, rows or pages printed on every page", kTopicPrintBorders,
               {Command("Columns", 'C', "Columns printed at the left of every page", CommandCode(kPrintBorders, 1)),
                Command("Rows", 'R', "Rows printed at the top of every page", CommandCode(kPrintBorders, 2)),
                Command("Pages", 'P', "Rows printed above the first page of each page",
                        CommandCode(kPrintBorders, 3))}),
       SubMenu("Clear", 'C', "Forget the print block or the borders", kTopicPrintClear,
               {Command("Block", 'B', "Forget the print block", CommandCode(kPrintClear, 0)),
                Command("Columns", 'C', "Forget the column borders", CommandCode(kPrintClear, 1)),
                Command("Rows", 'R', "Forget the row borders", CommandCode(kPrintClear, 2)),
                Command("Pages", 'P', "Forget the page borders", CommandCode(kPrintClear, kClearPageBorders)),
                Command("All", 'A', "Forget the print block and the column and row borders",
                        CommandCode(kPrintClearDone, 3))}),
       Command("Settings", 'S', "Margins, page length, header, footer, mode and output",
               CommandCode(kPrintAction, kPrintSettingsItem), kTopicPrintSettings),
       Command("Go", 'G', "Print the block to the output of the settings", CommandCode(kPrintGo), kTopicPrintGo),
       Command("Preview", 'V', "Show the printed pages on the screen", CommandCode(kPrintScreen), kTopicPrintPreview),
       Command("Align", 'A', "The paper is at the top of a page: page numbers start again",
               CommandCode(kPrintPending), kTopicPrintClear),
       Command("Printer", 'P', "Setup names and strings, printer commands, translation table",
               CommandCode(kPrintAction, kPrinterSetupItem), kTopicPrinterSetup)});
}

// Sort and query, the commands of group 16h (frame/modules/data/): item 0
// the sort dialog, items 1 to 4 the query actions; fill and distribution,
// items 60h and 61h of group 66h.
Node DataMenu() {
  // Sort and the query actions share one command group, and fill and distribution share theirs
  // with the graph commands. TopicOf looks a page up by group and couldn't tell them apart, so
  // each item names its topic; Extract and Unique use the same one. The graph items end at 54h,
  // which keeps them clear of the data items from 60h up.
  return SubMenu("Data", 'D', "Sort, query, fill and count the records of the Tierbook", kTopicDataMenu,
                 {Command("Sort", 'S', "Sort the records of a block by up to nine keys",
                          CommandCode(kModuleGroup16, 0), data::kSortTopic),
                  SubMenu("Query", 'Q', "Find, copy or delete the records that match the criteria", data::kQueryTopic,
                          {Command("Find", 'F', "Move through the records that match the criteria",
                                   CommandCode(kModuleGroup16, 1), data::kFindTopic),
                           Command("Extract", 'E', "Copy the matching records to the output block",
                                   CommandCode(kModuleGroup16, 2), data::kExtractTopic),
                           Command("Unique", 'U', "Copy the matching records without repeats",
                                   CommandCode(kModuleGroup16, 3), data::kExtractTopic),
                           Command("Delete", 'D', "Delete the matching records from the input block",
                                   CommandCode(kModuleGroup16, 4), data::kDeleteTopic)}),
                  Command("Fill", 'F', "Fill a block with numbers from a start value by a step",
                          CommandCode(kModuleGroup66, data::kItemFill), data::kFillTopic),
                  Command("Distribution", 'D', "Count how many values of a block fall into each bin",
                          CommandCode(kModuleGroup66, data::kItemDistribution), data::kDistributionTopic)});
}

// The root items whose commands come later, with their notes.
struct LaterItem {
  // The key of an entry: items of this kind all carry kNothing as their command, so the topic has
  // to tell one from another.
  std::uint16_t topic;
  std::string_view note;
};
// The size is part of the type, so an entry added here means raising the 0 as well. While the list
// is empty, ComingLaterNote answers with an empty note.
constexpr std::array<LaterItem, 0> kLaterItems{};

// The graph commands: group 1Fh shows the graph, 2Ah its settings dialog,
// 66h the rest by item (frame/modules/graph/graph_commands.h).
enum GraphTopic : std::uint16_t {
  // As with the menu topics, the order fixes the numbers, here from kFirstGraphTopic on.
  kTopicGraphType = kFirstGraphTopic,
  kTopicGraphRanges,
  kTopicGraphSettings,
  kTopicGraphOptions,
  kTopicGraphNames,
  kTopicGraphView,
  kTopicGraphWrite,
  kTopicGraphClear,
};
// Tests the last name of the list and so covers the whole run. A topic added after
// kTopicGraphClear has to take its place in this test, or it could run into the numbers beyond the
// graph's block unnoticed.
static_assert(kTopicGraphClear <= kLastGraphTopic);

Node GraphMenu() {
  using namespace graph_items;
  // Takes an int because adding to an enumerator gives one, and narrows it to the byte that
  // CommandCode wants. The C range is kItemRangeFirst + 3, that is 23h, since X comes first; the C
  // legend is kItemLegendFirst + 2, or 32h, since legends start at A.
  auto item = [](int graph_item) { return CommandCode(kModuleGroup66, static_cast<std::uint8_t>(graph_item)); };
  // The five types must stand in the order of chart::GraphType, whose value is added to
  // kItemTypeFirst: Stacked is 10h + 2 = 12h. Reset under Ranges is 27h, the number right after
  // F's 26h, so a further range would collide with it. Settings and View have command groups of
  // their own; the other commands here are items of group 66h.
  return SubMenu(
      "Graph", 'G', "Define, show and save graphs of the Tierbook", kTopicGraph,
      {SubMenu("Type", 'T', "Line, bar, stacked bar, XY or pie graph", kTopicGraphType,
               {Command("Line", 'L', "Lines through the values", item(kItemTypeFirst)),
                Command("Bar", 'B', "A bar for each value", item(kItemTypeFirst + 1)),
                Command("Stacked", 'S', "The ranges' bars stacked on each other", item(kItemTypeFirst + 2)),
                Command("XY", 'X', "The values against the numbers of the X range", item(kItemTypeFirst + 3)),
                Command("Pie", 'P', "The A range's values as slices of a pie", item(kItemTypeFirst + 4))}),
       SubMenu("Ranges", 'R', "The X range and the ranges A to F", kTopicGraphRanges,
               {Command("X", 'X', "Labels along the X axis (numbers for XY)", item(kItemRangeFirst)),
                Command("A", 'A', "First range of values", item(kItemRangeFirst + 1)),
                Command("B", 'B', "Second range of values", item(kItemRangeFirst + 2)),
                Command("C", 'C', "Third range of values", item(kItemRangeFirst + 3)),
                Command("D", 'D', "Fourth range of values", item(kItemRangeFirst + 4)),
                Command("E", 'E', "Fifth range of values", item(kItemRangeFirst + 5)),
                Command("F", 'F', "Sixth range of values", item(kItemRangeFirst + 6)),
                Command("Reset", 'R', "Take every range away", item(kItemRangesReset))}),
       Command("Settings", 'S', "Titles, labels, grids, axes, spacing and pie format", CommandCode(kModuleGroup2A),
               kTopicGraphSettings),
       SubMenu("Options", 'O', "Legends, colors, fill patterns, fonts and scales", kTopicGraphOptions,
               {SubMenu("Legends", 'L', "The names of the ranges in the legend", kTopicGraphOptions,
                        {Command("A", 'A', "Legend of the A range", item(kItemLegendFirst)),
                         Command("B", 'B', "Legend of the B range", item(kItemLegendFirst + 1)),
                         Command("C", 'C', "Legend of the C range", item(kItemLegendFirst + 2)),
                         Command("D", 'D', "Legend of the D range", item(kItemLegendFirst + 3)),
                         Command("E", 'E', "Legend of the E range", item(kItemLegendFirst + 4)),
                         Command("F", 'F', "Legend of the F range", item(kItemLegendFirst + 5))}),
                Command("Colors", 'C', "The color of each part of the graph", item(kItemColours)),
                Command("Fill", 'F', "The fill pattern of each range and slice", item(kItemFills)),
                Command("Fonts", 'N', "The font of each text in saved graphs", item(kItemFonts)),
                SubMenu("Scale", 'S', "The range of the Y axis", kTopicGraphOptions,
                        {Command("Auto", 'A', "From the values", item(kItemScaleAuto)),
                         Command("Manual", 'M', "From a low to a high value", item(kItemScaleManual))}),
                SubMenu("X scale", 'X', "The range of an XY graph's X axis", kXScaleTopic,
                        {Command("Auto", 'A', "From the X range's numbers", item(kItemXScaleAuto)),
                         Command("Manual", 'M', "From a low to a high value", item(kItemXScaleManual))}),
                Command("Grid lines", 'G', "Dashed or dotted grid lines", item(kItemGridLines))}),
       SubMenu("Names", 'N', "Named graphs kept with the Tierbook", kTopicGraphNames,
               {Command("Create", 'C', "Keep the current graph under a name", item(kItemNameCreate)),
                Command("Use", 'U', "Make a named graph the current one", item(kItemNameUse)),
                Command("Delete", 'D', "Delete a named graph", item(kItemNameDelete)),
                Command("Reset", 'R', "Delete every named graph", item(kItemNameReset))}),
       Command("Clear", 'C', "Clear the current graph's settings", item(kItemClear), kTopicGraphClear),
       Command("View", 'V', "Show the graph on the whole screen (F10)", CommandCode(kModuleGroup1F),
               kTopicGraphView),
       Command("Write", 'W', "Save the graph as an SVG, PNG or PDF file", item(kItemWrite), kTopicGraphWrite),
       Command("Print", 'P', "Print the graph as the print settings say", item(kItemPrint), kPrintTopic)});
}

const std::vector<Node>& Layout() {
  // Built on the first call and kept until the program ends, so references and views into it stay
  // valid. It holds nothing that depends on the screen or the configuration; those enter in
  // TreeBuilder, which is why a rebuild can use the same nodes.
  static const std::vector<Node> root = {
      CellMenu(),
      BlockMenu(),
      TierbookMenu(),
      FileMenu(),
      PrintMenu(),
      GraphMenu(),
      DataMenu(),
      Command("Quit", 'Q', "Exit from Tablion Lite", CommandCode(kQuit), kTopicQuit),
  };
  return root;
}

// The topic of a node under a parent with `inherited` topic.
std::uint16_t TopicOf(const Node& node, std::uint16_t inherited) {
  // The first topic found wins, from the most particular to the most general. An item's own topic
  // must come before the command's, because one group can serve several items with different
  // pages.
  if (node.topic != 0) return node.topic;
  // The group is the high byte of the code: item 50h of group 66h has code 6650h and is looked up
  // as 66h. Every item of a group therefore gets the same answer here.
  if (std::uint16_t own = CommandTopicOf(static_cast<std::uint8_t>(node.code >> 8)); own != 0) return own;
  return inherited;
}

// 1-based position of the pick letter in the label.
int PickIndex(const Node& node) {
  // Takes the first match and ignores case: 'O' in "Borders" gives 2, 'N' in "Fonts" gives 3 and
  // 'H' in "Shell" gives 2. A letter that occurs twice is marked at its first place.
  for (std::size_t i = 0; i < node.label.size(); ++i) {
    if (ui::UpperChar(node.label[i]) == ui::UpperChar(node.pick)) return static_cast<int>(i) + 1;
  }
  // Reached when a node's pick is not part of its label, a slip in the tables above. With asserts
  // switched off the result is 0, which no real position has, and Walk then records a null
  // character as the letter.
  assert(false && "pick letter not in label");
  return 0;
}

void Walk(const std::vector<Node>& nodes, std::vector<std::string>& path, std::uint16_t inherited,
          std::vector<MenuTreeEntry>& out) {
  for (const Node& node : nodes) {
    // One path serves the whole walk: each level adds its label, recurses and takes it off again,
    // so the path always reads from the root to the current node. The entry below gets a copy, as
    // the path goes on changing.
    path.emplace_back(node.label);
    const std::uint16_t topic = TopicOf(node, inherited);
    const int pick = PickIndex(node);
    // A parent is listed before its children. The letter is recorded as the label spells it, so
    // Shell has a small 'h' although its node says 'H'.
    out.push_back(MenuTreeEntry{path, std::string(node.description),
                                pick > 0 ? node.label[static_cast<std::size_t>(pick - 1)] : '\0',
                                MenuItemValue(node.code, topic), !node.children.empty()});
    // Passes on the topic just settled, not the one that came in, so a child takes over the page
    // of its nearest parent.
    Walk(node.children, path, topic, out);
    path.pop_back();
  }
}

// ---------------------------------------------------------------------------
// Building the tree.

constexpr int kWordGap = 2;         // blanks between the words of a bar
constexpr int kCascadeFirstWord = 2;  // the first word of the framed bar
constexpr int kCascadeListTop = 3;    // lists drop from the bar's bottom edge
constexpr int kLineMenuRow = 2;       // single-line style: the menu row
constexpr int kLineDescriptionRow = 3;

int LongestLabel(const std::vector<Node>& nodes) {
  // Starts at 0, so an empty list gives 0 and the box made from it is nothing but its border.
  std::size_t longest = 0;
  for (const Node& node : nodes) longest = std::max(longest, node.label.size());
  return static_cast<int>(longest);
}

// Positions of the words of a bar, starting at `first`: two blanks apart,
// or one where the line would not fit in `width` columns otherwise.
std::vector<int> WordPositions(const std::vector<Node>& nodes, int first, int width) {
  int total = first;
  for (const Node& node : nodes) total += static_cast<int>(node.label.size());
  const int gaps = static_cast<int>(nodes.size()) - 1;
  // One gap is chosen for the whole bar. On 80 columns the framed main bar needs 2 + 39 + 7 * 2 =
  // 55 and keeps two blanks; the Block line needs 65 + 11 * 2 = 87 and drops to one, which makes
  // 76. Nothing is cut when even one blank is too much, so a longer bar would run past the edge.
  const int gap = total + gaps * kWordGap <= width ? kWordGap : 1;
  std::vector<int> positions;
  int position = first;
  for (const Node& node : nodes) {
    // With two blanks and a start of 2, the main bar's words land at 2, 8, 15, 25, 31, 38, 45 and
    // 51.
    positions.push_back(position);
    position += static_cast<int>(node.label.size()) + gap;
  }
  return positions;
}

// Gives the tree to the menu library as a nested run of calls: NewMenu, then the items, then
// EndMenu. A sub-menu is opened straight after the item it belongs to and closed before the next
// item; no argument links the two, so the order of the calls is what places it.
class TreeBuilder {
 public:
  TreeBuilder(ProgramState& state, setup::MenuStyle style)
      : menus_(state.menus),
        columns_(state.layer.Columns()),
        rows_(state.layer.Rows()),
        cascade_(style != setup::MenuStyle::kLotus),
        colours_(cascade_ ? state.config.GetMenuColours() : state.config.GetLineMenuColours()) {}

  void Build(const std::vector<Node>& root) {
    // Whichever branch runs opens the root menu, and AddBarItems closes it. The topic passed down
    // is 0, as nothing stands above the root.
    if (cascade_) {
      menus_.NewMenu(1, 1, rows_, ui::MenuKind::HorizontalBar, ui::kSingleSideFrame, colours_, "");
      AddBarItems(root, kCascadeFirstWord, 0);
    } else {
      AddLine(root, 0);
    }
  }

 private:
  // A bar of words; each sub-menu a vertical list below its word
  // (cascading) or another line in the same place (single-line).
  void AddBarItems(const std::vector<Node>& nodes, int first, std::uint16_t inherited) {
    // A framed bar keeps its last column for the frame.
    const std::vector<int> positions = WordPositions(nodes, first, cascade_ ? columns_ - 1 : columns_);
    // The menu was opened by the caller, Build or AddLine, because the two styles need different
    // frames and rows.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const Node& node = nodes[i];
      // The item has to be added before its sub-menu is opened, and its settled topic is what the
      // sub-menu's items may take over.
      const std::uint16_t topic = AddItem(node, positions[i], inherited);
      if (node.children.empty()) continue;
      if (cascade_) {
        // The list's words line up with the word that opens it.
        const int word_column = 1 + positions[i];
        // AddList puts its words two columns right of its edge, so the edge goes two to the left.
        // Block stands at position 8, which is screen column 9; its list starts at column 7 and
        // its words at column 9.
        AddList(node.children, word_column - 2, kCascadeListTop, topic);
      } else {
        // AddLine calls back into this method, so single-line menus can nest to any depth without
        // needing more room on the screen.
        AddLine(node.children, topic);
      }
    }
    // Closes what the caller opened, after the sub-menus have closed themselves; the number of
    // NewMenu and EndMenu calls must match.
    menus_.EndMenu();
  }

  void AddLine(const std::vector<Node>& nodes, std::uint16_t inherited) {
    // Each line uses the same two rows, so a sub-menu takes the place of the line it opens from.
    // The words start at position 0, there being no frame to keep clear of.
    menus_.NewMenu(1, kLineMenuRow, kLineDescriptionRow, ui::MenuKind::HorizontalBar, ui::kNoFrame, colours_, "");
    AddBarItems(nodes, 0, inherited);
  }

  // A framed list whose first item is on the row below `y`, its words from
  // column x + 2, moved in where it would leave the screen.
  void AddList(const std::vector<Node>& nodes, int x, int y, std::uint16_t inherited) {
    // Two columns on each side, for the border and a blank. The Block list's longest word is
    // Protection with 10 letters, so the box is 14 wide; in height the border adds two rows.
    const int width = LongestLabel(nodes) + 4;
    const int height = static_cast<int>(nodes.size()) + 2;
    // The inner max keeps the upper bound from falling below 1 on a narrow screen, as std::clamp
    // needs its bounds in order. On 80 columns a box 14 wide starts at column 67 at the latest and
    // then ends exactly at the edge.
    x = std::clamp(x, 1, std::max(1, columns_ - width + 1));
    // For example, 25 rows and a height of 14 allow a top of at most 11, so the box ends on row
    // 24.
    y = std::clamp(y, 1, std::max(1, rows_ - height));  // the bottom row keeps the description
    menus_.NewMenu(x, y, rows_, ui::MenuKind::VerticalList, ui::kSingleSideFrame, colours_, "");
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const Node& node = nodes[i];
      const int position = static_cast<int>(i) + 1;
      const std::uint16_t topic = AddItem(node, position, inherited);
      // The sub-list starts right beside this box, its first item level with the item that opens
      // it: item n is on row y + n, and a list at y + n - 1 has its first item one row further
      // down. It uses x and y as clamped above, and may itself be moved in, in which case it can
      // cover part of this box.
      if (!node.children.empty()) AddList(node.children, x + width, y + position - 1, topic);
    }
    menus_.EndMenu();
  }

  std::uint16_t AddItem(const Node& node, int position, std::uint16_t inherited) {
    // Settled once and used twice, in the item's value and as the result, so that the callers hand
    // the same topic to the sub-menu.
    const std::uint16_t topic = TopicOf(node, inherited);
    // An item that opens a sub-menu gets code 0 but still a topic, so its value can lead to a help
    // page.
    menus_.AddMenuItem(node.label, position, PickIndex(node), MenuItemValue(node.code, topic), node.description);
    return topic;
  }

  ui::MenuLibrary& menus_;
  int columns_;
  int rows_;
  // Must stay ahead of colours_: members are initialised in the order they are declared, and the
  // choice of colours reads this flag.
  bool cascade_;
  ui::MenuColours colours_;
};

// Calls `visit` for every menu of the tree.
void ForEachMenu(ui::Menu& menu, const std::function<void(ui::Menu&)>& visit) {
  // The menu itself comes before its sub-menus, and it is passed by reference so that `visit` can
  // change it in place.
  visit(menu);
  for (ui::MenuItem& item : menu.items) {
    if (item.sub_menu) ForEachMenu(*item.sub_menu, visit);
  }
}

}  // namespace

// Reads the same nodes as the screen menu but needs no program state, so it can be called before
// or without BuildMainMenu. Positions and frames, which depend on the screen, are not part of the
// entries.
std::vector<MenuTreeEntry> MenuTreeEntries() {
  std::vector<MenuTreeEntry> entries;
  std::vector<std::string> path;
  Walk(Layout(), path, 0, entries);
  return entries;
}

std::string_view ComingLaterNote(std::uint32_t value) {
  // The code alone doesn't settle it: the No under Erase, Tierbook carries kNothing as well. The
  // topic has to match an entry too, and without a match the note is empty.
  if (MenuItemCode(value) != CommandCode(kNothing)) return {};
  for (const LaterItem& item : kLaterItems) {
    if (item.topic == MenuItemTopic(value)) return item.note;
  }
  return {};
}

void BuildMainMenu(ProgramState& state) {
  // A repeated call rebuilds the menu, for instance to take up another style or screen size. The
  // old tree is closed before it is disposed of, because closing still works on the tree.
  if (state.main_menu != nullptr) {
    state.menus.CloseMenus(state.main_menu, false);
    state.menus.DisposeMenuSystem(state.main_menu);
  }
  ui::KeySet exit_keys;
  exit_keys.set(ui::kKeyCodeF1);
  ui::MenuSystem* tree = state.menus.NewMenuSystem(exit_keys);
  if (tree == nullptr) return;
  // The builder isn't told which tree to fill; its menus go to the system that NewMenuSystem has
  // just opened. No other menu system may be started between the two calls.
  TreeBuilder(state, state.config.GetMenuStyle()).Build(Layout());
  // Comes after the build, when the tree is complete, and before the tree is made known as the
  // main menu.
  state.menus.ResetMenus(tree);
  state.main_menu = tree;
  // Must follow the assignment above, since it takes the tree from state.main_menu and not from an
  // argument.
  FitMainMenuToScreen(state);
}

void FitMainMenuToScreen(ProgramState& state) {
  ui::MenuSystem* tree = state.main_menu;
  // A tree on the screen is left alone, so a call made while the menu is up changes nothing and
  // has to be repeated once it has closed.
  if (tree == nullptr || !tree->root || tree->shown) return;
  const int columns = state.layer.Columns();
  const int rows = state.layer.Rows();
  // Judged by the tree as built and not by the configured style, so the answer still fits the tree
  // if the setting has changed since. A framed bar at the root means cascading lists; the
  // single-line style has a bar without a frame.
  const bool cascade = tree->root->kind == ui::MenuKind::HorizontalBar && !tree->root->unframed;
  // Sets the width of the bars and, for cascading menus, the description row at the bottom of the
  // screen; single-line menus keep their description on row 3. The lists stay where AddList put
  // them, for which the screen size at the time of the build counted.
  ForEachMenu(*tree->root, [&](ui::Menu& menu) {
    // Bars run the whole width: a line replaces the line it opens from.
    if (menu.kind == ui::MenuKind::HorizontalBar) menu.x2 = static_cast<std::uint8_t>(columns);
    if (cascade) menu.description_row = static_cast<std::uint8_t>(rows);
  });
}

void InstallMenuTree(ProgramState& state) {
  // The earlier hook is moved out first, because the assignment below replaces it. Each install
  // wraps the one before, so installing twice would build the menu twice.
  std::function<void()> previous = std::move(state.entries.set_up);
  // Holds the program state by reference, so the state must outlive the hook; as the hook is
  // stored inside that state, it does so unless it is copied elsewhere.
  state.entries.set_up = [&state, previous = std::move(previous)] {
    // The earlier set-up steps run first, so that whatever they prepare is in place when
    // BuildMainMenu reads the configuration and the screen size. An empty hook must be skipped, as
    // calling an empty std::function throws.
    if (previous) previous();
    BuildMainMenu(state);
  };
}

}  // namespace modules
