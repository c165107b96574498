#include "server/xie/engine/runtime/strips.h"

#include <algorithm>
#include <map>

#include "server/os/memory.h"
#include "server/xie/engine/formats.h"
#include "server/xie/engine/memory.h"

namespace quorix::xie {
namespace {

// The host promises memory that it does not have, so an endless image would end the process rather than the photoflo.
constexpr size_t kMaxStripBytes = size_t{1} << 30;
// When the strips of a run that took more than this have all gone, their memory goes back to the system.
constexpr size_t kLargeRunBytes = size_t{16} << 20;

// Freed strip memory, kept for the strips that follow. Fresh memory costs the host a page fault for every page
// touched, which for a flo that streams megabytes through costs more than the copying itself, and the allocator
// gives such memory back to the system as soon as the strips go.
constexpr size_t kCachedBytes = size_t{16} << 20;

struct StripCache {
  std::multimap<size_t, std::vector<uint8_t>> buffers;  // By capacity.
  size_t bytes = 0;

  // A buffer with room for `size` bytes that wastes no more than a quarter of its room, or an empty one.
  std::vector<uint8_t> take(size_t size) {
    const auto found = buffers.lower_bound(size);
    if (found == buffers.end() || found->first - size > found->first / 4) return {};
    bytes -= found->first;
    return std::move(buffers.extract(found).mapped());
  }

  void keep(std::vector<uint8_t> buffer) {
    const size_t capacity = buffer.capacity();
    if (capacity == 0 || capacity > kCachedBytes - bytes) return;
    try {
      buffers.emplace(capacity, std::move(buffer));
      bytes += capacity;
    } catch (const std::bad_alloc&) {
      // Without room to keep it, the buffer simply goes back to the allocator.
    }
  }
};

// Strips of objects with static storage may go at exit after this file's own objects, so the cache is never destroyed.
StripCache& cache = *new StripCache;
// Set when nobody uses the extension any more: the memory goes back once the last strip has.
bool returnWhenUnused = false;

void ReturnStripMemory() {
  returnWhenUnused = false;
  xieCounters.mostStripBytes = 0;
  FreeStripCache();
  ReturnFreeMemory();
}

}  // namespace

StripBuffer::StripBuffer(size_t size) : StripBuffer(size, {}) {}

StripBuffer::StripBuffer(Bytes bytes) : StripBuffer(bytes.size(), bytes) {}

StripBuffer::StripBuffer(size_t size, Bytes content) {
  if (size > kMaxStripBytes - xieCounters.stripBytes) throw std::bad_alloc();
  bytes_ = cache.take(size);
  if (content.empty()) {
    bytes_.assign(size, 0);
  } else {
    bytes_.assign(content.begin(), content.end());
  }
  ++xieCounters.strips;
  xieCounters.stripBytes += size;
  xieCounters.mostStripBytes = std::max(xieCounters.mostStripBytes, xieCounters.stripBytes);
}

StripBuffer::~StripBuffer() {
  --xieCounters.strips;
  xieCounters.stripBytes -= bytes_.size();
  cache.keep(std::move(bytes_));
  if (xieCounters.strips == 0 && (returnWhenUnused || xieCounters.mostStripBytes >= kLargeRunBytes)) {
    ReturnStripMemory();
  }
}

void StripRec::dropLines(size_t count, size_t pitchBytes) {
  data = data.subspan(count * pitchBytes);
  firstLine += count;
  lineCount -= count;
}

StripRec MakeStrip(size_t size) {
  auto buffer = std::make_shared<StripBuffer>(size);
  const auto data = buffer->bytes();
  return {std::move(buffer), data};
}

StripRec CopyToStrip(Bytes bytes) {
  auto buffer = std::make_shared<StripBuffer>(bytes);
  const auto data = buffer->bytes();
  return {.buffer = std::move(buffer), .data = data, .lineCount = bytes.size()};
}

void CheckContiguousSize(uint64_t size) { CheckBlockSize(RoundUp(size, kStandardStripSize)); }

void FreeStripCache() { cache = {}; }

void ReturnStripMemoryOnceUnused() {
  returnWhenUnused = true;
  if (xieCounters.strips == 0) ReturnStripMemory();
}

}  // namespace quorix::xie
