#include "setup/program/field_editor.h"

#include <algorithm>

#include "platform/scan_codes.h"

namespace setup {
namespace {

constexpr std::uint8_t Ctrl(char letter) { return static_cast<std::uint8_t>(letter - 'A' + 1); }

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kDeleteCode = 127;
constexpr std::uint8_t kCtrlBreakScan = 0;

// What a key does, whichever of its forms was pressed.
enum class Edit {
  kNone,
  kInsert,
  kAccept,
  kCancel,
  kRestore,
  kStart,
  kEnd,
  kLeft,
  kRight,
  kWordLeft,
  kWordRight,
  kDeleteLeft,
  kDeleteHere,
  kDeleteToEnd,
  kDeleteToStart,
  kClear,
  kDeleteWord,
  kToggleInsert,
  kQuotePrefix,
};

struct KeyEdit {
  bool extended;
  std::uint8_t code;
  Edit edit;
};

// Every key of the editor in both forms, declared once.
constexpr KeyEdit kKeyEdits[] = {
    {false, kEnter, Edit::kAccept},
    {false, kEsc, Edit::kCancel},
    {true, kCtrlBreakScan, Edit::kCancel},
    {false, Ctrl('R'), Edit::kRestore},
    {true, platform::scan::kHome, Edit::kStart},
    {true, platform::scan::kEnd, Edit::kEnd},
    {true, platform::scan::kLeft, Edit::kLeft},
    {false, Ctrl('S'), Edit::kLeft},
    {true, platform::scan::kRight, Edit::kRight},
    {false, Ctrl('D'), Edit::kRight},
    {true, platform::scan::kCtrlLeft, Edit::kWordLeft},
    {false, Ctrl('A'), Edit::kWordLeft},
    {true, platform::scan::kCtrlRight, Edit::kWordRight},
    {false, Ctrl('F'), Edit::kWordRight},
    {false, kBackspace, Edit::kDeleteLeft},
    {false, kDeleteCode, Edit::kDeleteLeft},
    {true, platform::scan::kDel, Edit::kDeleteHere},
    {false, Ctrl('G'), Edit::kDeleteHere},
    {true, platform::scan::kCtrlEnd, Edit::kDeleteToEnd},
    {true, platform::scan::kCtrlHome, Edit::kDeleteToStart},
    {false, Ctrl('X'), Edit::kClear},
    {false, Ctrl('Y'), Edit::kClear},
    {false, Ctrl('T'), Edit::kDeleteWord},
    {true, platform::scan::kIns, Edit::kToggleInsert},
    {false, Ctrl('P'), Edit::kNone},
    {false, Ctrl('Q'), Edit::kQuotePrefix},
};

// The second key after Ctrl+Q: the letter in either case or as a control key.
struct QuoteEdit {
  char letter;
  Edit edit;
};
constexpr QuoteEdit kQuoteEdits[] = {
    {'L', Edit::kRestore}, {'S', Edit::kStart}, {'D', Edit::kEnd}, {'Y', Edit::kDeleteToEnd}};

bool Printable(platform::KeyPair key) {
  return !key.extended && ((key.code >= 32 && key.code <= 126) || key.code >= 128);
}

Edit EditOf(platform::KeyPair key) {
  if (Printable(key)) return Edit::kInsert;
  for (const KeyEdit& entry : kKeyEdits) {
    if (entry.extended == key.extended && entry.code == key.code) return entry.edit;
  }
  return Edit::kNone;
}

Edit QuotedEditOf(platform::KeyPair key) {
  if (key.extended) return Edit::kNone;
  for (const QuoteEdit& entry : kQuoteEdits) {
    const auto upper = static_cast<std::uint8_t>(entry.letter);
    const auto lower = static_cast<std::uint8_t>(entry.letter - 'A' + 'a');
    if (key.code == upper || key.code == lower || key.code == Ctrl(entry.letter)) return entry.edit;
  }
  return Edit::kNone;
}

bool IsBlank(char c) { return c == ' '; }

std::size_t WordLeft(const std::string& text, std::size_t cursor) {
  while (cursor > 0 && IsBlank(text[cursor - 1])) --cursor;
  while (cursor > 0 && !IsBlank(text[cursor - 1])) --cursor;
  return cursor;
}

std::size_t WordRight(const std::string& text, std::size_t cursor) {
  while (cursor < text.size() && !IsBlank(text[cursor])) ++cursor;
  while (cursor < text.size() && IsBlank(text[cursor])) ++cursor;
  return cursor;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

class FieldEditor {
 public:
  FieldEditor(SetupScreen& screen, const FieldEditRequest& request)
      : screen_(screen), request_(request), text_(request.old_text.substr(0, request.max_length)),
        cursor_(text_.size()) {}

  FieldEditResult Run() {
    const platform::CursorShape saved_shape = screen_.Grid().Shape();
    FieldEditResult result;
    bool quoted = false;
    for (;;) {
      Draw();
      platform::KeyPair key;
      if (!screen_.ReadKey(key)) {
        result.cancelled = true;
        text_ = std::string(request_.old_text);
        break;
      }
      const Edit edit = quoted ? QuotedEditOf(key) : EditOf(key);
      quoted = false;
      if (edit == Edit::kAccept) break;
      if (edit == Edit::kCancel) {
        result.cancelled = true;
        text_ = std::string(request_.old_text);
        break;
      }
      if (edit == Edit::kQuotePrefix) {
        quoted = true;
        continue;
      }
      Apply(edit, key);
    }
    screen_.Grid().SetCursorShape(saved_shape);
    result.text = Trimmed(text_);
    return result;
  }

 private:
  void Apply(Edit edit, platform::KeyPair key) {
    const bool first_key = first_key_;
    first_key_ = false;
    switch (edit) {
      case Edit::kInsert:
        if (first_key) {
          text_.clear();
          cursor_ = 0;
        }
        Type(static_cast<char>(key.code));
        break;
      case Edit::kRestore:
        text_ = std::string(request_.old_text.substr(0, request_.max_length));
        cursor_ = text_.size();
        break;
      case Edit::kStart: cursor_ = 0; break;
      case Edit::kEnd: cursor_ = text_.size(); break;
      case Edit::kLeft: cursor_ = cursor_ > 0 ? cursor_ - 1 : 0; break;
      case Edit::kRight: cursor_ = std::min(cursor_ + 1, text_.size()); break;
      case Edit::kWordLeft: cursor_ = WordLeft(text_, cursor_); break;
      case Edit::kWordRight: cursor_ = WordRight(text_, cursor_); break;
      case Edit::kDeleteLeft:
        if (cursor_ > 0) text_.erase(--cursor_, 1);
        break;
      case Edit::kDeleteHere:
        if (cursor_ < text_.size()) text_.erase(cursor_, 1);
        break;
      case Edit::kDeleteToEnd: text_.erase(cursor_); break;
      case Edit::kDeleteToStart:
        text_.erase(0, cursor_);
        cursor_ = 0;
        break;
      case Edit::kClear:
        text_.clear();
        cursor_ = 0;
        break;
      case Edit::kDeleteWord: {
        std::size_t end = cursor_;
        while (end < text_.size() && !IsBlank(text_[end])) ++end;
        while (end < text_.size() && IsBlank(text_[end])) ++end;
        text_.erase(cursor_, end - cursor_);
        break;
      }
      case Edit::kToggleInsert: insert_ = !insert_; break;
      default: break;
    }
  }

  void Type(char c) {
    if (insert_ || cursor_ == text_.size()) {
      if (text_.size() >= request_.max_length) {
        screen_.Console().Beep();
        return;
      }
      text_.insert(cursor_, 1, c);
    } else {
      text_[cursor_] = c;
    }
    ++cursor_;
  }

  void Draw() {
    std::string shown = text_;
    shown.resize(request_.max_length + 1, ' ');
    screen_.Grid().PutText(request_.column, request_.row, shown.data(), static_cast<int>(shown.size()),
                           request_.colour);
    screen_.Grid().SetCursor(request_.column + static_cast<int>(cursor_), request_.row);
    screen_.Grid().SetCursorShape(insert_ ? platform::CursorShape::Underline : platform::CursorShape::Block);
  }

  SetupScreen& screen_;
  const FieldEditRequest& request_;
  std::string text_;
  std::size_t cursor_;
  bool insert_ = true;
  bool first_key_ = true;
};

}  // namespace

FieldEditResult EditField(SetupScreen& screen, const FieldEditRequest& request) {
  return FieldEditor(screen, request).Run();
}

}  // namespace setup
