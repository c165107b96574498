/*
 * Keeps a single count of the steps left, shared by all callers until it is renewed.
 */
#include "server/xie/engine/runtime/work_budget.h"

#include "server/xie/engine/flo_error.h"

namespace quorix::xie {
namespace {

constexpr uint64_t kStepsForOneRequest = uint64_t{1} << 34;

uint64_t stepsLeft = kStepsForOneRequest;

}  // namespace

void RenewWorkBudget() { stepsLeft = kStepsForOneRequest; }

void SpendWork(uint64_t steps) {
  // Compared first, because the unsigned subtraction would wrap.
  if (steps > stepsLeft) throw ElementError(FloErrorCode::Alloc);
  stepsLeft -= steps;
}

bool HasSpentHalfWorkBudget() { return stepsLeft <= kStepsForOneRequest / 2; }

}  // namespace quorix::xie
