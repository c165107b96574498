/*
 * Moves strips of lines or bytes from an element's output to its readers. A writer fills a strip
 * through line() and advance(), or through write(), and send() then passes it to the held-back
 * list, to the export's held data or to the Channel. The Channel numbers each strip, queues it for
 * the readers that still want it and wakes them. Delivery also pauses the writer until
 * ElementRuntimeRec::run() clears the flag.
 */
#include "server/xie/engine/runtime/bands.h"

#include <algorithm>
#include <utility>

#include "server/xie/engine/runtime/client_data.h"
#include "server/xie/engine/runtime/element_runtime.h"
#include "server/xie/engine/runtime/work_budget.h"

namespace quorix::xie {
namespace {

// A strip is queued for each of its readers, and wakes them.
constexpr uint64_t kDeliverySteps = 4096;

// Coded data other than run lengths are addressed by byte, so there a line is one byte. Run-length
// rows have no fixed size, and with a pitch of 0 line() gives an empty span for them.
size_t LinePitch(const FormatRec& format) {
  if (format.isCanonic()) return format.pitchBytes();
  return format.dataClass == DataClass::RunLength ? 0 : 1;
}

}  // namespace

InputBand::InputBand(ElementRuntimeRec& reader, const FormatRec& format)
    : reader_(reader), format_(format), pitch_(LinePitch(format)) {}

const StripRec& InputBand::stripAt(size_t y) const {
  if (y < strips_.front().endLine()) return strips_.front();
  // Strips are queued in line order without overlap, so a binary search finds the first one that
  // ends past y.
  return *std::partition_point(strips_.begin(), strips_.end(), [y](const auto& strip) { return strip.endLine() <= y; });
}

Bytes InputBand::line(size_t y) const {
  if (!has(y)) return {};
  const StripRec& strip = stripAt(y);
  return strip.data.subspan((y - strip.firstLine) * pitch_, pitch_);
}

Bytes InputBand::peek() const {
  if (available() == 0) return {};
  const StripRec& strip = strips_.front();
  return strip.data.first(strip.lineCount).subspan(currentLine_ - strip.firstLine);
}

Bytes InputBand::peek(size_t count) {
  if (count > available()) return {};
  const Bytes first = peek();
  if (count <= first.size()) return first.first(count);
  // The bytes straddle strips, so they are joined in a buffer that the next such call overwrites.
  // With 4 bytes left in the first strip and then strips of 3 and 5, a count of 10 copies 4, 3 and
  // 3.
  joined_.assign(first.begin(), first.end());
  for (auto strip = strips_.begin() + 1; joined_.size() < count; ++strip) {
    const Bytes piece = strip->data.first(std::min(strip->lineCount, count - joined_.size()));
    joined_.insert(joined_.end(), piece.begin(), piece.end());
  }
  return joined_;
}

void InputBand::releaseBefore(size_t y) {
  currentLine_ = std::max(currentLine_, y);
  while (!strips_.empty() && strips_.front().endLine() <= currentLine_) strips_.pop_front();
}

StripRec InputBand::takeStrip() {
  StripRec strip = strips_.front();
  strip.dropLines(currentLine_ - strip.firstLine, pitch_);
  releaseBefore(strip.endLine());
  return strip;
}

void InputBand::disable() {
  releaseBefore(endLine_);
  // Being final also makes forwardStrip() pass this reader by and keeps end() from waking it.
  isFinal_ = true;
}

void Channel::forwardStrip(StripRec strip) {
  if (strip.lineCount == 0) return;
  strip.firstLine = endLine_;
  endLine_ = strip.endLine();
  for (InputBand* band : readers_) {
    if (band->isFinal_) continue;
    band->endLine_ = endLine_;
    if (endLine_ > band->currentLine_) band->strips_.push_back(strip);
    band->reader_.wake();
  }
}

void Channel::end() {
  for (InputBand* band : readers_) {
    if (!std::exchange(band->isFinal_, true)) band->reader_.wake();
  }
}

OutputBand::OutputBand(ElementRuntimeRec& writer, size_t number)
    : writer_(writer), number_(number), format_(writer.definition().outputFormats[number]) {}

Line OutputBand::line() {
  const size_t pitch = format_.pitchBytes();
  if (!filling_.buffer) filling_ = MakeStrip(std::max(pitch, kStandardStripSize));
  return filling_.data.subspan(filling_.lineCount * pitch, pitch);
}

void OutputBand::advance() {
  const size_t pitch = line().size();
  SpendWork(kLineSteps + kPixelSteps * std::max<uint64_t>(format_.width, pitch));
  ++filling_.lineCount;
  ++currentLine_;
  if (isComplete()) return finish();
  // A strip goes out as soon as the next line would not fit: with a pitch of 3000 and 8000 bytes,
  // after two lines, since a third would need 9000.
  if ((filling_.lineCount + 1) * pitch > filling_.data.size()) putBandData();
}

void OutputBand::write(Bytes bytes) {
  while (isOpen_ && !bytes.empty()) {
    if (!filling_.buffer) filling_ = MakeStrip(kStandardStripSize);
    const size_t count = std::min(bytes.size(), kStandardStripSize - filling_.lineCount);
    append(bytes.first(count));
    bytes = bytes.subspan(count);
    if (filling_.lineCount == kStandardStripSize) putBandData();
  }
}

void OutputBand::writeTogether(Bytes bytes) {
  const Line room = appendTogether(bytes.size());
  if (!room.empty()) std::ranges::copy(bytes, room.begin());
}

Line OutputBand::appendTogether(size_t count) {
  if (!isOpen_) return {};
  if (filling_.lineCount + count > filling_.data.size()) {
    putBandData();
    filling_ = MakeStrip(RoundUp(count, kStandardStripSize));
  }
  const Line room = filling_.data.subspan(filling_.lineCount, count);
  // The room counts as written before the caller has filled it, so it must be filled before
  // anything else is done with the band.
  filling_.lineCount += count;
  currentLine_ += count;
  return room;
}

void OutputBand::writeWhole(Bytes bytes) {
  CheckContiguousSize(bytes.size());
  bypassStrip(CopyToStrip(bytes));
  finish();
}

void OutputBand::bypassStrip(StripRec strip) {
  if (!isOpen_) return;
  putBandData();
  strip.firstLine = currentLine_;
  currentLine_ = strip.endLine();
  send(std::move(strip));
  if (isComplete()) finish();
}

void OutputBand::passOn(StripRec strip) {
  if (filling_.lineCount == 0 && strip.lineCount >= kStandardStripSize) return bypassStrip(std::move(strip));
  write(strip.data.first(strip.lineCount));
}

void OutputBand::holdBack() { holdsBack_ = !writer_.definition().exportsToClient(); }

void OutputBand::finish() {
  if (!isOpen_) return;
  // While strips are held back, this puts the last one behind the others. Only then is the flag
  // cleared, or send() would hold them all back again.
  putBandData();
  holdsBack_ = false;
  for (StripRec& strip : std::exchange(heldBack_, {})) send(std::move(strip));
  ElementDefRec& definition = writer_.definition();
  // A client that has fetched everything so far must still be able to ask once more, and be told that it is done.
  // What lets it ask brings no data, so it is not announced.
  if (definition.exportsToClient() && definition.heldStrips[number_].empty()) {
    definition.heldStrips[number_].push_back({.firstLine = currentLine_});
  }
  disable();
}

void OutputBand::disable() {
  isOpen_ = false;
  filling_ = {};
  heldBack_.clear();
  channel_.end();
}

void OutputBand::append(Bytes bytes) {
  std::ranges::copy(bytes, filling_.data.subspan(filling_.lineCount).begin());
  filling_.lineCount += bytes.size();
  currentLine_ += bytes.size();
}

void OutputBand::putBandData() {
  if (filling_.lineCount == 0) return;
  filling_.firstLine = currentLine_ - filling_.lineCount;
  send(std::exchange(filling_, {}));
}

void OutputBand::send(StripRec strip) {
  if (holdsBack_) {
    heldBack_.push_back(std::move(strip));
  } else if (writer_.definition().isExport()) {
    HoldExportData(writer_.definition(), number_, std::move(strip));
  } else {
    SpendWork(kDeliverySteps * channel_.readerCount());
    channel_.forwardStrip(std::move(strip));
    isPaused_ = true;
  }
}

bool OutputBand::isComplete() const {
  // Other coded data have no known length in bytes, so their band stays open until finish() or
  // disable() is called.
  const bool countsRows = format_.isCanonic() || format_.dataClass == DataClass::RunLength;
  return countsRows && currentLine_ >= format_.height;
}

}  // namespace quorix::xie
