// Memory that runs out when a test says so. It replaces the allocator of the test program, so exactly one source file
// of each program includes it.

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

void* operator new(size_t size) {
  if (allocations::made++ >= allocations::firstRefused) {
    allocations::anyRefused = true;
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// Out of line, so that the compiler does not take the pairing of new with free for a mistake.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept { std::free(memory); }

#endif  // QUORIX_TESTS_FAILING_ALLOCATIONS_H
