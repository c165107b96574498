#include "server/xie/engine/runtime/strips.h"

#include <algorithm>

#include "server/os/memory.h"
#include "server/xie/engine/formats.h"
#include "server/xie/engine/memory.h"

namespace quorix::xie {
namespace {

// The host promises memory that it does not have, so an endless image would end the process rather than the photoflo.
constexpr size_t kMaxStripBytes = size_t{1} << 30;
// When the strips of a run that took more than this have all gone, their memory goes back to the system.
constexpr size_t kLargeRunBytes = size_t{16} << 20;

struct StripCache {
  std::array<std::vector<uint8_t>, 1024> buffers;
  size_t count = 0;
};

StripCache cache;

}  // namespace

StripBuffer::StripBuffer(size_t size) : StripBuffer(size, {}) {}

StripBuffer::StripBuffer(Bytes bytes) : StripBuffer(bytes.size(), bytes) {}

StripBuffer::StripBuffer(size_t size, Bytes content) {
  if (size > kMaxStripBytes - xieCounters.stripBytes) throw std::bad_alloc();
  if (size == kStandardStripSize && cache.count > 0) bytes_ = std::move(cache.buffers[--cache.count]);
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
  if (bytes_.size() == kStandardStripSize && cache.count < cache.buffers.size()) {
    cache.buffers[cache.count++] = std::move(bytes_);
  }
  if (xieCounters.strips > 0 || xieCounters.mostStripBytes < kLargeRunBytes) return;
  xieCounters.mostStripBytes = 0;
  FreeStripCache();
  ReturnFreeMemory();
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

}  // namespace quorix::xie
