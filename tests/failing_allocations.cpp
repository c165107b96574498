// The allocator of a test program whose tests let memory run out: as the usual one until a FailingAllocations says
// otherwise.

#include "tests/failing_allocations.h"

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
