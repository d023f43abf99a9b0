// The command words of the macro language. Each word lives in one slot of a
// table of 64 slots of 9 bytes (a length byte and up to 8 characters); its
// command code is the slot's 0-based index. Unused slots hold seven CDh
// filler bytes behind their length byte and match no word.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace macro {

enum class Command : std::uint8_t {
  kNone = 0,
  kInput = 1,
  kKey = 2,
  kOutput = 3,
  kWindow = 4,
  kPrint = 5,
  kPrintLine = 6,
  kMenu = 7,
  kMenuItem = 8,
  kUpdate = 11,
  kBox = 12,
  kRestore = 13,
  kLocate = 17,
  kFor = 18,
  kNext = 19,
  kRepeat = 20,
  kUntil = 21,
  kWhile = 22,
  kEndWhile = 23,
  kIf = 24,
  kElse = 25,
  kEndIf = 26,
  kGoTo = 27,
  kCall = 28,
  kReturn = 29,
  kExit = 30,
  kAssign = 37,
  kDec = 38,
  kInc = 39,
  kBreak = 40,
  kWait = 41,
  kClearBox = 49,
  kEdit = 50,
  kStep = 59,
  kWinText = 60,
  kEditErr = 63,
};

inline constexpr std::size_t kCommandSlotCount = 64;
inline constexpr std::size_t kCommandSlotSize = 9;  // length byte + 8 characters
inline constexpr std::size_t kCommandWordMax = kCommandSlotSize - 1;
inline constexpr std::uint8_t kUnusedSlotFiller = 0xCD;
inline constexpr std::size_t kUnusedSlotFillerCount = 7;

struct CommandWord {
  Command code;
  std::string_view word;
};

// Every word of the language with its code, declared once.
inline constexpr std::array<CommandWord, 35> kCommandWords{{
    {Command::kInput, "INPUT"},       {Command::kKey, "KEY"},           {Command::kOutput, "OUTPUT"},
    {Command::kWindow, "WINDOW"},     {Command::kPrint, "PRINT"},       {Command::kPrintLine, "PRINTLN"},
    {Command::kMenu, "MENU"},         {Command::kMenuItem, "MENUITEM"}, {Command::kUpdate, "UPDATE"},
    {Command::kBox, "BOX"},           {Command::kRestore, "RESTORE"},   {Command::kLocate, "LOCATE"},
    {Command::kFor, "FOR"},           {Command::kNext, "NEXT"},         {Command::kRepeat, "REPEAT"},
    {Command::kUntil, "UNTIL"},       {Command::kWhile, "WHILE"},       {Command::kEndWhile, "ENDWHILE"},
    {Command::kIf, "IF"},             {Command::kElse, "ELSE"},         {Command::kEndIf, "ENDIF"},
    {Command::kGoTo, "GOTO"},         {Command::kCall, "CALL"},         {Command::kReturn, "RETURN"},
    {Command::kExit, "EXIT"},         {Command::kAssign, "ASSIGN"},     {Command::kDec, "DEC"},
    {Command::kInc, "INC"},           {Command::kBreak, "BREAK"},       {Command::kWait, "WAIT"},
    {Command::kClearBox, "CLEARBOX"}, {Command::kEdit, "EDIT"},         {Command::kStep, "STEP"},
    {Command::kWinText, "WINTEXT"},   {Command::kEditErr, "EDITERR"},
}};

using CommandSlot = std::array<std::uint8_t, kCommandSlotSize>;
using CommandSlots = std::array<CommandSlot, kCommandSlotCount>;

// The table as stored, derived from kCommandWords.
const CommandSlots& CommandTable();

// The code of a command word: upper-cased (a-z only) and compared as its
// first 8 characters with the words of the table; kNone when no slot holds
// it.
Command LookUpCommand(std::string_view word);

}  // namespace macro
