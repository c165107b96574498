// A photoflo runs inside one request while every other client waits, and a few bytes can ask for years of work. So the
// work is counted, in steps of roughly a nanosecond, and a request that runs through its budget ends with FloAlloc.
// Output bands count the lines and strips that they make; an element counts only what it does beyond that.

#ifndef QUORIX_SERVER_XIE_ENGINE_RUNTIME_WORK_BUDGET_H
#define QUORIX_SERVER_XIE_ENGINE_RUNTIME_WORK_BUDGET_H

#include <cstdint>

namespace quorix::xie {

// For an ordinary pixel, and for finding or completing a line.
constexpr uint64_t kPixelSteps = 4, kLineSteps = 64;

// Each request of the extension has the whole budget, so an image that is streamed can be of any size.
void RenewWorkBudget();

// Called before the work is done. Throws FloAlloc.
void SpendWork(uint64_t steps);

// For work that may as well wait for the next request: it stops here, and leaves the rest for the work that may not.
bool HasSpentHalfWorkBudget();

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_RUNTIME_WORK_BUDGET_H
