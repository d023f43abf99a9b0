#include "platform/key_decoder.h"

#include <array>

#include "platform/cp437.h"
#include "platform/scan_codes.h"

namespace platform {
namespace {

constexpr char kEsc = 0x1B;
constexpr std::size_t kLongestSequence = 40;  // longer is noise, not a key
constexpr int kPasteStartNumber = 200;          // CSI 200 ~ starts a bracketed paste

// Modifier bits as terminals encode them (xterm's parameter minus one).
enum Modifier : std::uint8_t { kModShift = 1, kModAlt = 2, kModCtrl = 4, kModMeta = 8 };

// The keys that terminals send as escape sequences.
enum class TermKey : std::uint8_t {
  Up, Down, Right, Left, Center, Home, End, Ins, Del, PgUp, PgDn,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, BackTab,
  Count
};

// The scan code of a terminal key in each shift state; 0 where the keyboard
// gives that combination no code of its own (the next weaker modifier, and
// finally the plain key, is used instead: Alt, then Ctrl, then Shift).
struct KeyCodes {
  TermKey key;
  std::uint8_t plain, shift, ctrl, alt;
};

constexpr KeyCodes FunctionKey(int n) {
  const auto i = static_cast<std::uint8_t>(n - 1);
  return {static_cast<TermKey>(static_cast<int>(TermKey::F1) + i),
          static_cast<std::uint8_t>(scan::kF1 + i), static_cast<std::uint8_t>(scan::kShiftF1 + i),
          static_cast<std::uint8_t>(scan::kCtrlF1 + i), static_cast<std::uint8_t>(scan::kAltF1 + i)};
}

constexpr KeyCodes kKeyCodes[] = {
    {TermKey::Up, scan::kUp, 0, 0, 0},
    {TermKey::Down, scan::kDown, 0, 0, 0},
    {TermKey::Right, scan::kRight, 0, scan::kCtrlRight, 0},
    {TermKey::Left, scan::kLeft, 0, scan::kCtrlLeft, 0},
    {TermKey::Center, scan::kCenter, 0, 0, 0},
    {TermKey::Home, scan::kHome, 0, scan::kCtrlHome, 0},
    {TermKey::End, scan::kEnd, 0, scan::kCtrlEnd, 0},
    {TermKey::Ins, scan::kIns, 0, 0, 0},
    {TermKey::Del, scan::kDel, 0, 0, 0},
    {TermKey::PgUp, scan::kPgUp, 0, scan::kCtrlPgUp, 0},
    {TermKey::PgDn, scan::kPgDn, 0, scan::kCtrlPgDn, 0},
    FunctionKey(1), FunctionKey(2), FunctionKey(3), FunctionKey(4), FunctionKey(5),
    FunctionKey(6), FunctionKey(7), FunctionKey(8), FunctionKey(9), FunctionKey(10),
    {TermKey::F11, 0, 0, 0, 0},  // the keyboard of this system has no F11 and F12
    {TermKey::F12, 0, 0, 0, 0},
    {TermKey::BackTab, scan::kShiftTab, 0, 0, 0},
};
static_assert(std::size(kKeyCodes) == static_cast<std::size_t>(TermKey::Count));
constexpr bool KeyCodesInOrder() {
  for (std::size_t i = 0; i < std::size(kKeyCodes); ++i)
    if (static_cast<std::size_t>(kKeyCodes[i].key) != i) return false;
  return true;
}
static_assert(KeyCodesInOrder());

// How a sequence starts: ESC [ (CSI), ESC O (SS3) or the Linux console's
// ESC [ [ for F1 to F5.
enum class Intro : std::uint8_t { Csi, Ss3, LinuxFn };

// One escape sequence per row. `number` is the first parameter of a
// "CSI number ~" sequence and 0 (any) for the others; a modifier parameter
// (";2" Shift, ";3" Alt, ";5" Ctrl ...) may follow on any CSI sequence, and
// `implied` holds the modifiers a sequence stands for by itself.
struct Sequence {
  Intro intro;
  char final;
  int number;
  TermKey key;
  std::uint8_t implied;
};

constexpr Sequence kSequences[] = {
    // Cursor keys, normal (CSI) and application (SS3) mode; xterm, VTE,
    // tmux/screen and the Linux console alike. E / G is the keypad centre.
    {Intro::Csi, 'A', 0, TermKey::Up, 0},       {Intro::Ss3, 'A', 0, TermKey::Up, 0},
    {Intro::Csi, 'B', 0, TermKey::Down, 0},     {Intro::Ss3, 'B', 0, TermKey::Down, 0},
    {Intro::Csi, 'C', 0, TermKey::Right, 0},    {Intro::Ss3, 'C', 0, TermKey::Right, 0},
    {Intro::Csi, 'D', 0, TermKey::Left, 0},     {Intro::Ss3, 'D', 0, TermKey::Left, 0},
    {Intro::Csi, 'H', 0, TermKey::Home, 0},     {Intro::Ss3, 'H', 0, TermKey::Home, 0},
    {Intro::Csi, 'F', 0, TermKey::End, 0},      {Intro::Ss3, 'F', 0, TermKey::End, 0},
    {Intro::Csi, 'E', 0, TermKey::Center, 0},   {Intro::Ss3, 'E', 0, TermKey::Center, 0},
    {Intro::Csi, 'G', 0, TermKey::Center, 0},
    // F1 to F4 as PF1-PF4 (xterm: SS3 plain, CSI 1;m with modifiers).
    {Intro::Ss3, 'P', 0, TermKey::F1, 0},       {Intro::Csi, 'P', 0, TermKey::F1, 0},
    {Intro::Ss3, 'Q', 0, TermKey::F2, 0},       {Intro::Csi, 'Q', 0, TermKey::F2, 0},
    {Intro::Ss3, 'R', 0, TermKey::F3, 0},       {Intro::Csi, 'R', 0, TermKey::F3, 0},
    {Intro::Ss3, 'S', 0, TermKey::F4, 0},       {Intro::Csi, 'S', 0, TermKey::F4, 0},
    // Shift+Tab.
    {Intro::Csi, 'Z', 0, TermKey::BackTab, 0},
    // Editing keys, VT220 style: Home and End as 1/4 (Linux console,
    // screen/tmux) or 7/8 (rxvt).
    {Intro::Csi, '~', 1, TermKey::Home, 0},     {Intro::Csi, '~', 2, TermKey::Ins, 0},
    {Intro::Csi, '~', 3, TermKey::Del, 0},      {Intro::Csi, '~', 4, TermKey::End, 0},
    {Intro::Csi, '~', 5, TermKey::PgUp, 0},     {Intro::Csi, '~', 6, TermKey::PgDn, 0},
    {Intro::Csi, '~', 7, TermKey::Home, 0},     {Intro::Csi, '~', 8, TermKey::End, 0},
    // Function keys: 11-14 for F1-F4 (rxvt, PuTTY), 15-24 with gaps.
    {Intro::Csi, '~', 11, TermKey::F1, 0},      {Intro::Csi, '~', 12, TermKey::F2, 0},
    {Intro::Csi, '~', 13, TermKey::F3, 0},      {Intro::Csi, '~', 14, TermKey::F4, 0},
    {Intro::Csi, '~', 15, TermKey::F5, 0},      {Intro::Csi, '~', 17, TermKey::F6, 0},
    {Intro::Csi, '~', 18, TermKey::F7, 0},      {Intro::Csi, '~', 19, TermKey::F8, 0},
    {Intro::Csi, '~', 20, TermKey::F9, 0},      {Intro::Csi, '~', 21, TermKey::F10, 0},
    {Intro::Csi, '~', 23, TermKey::F11, 0},     {Intro::Csi, '~', 24, TermKey::F12, 0},
    // The Linux console: F1-F5, and Shift+F1 to Shift+F8 sent as F13-F20.
    {Intro::LinuxFn, 'A', 0, TermKey::F1, 0},   {Intro::LinuxFn, 'B', 0, TermKey::F2, 0},
    {Intro::LinuxFn, 'C', 0, TermKey::F3, 0},   {Intro::LinuxFn, 'D', 0, TermKey::F4, 0},
    {Intro::LinuxFn, 'E', 0, TermKey::F5, 0},
    {Intro::Csi, '~', 25, TermKey::F1, kModShift}, {Intro::Csi, '~', 26, TermKey::F2, kModShift},
    {Intro::Csi, '~', 28, TermKey::F3, kModShift}, {Intro::Csi, '~', 29, TermKey::F4, kModShift},
    {Intro::Csi, '~', 31, TermKey::F5, kModShift}, {Intro::Csi, '~', 32, TermKey::F6, kModShift},
    {Intro::Csi, '~', 33, TermKey::F7, kModShift}, {Intro::Csi, '~', 34, TermKey::F8, kModShift},
    // rxvt: Shift+arrows as CSI a-d, Ctrl+arrows as SS3 a-d.
    {Intro::Csi, 'a', 0, TermKey::Up, kModShift},  {Intro::Ss3, 'a', 0, TermKey::Up, kModCtrl},
    {Intro::Csi, 'b', 0, TermKey::Down, kModShift}, {Intro::Ss3, 'b', 0, TermKey::Down, kModCtrl},
    {Intro::Csi, 'c', 0, TermKey::Right, kModShift}, {Intro::Ss3, 'c', 0, TermKey::Right, kModCtrl},
    {Intro::Csi, 'd', 0, TermKey::Left, kModShift}, {Intro::Ss3, 'd', 0, TermKey::Left, kModCtrl},
};

// rxvt ends an editing or function key with ^, $ or @ for Ctrl, Shift and
// both, where others send ~ and a modifier parameter.
struct TildeSuffix {
  char final;
  std::uint8_t implied;
};
constexpr TildeSuffix kTildeSuffixes[] = {{'~', 0}, {'^', kModCtrl}, {'$', kModShift}, {'@', kModCtrl | kModShift}};

// The keypad in application mode (SS3 and a letter) types these characters.
struct KeypadCharacter {
  char final;
  char character;
};
constexpr KeypadCharacter kKeypadCharacters[] = {
    {'M', '\r'}, {'X', '='}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'},
    {'p', '0'},  {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'}, {'v', '6'}, {'w', '7'},
    {'x', '8'},  {'y', '9'},
};

std::uint8_t ShiftBitsOf(std::uint8_t mods) {
  std::uint8_t bits = 0;
  if (mods & kModShift) bits |= kShiftLeft;
  if (mods & (kModAlt | kModMeta)) bits |= kShiftAlt;
  if (mods & kModCtrl) bits |= kShiftCtrl;
  return bits;
}

DecodedInput MakeKey(std::size_t length, KeyPair key, std::uint8_t shift = 0) {
  DecodedInput out;
  out.kind = InputKind::Key;
  out.length = length;
  out.key = key;
  out.shift = shift;
  return out;
}

DecodedInput MakeNothing(std::size_t length) {
  DecodedInput out;
  out.kind = InputKind::Nothing;
  out.length = length;
  return out;
}

DecodedInput NeedMore() { return DecodedInput{}; }

// The key pair of a terminal key pressed with `mods`.
DecodedInput ResolveKey(std::size_t length, TermKey key, std::uint8_t mods) {
  const KeyCodes& codes = kKeyCodes[static_cast<std::size_t>(key)];
  std::uint8_t code = 0;
  if ((mods & (kModAlt | kModMeta)) && codes.alt) code = codes.alt;
  else if ((mods & kModCtrl) && codes.ctrl) code = codes.ctrl;
  else if ((mods & kModShift) && codes.shift) code = codes.shift;
  else code = codes.plain;
  if (code == 0) return MakeNothing(length);
  return MakeKey(length, KeyPair{code, true}, ShiftBitsOf(mods));
}

// A control sequence split into its parts: ESC [ or ESC O, an optional
// private marker ('<' for SGR mouse reports, '[' for the Linux console's
// function keys), numeric parameters, and the final byte.
struct ParsedSequence {
  enum Status : std::uint8_t { Done, Unfinished, Broken } status = Unfinished;
  std::size_t length = 0;  // through the final byte (Done) or the good bytes (Broken)
  Intro intro = Intro::Csi;
  char marker = 0;
  std::array<int, 4> params{};
  int count = 0;  // parameters given
  char final = 0;
};

ParsedSequence ParseSequence(std::string_view s) {
  ParsedSequence p;
  p.intro = s[1] == 'O' ? Intro::Ss3 : Intro::Csi;
  std::size_t i = 2;
  if (i < s.size() && p.intro == Intro::Csi && (s[i] == '<' || s[i] == '[' || s[i] == '?' || s[i] == '>')) {
    p.marker = s[i++];
    if (p.marker == '[') {
      if (i >= s.size()) return p;
      if (s[i] < 0x40 || s[i] > 0x7E) {
        p.status = ParsedSequence::Broken;
        p.length = i;
        return p;
      }
      p.intro = Intro::LinuxFn;
      p.final = s[i];
      p.status = ParsedSequence::Done;
      p.length = i + 1;
      return p;
    }
  }
  bool in_number = false;
  for (; i < s.size() && i < kLongestSequence; ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      if (!in_number) {
        ++p.count;
        in_number = true;
      }
      if (p.count <= static_cast<int>(p.params.size())) {
        int& value = p.params[static_cast<std::size_t>(p.count - 1)];
        if (value < 100000) value = value * 10 + (c - '0');
      }
    } else if (c == ';' || c == ':') {
      if (!in_number) ++p.count;  // an empty parameter
      in_number = false;
    } else if ((c >= 0x40 && c <= 0x7E) || c == '$') {
      p.final = c;
      p.status = ParsedSequence::Done;
      p.length = i + 1;
      return p;
    } else if (c >= 0x20 && c <= 0x2F) {
      // intermediate bytes: no key uses them; keep reading to the final byte
    } else {
      p.status = ParsedSequence::Broken;
      p.length = i;
      return p;
    }
  }
  if (i >= kLongestSequence) {
    p.status = ParsedSequence::Broken;
    p.length = i;
  }
  return p;
}

int Param(const ParsedSequence& p, int index, int fallback) {
  if (index >= p.count || index >= static_cast<int>(p.params.size())) return fallback;
  const int value = p.params[static_cast<std::size_t>(index)];
  return value == 0 ? fallback : value;
}

DecodedInput MouseInput(std::size_t length, int code, int column, int row, bool pressed) {
  DecodedInput out;
  out.kind = InputKind::Mouse;
  out.length = length;
  out.mouse.column = column;
  out.mouse.row = row;
  out.mouse.button = code & 3;
  out.mouse.motion = (code & 32) != 0;
  out.mouse.wheel = (code & 64) != 0;
  out.mouse.pressed = pressed;
  std::uint8_t mods = 0;
  if (code & 4) mods |= kModShift;
  if (code & 8) mods |= kModAlt;
  if (code & 16) mods |= kModCtrl;
  out.shift = ShiftBitsOf(mods);
  return out;
}

// The key of a finished CSI or SS3 sequence.
DecodedInput InterpretSequence(const ParsedSequence& p, std::string_view s, bool complete,
                               std::uint8_t extra_mods) {
  if (p.marker == '<') {  // SGR mouse: CSI < button ; column ; row M (press) or m (release)
    if ((p.final != 'M' && p.final != 'm') || p.count != 3) return MakeNothing(p.length);
    return MouseInput(p.length, p.params[0], p.params[1], p.params[2], p.final == 'M');
  }
  if (p.marker == 0 && p.intro == Intro::Csi && p.final == 'M' && p.count == 0) {
    // Legacy mouse report: three bytes follow, each the value plus 32.
    if (s.size() < p.length + 3) return complete ? MakeNothing(s.size()) : NeedMore();
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[p.length + k]) - 32; };
    const int code = byte(0);
    const bool released = (code & 3) == 3 && (code & 64) == 0;
    return MouseInput(p.length + 3, code, byte(1), byte(2), !released);
  }
  if (p.marker != 0 && p.intro != Intro::LinuxFn) return MakeNothing(p.length);
  if (p.intro == Intro::Csi && p.final == '~' && p.count == 1 && p.params[0] == kPasteStartNumber) {
    DecodedInput start;
    start.kind = extra_mods == 0 ? InputKind::PasteStart : InputKind::Nothing;
    start.length = p.length;
    return start;
  }

  std::uint8_t suffix_mods = 0;
  char final = p.final;
  for (const TildeSuffix& suffix : kTildeSuffixes) {
    if (final == suffix.final) {
      final = '~';
      suffix_mods = suffix.implied;
    }
  }
  // The modifier parameter: the second one (CSI 1;5A, CSI 5;5~), or the
  // only one on a letter-final sequence (CSI 5A, SS3 5P of older terminals).
  int modifier_param = Param(p, 1, 1);
  if (final != '~' && p.count == 1) modifier_param = Param(p, 0, 1);
  const auto mods = static_cast<std::uint8_t>(((modifier_param - 1) & 0x0F) | extra_mods);

  for (const Sequence& seq : kSequences) {
    if (seq.intro != p.intro || seq.final != final) continue;
    if (final == '~' && seq.number != Param(p, 0, 0)) continue;
    return ResolveKey(p.length, seq.key, static_cast<std::uint8_t>(mods | seq.implied | suffix_mods));
  }
  if (p.intro == Intro::Ss3) {
    for (const KeypadCharacter& pad : kKeypadCharacters)
      if (pad.final == final) return MakeKey(p.length, KeyPair{static_cast<std::uint8_t>(pad.character), false});
  }
  return MakeNothing(p.length);
}

// A character that is not Esc: control characters as the keyboard gives
// them, text as UTF-8 mapped to code page 437.
DecodedInput DecodeCharacter(std::string_view s, bool complete) {
  const auto c = static_cast<unsigned char>(s[0]);
  if (c == 0x00) return MakeKey(1, KeyPair{scan::kCtrlAt, true}, kShiftCtrl);
  // Terminals send Backspace as DEL (7Fh) or as Ctrl+H; both are BkSp.
  if (c == 0x7F || c == 0x08) return MakeKey(1, KeyPair{0x08, false});
  if (c < 0x20) {
    const bool ctrl = c != '\t' && c != '\r';
    return MakeKey(1, KeyPair{c, false}, ctrl ? kShiftCtrl : 0);
  }
  if (c < 0x80) return MakeKey(1, KeyPair{c, false});
  std::size_t position = 0;
  char32_t code_point = 0;
  switch (DecodeUtf8(s, position, code_point)) {
    case Utf8Status::Incomplete:
      return complete ? MakeNothing(s.size()) : NeedMore();
    case Utf8Status::Invalid:
      return MakeNothing(position);
    case Utf8Status::Ok:
      break;
  }
  std::uint8_t byte = 0;
  if (!TypedUnicodeToCp437(code_point, byte)) {
    DecodedInput refused = MakeNothing(position);
    refused.refused = code_point;
    return refused;
  }
  return MakeKey(position, KeyPair{byte, false});
}

// ESC [ ... or ESC O ...: the sequence's key, NeedMore, or (when the bytes
// do not make a sequence) a result of kind Nothing and length 0.
DecodedInput DecodeSequence(std::string_view s, bool complete, std::uint8_t extra_mods) {
  const ParsedSequence p = ParseSequence(s);
  switch (p.status) {
    case ParsedSequence::Done:
      return InterpretSequence(p, s, complete, extra_mods);
    case ParsedSequence::Broken:
      return MakeNothing(p.length);
    case ParsedSequence::Unfinished:
      break;
  }
  return complete ? MakeNothing(0) : NeedMore();
}

}  // namespace

DecodedInput DecodeInput(std::string_view s, bool complete) {
  if (s.empty()) return NeedMore();
  if (s[0] != kEsc) return DecodeCharacter(s, complete);
  const DecodedInput lone_esc = MakeKey(1, KeyPair{0x1B, false});
  if (s.size() == 1) return complete ? lone_esc : NeedMore();

  const char next = s[1];
  if (next == '[' || next == 'O') {
    DecodedInput seq = DecodeSequence(s, complete, 0);
    if (seq.kind != InputKind::Nothing || seq.length > 0) return seq;
    // An unfinished sequence when no more is coming: ESC O alone is Alt+O,
    // anything else gives its Esc and lets the rest be read as typed.
    if (next == 'O' && s.size() == 2) return MakeKey(2, KeyPair{scan::LetterScan('O'), true}, kShiftAlt);
    return lone_esc;
  }
  if (next == kEsc) {
    // ESC and a sequence: the sequence's key with Alt (rxvt, and xterm's
    // meta-sends-escape).
    if (s.size() == 2) return complete ? lone_esc : NeedMore();
    if (s[2] != '[' && s[2] != 'O') return lone_esc;
    DecodedInput seq = DecodeSequence(s.substr(1), complete, kModAlt);
    if (seq.kind == InputKind::NeedMore) return seq;
    if (seq.kind == InputKind::Nothing && seq.length == 0) return lone_esc;
    seq.length += 1;
    return seq;
  }
  // The Linux console sends Shift+Tab as Esc and Tab.
  if (next == '\t') return MakeKey(2, KeyPair{scan::kShiftTab, true}, kShiftLeft);
  // Alt+Backspace (Esc and DEL or Ctrl+H) and Alt+. come as an Esc prefix too.
  if (next == 0x7F || next == 0x08) return MakeKey(2, KeyPair{scan::kAltBackspace, true}, kShiftAlt);
  if (next == '.') return MakeKey(2, KeyPair{scan::kAltPeriod, true}, kShiftAlt);
  // Alt with a letter, digit, minus or equals comes as an Esc prefix.
  const std::uint8_t alt_scan = scan::LetterScan(next) ? scan::LetterScan(next) : scan::AltDigitScan(next);
  if (alt_scan != 0) return MakeKey(2, KeyPair{alt_scan, true}, kShiftAlt);
  return lone_esc;
}

KeyPair WithHeldModifiers(KeyPair key, std::uint8_t shift) {
  if (!key.extended) return key;
  std::uint8_t mods = 0;
  if (shift & (kShiftLeft | kShiftRight)) mods |= kModShift;
  if (shift & kShiftCtrl) mods |= kModCtrl;
  if (shift & kShiftAlt) mods |= kModAlt;
  if (mods == 0) return key;
  for (const KeyCodes& codes : kKeyCodes) {
    if (codes.plain != key.code) continue;
    const DecodedInput resolved = ResolveKey(0, codes.key, mods);
    return resolved.kind == InputKind::Key ? resolved.key : key;
  }
  return key;
}

}  // namespace platform
