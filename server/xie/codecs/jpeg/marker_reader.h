// Reads the markers of a JPEG stream that comes in pieces: the headers up to the first scan, and the restart markers
// within it. Only 8-bit sequential Huffman frames whose first scan holds every component are accepted.

#ifndef QUORIX_SERVER_XIE_CODECS_JPEG_MARKER_READER_H
#define QUORIX_SERVER_XIE_CODECS_JPEG_MARKER_READER_H

#include <optional>
#include <vector>

#include "server/xie/codecs/jpeg/frame.h"
#include "server/xie/codecs/photo/coded_input.h"

namespace quorix::xie::jpeg {

class MarkerScanner {
 public:
  // Skips to the next marker, and gives it until it is dropped. Nothing when the piece runs out first.
  std::optional<Marker> find(CodedInput& input);
  void drop() { *this = {}; }

  // Appends coded data to `out`, without their stuffed zeros, until the piece, the room or the data end. Returns how
  // many.
  size_t readData(CodedInput& input, std::span<uint8_t> out);
  bool isAtMarker() const { return isAtMarker_; }

 private:
  bool afterPrefix_ = false;
  bool isAtMarker_ = false;
  std::optional<Marker> found_;
};

class HeaderReader {
 public:
  // Ready when the scan header has been read. The frame then has every table that its components name.
  DecodeStatus read(CodedInput& input);
  const Frame& frame() const { return frame_; }

 private:
  bool gather(CodedInput& input, size_t size);
  DecodeStatus readSegment(Marker marker, CodedInput& input);

  Frame frame_;
  MarkerScanner scanner_;
  bool hasStarted_ = false;
  std::vector<uint8_t> segment_;  // What has come of the current segment, from its length on.
};

}  // namespace quorix::xie::jpeg

#endif  // QUORIX_SERVER_XIE_CODECS_JPEG_MARKER_READER_H
