#include "platform/kernel/global_memory.h"

#include <malloc.h>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

namespace win16 {
namespace {

struct Block {
  std::vector<uint8_t> bytes;
  size_t locks = 0;
};

// Never destroyed, since static objects may free their blocks at exit.
std::unordered_map<uint16_t, Block>& Blocks() {
  static auto& blocks = *new std::unordered_map<uint16_t, Block>;
  return blocks;
}

// Handles go round, so that a freed one stays dead for as long as possible.
uint16_t lastHandle = 0;

Block* FindBlock(HGLOBAL handle) {
  const auto entry = Blocks().find(handle.value);
  return entry == Blocks().end() ? nullptr : &entry->second;
}

}  // namespace

HGLOBAL GlobalAlloc(unsigned /*flags*/, size_t size) {
  if (Blocks().size() == std::numeric_limits<uint16_t>::max()) return {};
  do {
    ++lastHandle;
  } while (lastHandle == 0 || Blocks().contains(lastHandle));
  Blocks().emplace(lastHandle, Block{std::vector<uint8_t>(size)});
  return {lastHandle};
}

std::span<uint8_t> GlobalLock(HGLOBAL handle) {
  Block* block = FindBlock(handle);
  if (!block) return {};
  ++block->locks;
  return block->bytes;
}

bool GlobalUnlock(HGLOBAL handle) {
  Block* block = FindBlock(handle);
  return block && block->locks > 0 && --block->locks > 0;
}

void GlobalFree(HGLOBAL handle) { Blocks().erase(handle.value); }

HGLOBAL GlobalCopy(std::span<const uint8_t> bytes) {
  const HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (Block* block = FindBlock(handle)) std::ranges::copy(bytes, block->bytes.begin());
  return handle;
}

void ReturnFreeMemory() { malloc_trim(0); }

}  // namespace win16
