// The server allocator. It refuses blocks of 64 KB, and serves wherever a client meets that limit as an error;
// what the server holds for itself lives in plain containers.

#ifndef QUORIX_SERVER_OS_MEMORY_H
#define QUORIX_SERVER_OS_MEMORY_H

#include <cstdint>
#include <vector>

#include "platform/kernel/global_memory.h"

namespace quorix {

inline constexpr uint64_t kLargestBlock = 65532;

// False, with the block unchanged, when the new size passes the limit. New items are zero.
template <class T>
[[nodiscard]] bool Xrealloc(std::vector<T>& block, uint64_t count) {
  if (count > kLargestBlock / sizeof(T)) return false;
  block.resize(count);
  return true;
}

// After work that held much memory for a while, so that the process does not keep it.
inline void ReturnFreeMemory() { win16::ReturnFreeMemory(); }

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_MEMORY_H
