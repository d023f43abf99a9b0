// The expanded-memory functions: one driver call each, results as the
// record pool and the swap engine expect them. Without an installed driver
// every function reports its error result.
#pragma once

#include <cstdint>

namespace model {

// True when an expanded-memory driver is present (the "EMMXXXX0" device).
bool EmsDriverPresent();

bool EmsStatus();                        // true when ok
int EmsFreePages();                      // unallocated pages, -1 on error
int EmsTotalPages();                     // total pages, -1 on error
std::uint8_t* EmsFrame();                // page frame, nullptr on error
int EmsAllocate(int pages);              // handle, -1 on error
bool EmsMap(int handle, int logicalPage, int physicalPage);
bool EmsFree(int handle);
int EmsVersion();                        // version byte, 0 on error
bool EmsSaveMap(int handle);
bool EmsRestoreMap(int handle);
int EmsHandleCount();                    // open handles, -1 on error
int EmsHandlePages(int handle);          // pages of the handle, -1 on error

}  // namespace model
