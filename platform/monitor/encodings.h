// Turns screen colours into the rectangles of a framebuffer update, in the pixel format that a viewer asked for.

#ifndef QUORIX_PLATFORM_MONITOR_ENCODINGS_H
#define QUORIX_PLATFORM_MONITOR_ENCODINGS_H

#include <array>
#include <functional>
#include <span>

#include "platform/byte_reader.h"
#include "platform/handles.h"
#include "platform/monitor/rfb_wire.h"
#include "platform/user/console.h"

namespace win16 {

class PixelPacker {
 public:
  // True colour in 8, 16 or 32 bits.
  static bool supports(const rfb::PixelFormat& format);
  explicit PixelPacker(const rfb::PixelFormat& format);

  size_t bytesPerPixel() const { return bytesPerPixel_; }
  void write(ByteWriter& out, std::span<const COLORREF> colors) const;
  void write(ByteWriter& out, COLORREF color) const;

 private:
  // What each level of a primary adds to a pixel whose bytes are already in the viewer's order.
  using Channel = std::array<uint32_t, 256>;

  uint32_t pack(COLORREF color) const {
    return red_[color & 0xFF] | green_[color >> 8 & 0xFF] | blue_[color >> 16 & 0xFF];
  }
  template <class Pixel>
  void writeAs(ByteWriter& out, std::span<const COLORREF> colors) const;

  size_t bytesPerPixel_;
  Channel red_, green_, blue_;
};

using RowReader = std::function<void(POINT start, std::span<COLORREF> colors)>;

// Each writes one rectangle, heading included, to a big-endian writer.
void EncodeRaw(ByteWriter& out, const PixelPacker& packer, const RECT& area, const RowReader& readRow);
void EncodeHextile(ByteWriter& out, const PixelPacker& packer, const RECT& area, const RowReader& readRow);
void EncodeCursor(ByteWriter& out, const PixelPacker& packer, const PointerShape& shape);

}  // namespace win16

#endif  // QUORIX_PLATFORM_MONITOR_ENCODINGS_H
