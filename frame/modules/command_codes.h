// The command vocabulary shared by the menu tree and the dispatcher: the
// command groups that menu items carry in the high byte of their command
// code (the low byte is the item), and the help topics that the commands of
// a group set themselves before their prompts.
#pragma once

#include <array>
#include <cstdint>

namespace modules {

enum CommandGroupCode : std::uint8_t {
  kNothing = 0x00,
  kQuit = 0x01,
  kView = 0x02,
  kCellFormat = 0x03,
  kBlockFormat = 0x04,
  kGlobalFormat = 0x05,
  kCellWidth = 0x06,
  kBlockWidth = 0x07,
  kDefaultWidth = 0x08,
  kEraseCell = 0x09,
  kEraseBlock = 0x0A,
  kEraseWorksheet = 0x0B,
  kCellAlign = 0x0C,
  kBlockAlign = 0x0D,
  kDefaultLabel = 0x0E,
  kTitles = 0x0F,
  kCopyCell = 0x10,
  kMoveCell = 0x11,
  kCellSetup = 0x12,
  kCopyBlock = 0x13,
  kMoveBlock = 0x14,
  kNames = 0x15,
  kModuleGroup16 = 0x16,
  kBlockSetup = 0x17,
  kDefaultSetup = 0x18,
  kRetrieve = 0x19,
  kSave = 0x1A,
  kDirectory = 0x1B,
  kFileList = 0x1C,
  kImport = 0x1D,
  kExport = 0x1E,
  kModuleGroup1F = 0x1F,
  kShell = 0x21,
  kPrintBlock = 0x22,
  kPrintClear = 0x23,
  kPrintPending = 0x24,
  kPrintGo = 0x25,
  kPrintScreen = 0x26,
  kPrintAction = 0x27,
  kFill = 0x28,
  kModify = 0x29,
  kModuleGroup2A = 0x2A,
  kCellProtection = 0x2F,
  kBlockProtection = 0x30,
  kValues = 0x31,
  kProtection = 0x32,
  kEraseColumn = 0x34,
  kCopyColumns = 0x35,
  kMoveColumns = 0x36,
  kInsertColumns = 0x37,
  kDeleteColumns = 0x38,
  kEraseRow = 0x3A,
  kCopyRows = 0x3B,
  kMoveRows = 0x3C,
  kInsertRows = 0x3D,
  kDeleteRows = 0x3E,
  kPageFormat = 0x3F,
  kErasePage = 0x40,
  kCopyPages = 0x41,
  kMovePages = 0x42,
  kInsertPages = 0x43,
  kDeletePages = 0x44,
  kMacroEdit = 0x45,
  kMacroDelete = 0x47,
  kMacroList = 0x48,
  kMacroRun = 0x49,
  kPrintBorders = 0x4D,
  kPrintClearDone = 0x55,
  kCombine = 0x57,
  kZeroSuppression = 0x58,
  kRecalcSettings = 0x59,
  kModuleGroup66 = 0x66,
  kUndo = 0x7A,  // item 0 undo, item 1 redo
};

constexpr std::uint16_t CommandCode(std::uint8_t group, std::uint8_t item = 0) {
  return static_cast<std::uint16_t>((group << 8) | item);
}

struct CommandTopic {
  std::uint8_t group;
  std::uint16_t topic;
};
inline constexpr std::array<CommandTopic, 28> kCommandTopics{{
    {kCopyCell, 27},    {kMoveCell, 70},    {kCopyBlock, 41},    {kMoveBlock, 70},     {kCopyColumns, 41},
    {kCopyRows, 41},    {kCopyPages, 41},   {kMoveColumns, 70},  {kMoveRows, 70},      {kMovePages, 70},
    {kInsertColumns, 53}, {kInsertRows, 53}, {kInsertPages, 53}, {kDeleteColumns, 54}, {kDeleteRows, 54},
    {kDeletePages, 54}, {kRetrieve, 42},    {kSave, 42},         {kCombine, 73},       {kDirectory, 7},
    {kFileList, 7},     {kFill, 24},        {kModify, 23},       {kValues, 10},
    {kImport, 71},      {kExport, 72},      {kPrintBlock, 8},    {kPrintBorders, 74},
}};

// The topic the commands of a group set, or 0 when they set none.
constexpr std::uint16_t CommandTopicOf(std::uint8_t group) {
  for (const CommandTopic& entry : kCommandTopics) {
    if (entry.group == group) return entry.topic;
  }
  return 0;
}

}  // namespace modules
