// The numbered errors of the data commands (texts in TBLITE.ERR) and the
// hooks through which the commands reach the rest of the program while they
// run.
#pragma once

#include <functional>

namespace data {

inline constexpr int kErrorNoSortBlock = 110;
inline constexpr int kErrorNoSortKey = 111;
inline constexpr int kErrorKeyOutsideBlock = 112;
inline constexpr int kErrorNoInputBlock = 113;
inline constexpr int kErrorNoCriteriaBlock = 114;
inline constexpr int kErrorUnknownField = 115;
inline constexpr int kErrorNoOutputBlock = 116;
inline constexpr int kErrorOutputTooSmall = 117;
inline constexpr int kErrorOutputOverlaps = 118;
inline constexpr int kErrorFillNotNumber = 155;
inline constexpr int kErrorFillTooLarge = 156;
inline constexpr int kErrorBinNotNumber = 157;
inline constexpr int kErrorNoRoomForCounts = 158;
inline constexpr int kErrorCountsOverlap = 159;

// What a data command did.
enum class DataResult {
  kDone,     // the block was written (or, for Find, the records shown)
  kStopped,  // Esc (or a request to end) came first: nothing was written
  kRefused,  // an error box said why: nothing was written
};

struct RunHooks {
  // Asked now and then while the command reads and orders; true stops it.
  std::function<bool()> stop;
  // Shows the error box for an error number.
  std::function<void(int error)> report;
  // Shows (true) or takes away (false) the blinking "WAIT".
  std::function<void(bool shown)> wait;

  void Report(int error) const {
    if (report) report(error);
  }
  bool Stopped() const { return stop && stop(); }
};

}  // namespace data
