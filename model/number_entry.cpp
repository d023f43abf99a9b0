#include "model/number_entry.h"

#include <string>

#include "real/real_text.h"

namespace model {

int ParseNumberText(std::string_view text, real::Real& value, char decimal) {
  value = real::Real();
  std::string work(text);
  if (decimal != '.') {
    // With another separator configured, a "." is a foreign character.
    const std::size_t dot = work.find('.');
    if (dot != std::string::npos) {
      return static_cast<int>(dot) + 1;
    }
    const std::size_t separator = work.find(decimal);
    if (separator != std::string::npos) {
      work[separator] = '.';
    }
  }
  // A separator without a whole part gets a "0" before it; positions after
  // the inserted digit are reported as positions of the typed text.
  std::size_t inserted_at = std::string::npos;
  if (!work.empty() && work[0] == '.') {
    inserted_at = 0;
  } else if (work.size() >= 2 && (work[0] == '+' || work[0] == '-') && work[1] == '.') {
    inserted_at = 1;
  }
  if (inserted_at != std::string::npos) {
    work.insert(inserted_at, 1, '0');
  }
  const int position = real::ReadReal(work, value);
  if (position == 0) {
    return 0;
  }
  value = real::Real();
  if (inserted_at != std::string::npos && position > static_cast<int>(inserted_at) + 1) {
    return position - 1;
  }
  return position;
}

}  // namespace model
