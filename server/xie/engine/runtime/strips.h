// Strips: blocks of consecutive lines of one band. A copy of a strip shares its bytes, which nobody changes once the
// strip has been sent, so consumers, resources and other photoflos can all hold the same data.

#ifndef QUORIX_SERVER_XIE_ENGINE_RUNTIME_STRIPS_H
#define QUORIX_SERVER_XIE_ENGINE_RUNTIME_STRIPS_H

#include <array>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "include/basics.h"

namespace quorix::xie {

constexpr size_t kStandardStripSize = 8192;

// Zeroed bytes. Freed buffers are recycled through a bounded cache.
class StripBuffer {
 public:
  explicit StripBuffer(size_t size);
  // A copy of these bytes, which need not be zeroed first.
  explicit StripBuffer(Bytes bytes);
  ~StripBuffer();
  StripBuffer(const StripBuffer&) = delete;
  StripBuffer& operator=(const StripBuffer&) = delete;

  std::span<uint8_t> bytes() { return bytes_; }

 private:
  StripBuffer(size_t size, Bytes content);

  std::vector<uint8_t> bytes_;
};

// In a band of pixels or runs a line is an image row; in any other band it is one byte.
struct StripRec {
  std::shared_ptr<StripBuffer> buffer;
  std::span<uint8_t> data;
  size_t firstLine = 0;
  size_t lineCount = 0;
  // Inside a folded bitonal chain: the pixel values that a 0 bit or an even run, and a 1 bit or an odd run, stand for.
  std::array<uint8_t, 2> values{0, 1};

  size_t endLine() const { return firstLine + lineCount; }
  void dropLines(size_t count, size_t pitchBytes);
};

using StripList = std::deque<StripRec>;

// A strip with room for `size` bytes and no lines yet.
StripRec MakeStrip(size_t size);

// A strip whose lines are a copy of these bytes.
StripRec CopyToStrip(Bytes bytes);

// Data that must lie in one piece take whole standard strips, and together these must fit one block.
void CheckContiguousSize(uint64_t size);

void FreeStripCache();
// For when the last client of the extension has gone: the memory kept for strips goes back to the system as soon as
// no strip is left.
void ReturnStripMemoryOnceUnused();

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_RUNTIME_STRIPS_H
