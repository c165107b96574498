// Memory that runs out when a test says so. failing_allocations.cpp replaces the allocator of each test program that
// uses it.

#ifndef QUORIX_TESTS_FAILING_ALLOCATIONS_H
#define QUORIX_TESTS_FAILING_ALLOCATIONS_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace allocations {

inline size_t made = 0;  // Every allocation asked for since the program started, the refused ones too.
inline size_t firstRefused = SIZE_MAX;
inline bool anyRefused = false;

}  // namespace allocations

// While it lives, every allocation after the first `granted` is refused, as when memory has run out.
class FailingAllocations {
 public:
  explicit FailingAllocations(size_t granted) {
    allocations::firstRefused = allocations::made + granted;
    allocations::anyRefused = false;
  }
  ~FailingAllocations() { allocations::firstRefused = SIZE_MAX; }
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;

  bool refusedAny() const { return allocations::anyRefused; }
};

#endif  // QUORIX_TESTS_FAILING_ALLOCATIONS_H
