// The macro editor's own words: its bars, prompts, question and notes, each
// written once here.
#pragma once

#include <string_view>

namespace editor {

// The key bar on the bottom row while no note is shown.
inline constexpr std::string_view kKeyBar =
    "1=Help 2=Save 5=Line 6=Search Sh6=Again 7=Mark 8=Copy 9=Move 10=Delete Esc=Close";
inline constexpr std::string_view kLineWord = "Line ";
inline constexpr std::string_view kColumnWord = "Col ";
inline constexpr std::string_view kInsertWord = "Insert";
inline constexpr std::string_view kOvertypeWord = "Overtype";
inline constexpr std::string_view kModifiedWord = "Modified";

inline constexpr std::string_view kSearchPrompt = "Search for";
inline constexpr std::string_view kLinePrompt = "Line to go to";
inline constexpr int kSearchLength = 40;

// Esc with changes that are not saved.
inline constexpr std::string_view kSaveQuestion = "Macro modified. Save it?";
inline constexpr std::string_view kSaveYes = "Yes";
inline constexpr std::string_view kSaveNo = "No";
inline constexpr std::string_view kSaveCancel = "Cancel";

// Notes on the bottom row; "#" stands for a name or a text.
inline constexpr std::string_view kNewFileNote = "New file #";
inline constexpr std::string_view kSavedNote = "Saved #";
// Saved, but the macro loader will refuse the file at that line.
inline constexpr std::string_view kSavedUnpairedNote = "Saved, but line % opens or closes a block without its pair";
inline constexpr std::string_view kSavedTooDeepNote = "Saved, but line % opens more than 100 blocks of one kind";
inline constexpr std::string_view kNotSavedNote = "# was not saved: the file on the disk is as it was";
inline constexpr std::string_view kNotFoundNote = "Not found: #";
inline constexpr std::string_view kLineFullNote = "A macro line holds at most 255 characters";
inline constexpr std::string_view kFileFullNote = "A macro file holds at most 65535 lines";
inline constexpr std::string_view kNoBlockNote = "No block: F7 marks its first line, F7 again its last";
inline constexpr std::string_view kInsideBlockNote = "A block cannot move into itself";
// Files that cannot be edited; the status line says so after the error box.
inline constexpr std::string_view kTooManyLinesNote = "# has more than 65535 lines: it was not opened";
inline constexpr std::string_view kTooLargeNote = "# is larger than a macro file can be: it was not opened";
inline constexpr std::string_view kLineTooLongNote = "Line % of # is longer than 255 characters: the file was not opened";
inline constexpr std::string_view kNotTextNote = "Line % of # holds a zero byte: the file was not opened";

}  // namespace editor
