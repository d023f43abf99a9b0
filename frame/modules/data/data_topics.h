// The help topics of the data commands, shared by the menu items that carry
// them and the dialogs that set them.
#pragma once

#include <cstdint>

namespace data {

inline constexpr std::uint16_t kSortTopic = 180;
inline constexpr std::uint16_t kQueryTopic = 181;
inline constexpr std::uint16_t kFindTopic = 182;
inline constexpr std::uint16_t kExtractTopic = 183;
inline constexpr std::uint16_t kDeleteTopic = 184;
inline constexpr std::uint16_t kFillTopic = 185;
inline constexpr std::uint16_t kDistributionTopic = 186;

}  // namespace data
