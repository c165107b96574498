// Blocks of memory named by a handle, as the clipboard and DDE pass them around. A block starts zeroed and never moves.

#ifndef QUORIX_PLATFORM_KERNEL_GLOBAL_MEMORY_H
#define QUORIX_PLATFORM_KERNEL_GLOBAL_MEMORY_H

#include <cstdint>
#include <span>

#include "platform/handles.h"

namespace win16 {

constexpr unsigned GMEM_MOVEABLE = 0x0002;
constexpr unsigned GMEM_DDESHARE = 0x2000;

// No handle when all are in use.
HGLOBAL GlobalAlloc(unsigned flags, size_t size);
// The block's bytes, valid until it is freed. Empty for a dead handle.
std::span<uint8_t> GlobalLock(HGLOBAL handle);
// Whether the block is still locked.
bool GlobalUnlock(HGLOBAL handle);
void GlobalFree(HGLOBAL handle);

// A new block that holds a copy of `bytes`.
HGLOBAL GlobalCopy(std::span<const uint8_t> bytes);

// Gives the free memory of the heap back to the system, after work that held much of it for a while.
void ReturnFreeMemory();

}  // namespace win16

#endif  // QUORIX_PLATFORM_KERNEL_GLOBAL_MEMORY_H
