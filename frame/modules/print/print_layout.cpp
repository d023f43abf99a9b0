/*
 * Turns a PrintLayout into the bytes kept with the worksheet and back. Encoding writes the fields
 * in a fixed order without checking them, so it needs a layout that IsValidLayout accepts.
 * Decoding checks the version, the choices, the text lengths and the ranges, and gives a layout
 * only when all of them hold. A change to the order of the fields must be made in both directions.
 */
#include "frame/modules/print/print_layout.h"

namespace print {
namespace {

constexpr std::uint8_t kLayoutVersion = 1;
// The version and eleven more bytes, 0 to 11; the header's length byte follows at 12.
constexpr std::size_t kFixedPart = 12;

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
  out.push_back(static_cast<std::uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// Reads a length byte and that many bytes at `at`; false when the length is
// over `max` or the bytes run out.
bool TakeText(std::span<const std::uint8_t> bytes, std::size_t& at, std::size_t max, std::string& text) {
  if (at >= bytes.size()) return false;
  const std::size_t length = bytes[at++];
  // `at` is no more than the size here, so the subtraction cannot wrap. With 3 bytes left, a
  // length of 5 is refused.
  if (length > max || bytes.size() - at < length) return false;
  text.assign(reinterpret_cast<const char*>(bytes.data() + at), length);
  at += length;
  return true;
}

}  // namespace

bool IsValidLayout(const PrintLayout& layout) {
  // The right margin's lower limit depends on the left margin, which keeps LineWidth at 1 or more:
  // a left margin of 4 allows 5 to 240.
  return InRange(layout.left_margin, 0, kMarginMax) &&
         InRange(layout.right_margin, layout.left_margin + 1, kRightMarginMax) &&
         InRange(layout.top_margin, 0, kVerticalMarginMax) && InRange(layout.bottom_margin, 0, kVerticalMarginMax) &&
         InRange(layout.page_length, kPageLengthMin, kPageLengthMax) &&
         InRange(layout.first_page, 1, kFirstPageMax) && InRange(layout.device, 1, 2) &&
         layout.header.size() <= kHeaderMax && layout.footer.size() <= kHeaderMax &&
         layout.file_name.size() <= kPrintFileNameMax;
}

std::vector<std::uint8_t> EncodePrintLayout(const PrintLayout& layout) {
  std::vector<std::uint8_t> out;
  out.reserve(kFixedPart + 3 + layout.header.size() + layout.footer.size() + layout.file_name.size());
  out.push_back(kLayoutVersion);
  for (const int value : {layout.left_margin, layout.right_margin, layout.top_margin, layout.bottom_margin,
                          layout.page_length})
    out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(layout.mode));
  out.push_back(static_cast<std::uint8_t>(layout.output));
  // Low byte first: page 300 is written as 44 and 1, and is read back as 44 | (1 << 8) = 300.
  out.push_back(static_cast<std::uint8_t>(layout.first_page & 0xFF));
  out.push_back(static_cast<std::uint8_t>(layout.first_page >> 8));
  out.push_back(static_cast<std::uint8_t>(layout.device));
  out.push_back(layout.form_feed ? 1 : 0);
  PutText(out, layout.header);
  PutText(out, layout.footer);
  PutText(out, layout.file_name);
  return out;
}

std::optional<PrintLayout> DecodePrintLayout(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kFixedPart || bytes[0] != kLayoutVersion) return std::nullopt;
  PrintLayout layout;
  layout.left_margin = bytes[1];
  layout.right_margin = bytes[2];
  layout.top_margin = bytes[3];
  layout.bottom_margin = bytes[4];
  layout.page_length = bytes[5];
  // Checked before the casts below, so that no value outside the two enums gets into the layout.
  if (bytes[6] > 1 || bytes[7] > static_cast<std::uint8_t>(PrintOutput::kFormulas) || bytes[11] > 1)
    return std::nullopt;
  layout.mode = static_cast<PrintMode>(bytes[6]);
  layout.output = static_cast<PrintOutput>(bytes[7]);
  layout.first_page = bytes[8] | (bytes[9] << 8);
  layout.device = bytes[10];
  layout.form_feed = bytes[11] == 1;
  std::size_t at = kFixedPart;
  // The three texts must end exactly at the last byte; a single byte after them refuses the whole
  // layout.
  if (!TakeText(bytes, at, kHeaderMax, layout.header) || !TakeText(bytes, at, kHeaderMax, layout.footer) ||
      !TakeText(bytes, at, kPrintFileNameMax, layout.file_name) || at != bytes.size())
    return std::nullopt;
  if (!IsValidLayout(layout)) return std::nullopt;
  return layout;
}

bool CheckPrintLayoutBytes(std::span<const std::uint8_t> bytes) { return DecodePrintLayout(bytes).has_value(); }

}  // namespace print
