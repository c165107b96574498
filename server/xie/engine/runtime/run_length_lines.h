// Lines of the class RunLength, which carry a two-level image through a folded bitonal chain. A line is the ascending
// positions at which its value changes, the last being the width; run 0 starts at column 0 and may be empty.

#ifndef QUORIX_SERVER_XIE_ENGINE_RUNTIME_RUN_LENGTH_LINES_H
#define QUORIX_SERVER_XIE_ENGINE_RUNTIME_RUN_LENGTH_LINES_H

#include <array>
#include <span>
#include <vector>

#include "server/xie/engine/runtime/bands.h"

namespace quorix::xie {

struct RunLengthLine {
  std::span<const uint32_t> changes;
  std::array<uint8_t, 2> values;  // Of the even runs and of the odd runs.
};

// Line y of a band that has(y); good until it is released.
RunLengthLine ReadRunLengthLine(const InputBand& band, size_t y);

// Gathers lines into strips, and finishes the band with the last line of its format.
class RunLengthWriter {
 public:
  RunLengthWriter(OutputBand& band, std::array<uint8_t, 2> values) : band_(band), values_(values) {}

  size_t currentLine() const { return band_.currentLine() + ends_.size(); }

  // The closing width is added when `changes` lacks it.
  void append(std::span<const uint32_t> changes);

 private:
  void flush();

  OutputBand& band_;
  const std::array<uint8_t, 2> values_;
  std::vector<uint32_t> ends_, changes_;
};

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_RUNTIME_RUN_LENGTH_LINES_H
