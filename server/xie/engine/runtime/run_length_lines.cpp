/*
 * Packs run-length lines into strips and finds them again. The writer gathers lines until a strip
 * is full or the band complete, and the reader locates a line through the table of ends at the
 * front of its strip.
 */
#include "server/xie/engine/runtime/run_length_lines.h"

#include <algorithm>

// A strip holds, as 32-bit words, where each line's changes end, and then the changes of all its lines.

namespace quorix::xie {

RunLengthLine ReadRunLengthLine(const InputBand& band, size_t y) {
  const StripRec& strip = band.stripAt(y);
  const std::span<const uint32_t> words = Pixels<uint32_t>(strip.data);
  const size_t index = y - strip.firstLine;
  const size_t start = index == 0 ? 0 : words[index - 1];
  return {words.subspan(strip.lineCount + start, words[index] - start), strip.values};
}

void RunLengthWriter::append(std::span<const uint32_t> changes) {
  const FormatRec& format = band_.format();
  changes_.insert(changes_.end(), changes.begin(), changes.end());
  // With width 8, {3} becomes {3, 8}, and an empty line becomes {8}.
  if (changes.empty() || changes.back() < format.width) changes_.push_back(format.width);
  ends_.push_back(changes_.size());
  const size_t size = (ends_.size() + changes_.size()) * sizeof(uint32_t);
  if (size >= kStandardStripSize || currentLine() >= format.height) flush();
}

void RunLengthWriter::flush() {
  StripRec strip = MakeStrip((ends_.size() + changes_.size()) * sizeof(uint32_t));
  std::ranges::copy(changes_, std::ranges::copy(ends_, Pixels<uint32_t>(strip.data).begin()).out);
  strip.lineCount = ends_.size();
  strip.values = values_;
  ends_.clear();
  changes_.clear();
  band_.bypassStrip(std::move(strip));
}

}  // namespace quorix::xie
