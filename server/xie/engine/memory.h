// The extension's counted allocator. A block of 64 KB or more is refused with std::bad_alloc, which a client meets as
// FloAlloc: it is what bounds lines, lookup tables and regions of interest. An element's own rows and tables are Blocks
// made without XieAlloc, of any size; only the total is limited.

#ifndef QUORIX_SERVER_XIE_ENGINE_MEMORY_H
#define QUORIX_SERVER_XIE_ENGINE_MEMORY_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "server/os/memory.h"

namespace quorix::xie {

// What is outstanding; the end of a server generation reports anything but zero.
struct XieCounters {
  size_t blocks = 0;
  size_t blockBytes = 0;
  size_t strips = 0;
  size_t stripBytes = 0;
  size_t mostStripBytes = 0;  // Since strips last ran out.
};

inline XieCounters xieCounters;

// One request can hold thousands of elements, each with megabytes of working rows.
constexpr size_t kMaxBlockBytes = size_t{1} << 28;

inline void CheckBlockSize(uint64_t count, size_t itemSize = 1) {
  if (count > kLargestBlock / itemSize) throw std::bad_alloc();
}

template <class T>
struct CountingAllocator {
  using value_type = T;

  CountingAllocator() = default;
  template <class Other>
  CountingAllocator(const CountingAllocator<Other>&) {}

  T* allocate(size_t count) {
    if (count > (kMaxBlockBytes - xieCounters.blockBytes) / sizeof(T)) throw std::bad_alloc();
    T* const block = std::allocator<T>().allocate(count);
    ++xieCounters.blocks;
    xieCounters.blockBytes += count * sizeof(T);
    return block;
  }

  void deallocate(T* block, size_t count) {
    --xieCounters.blocks;
    xieCounters.blockBytes -= count * sizeof(T);
    std::allocator<T>().deallocate(block, count);
  }

  bool operator==(const CountingAllocator&) const = default;
};

template <class T>
using Block = std::vector<T, CountingAllocator<T>>;

// `count` zeroed items.
template <class T>
Block<T> XieAlloc(uint64_t count) {
  CheckBlockSize(count, sizeof(T));
  return Block<T>(count);
}

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_MEMORY_H
