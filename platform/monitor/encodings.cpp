/*
 * Writes rectangles of screen pixels or a pointer shape in the RFB wire format. PixelPacker turns
 * colours into the viewer's pixels through three tables built once for a format. The raw and
 * hextile encoders pull rows from a RowReader, so they need no copy of the whole screen. For
 * hextile, one HextileWriter goes through the tiles from left to right and top to bottom, because
 * a tile may leave out colours that the one before it has set.
 */
#include "platform/monitor/encodings.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/gdi/objects.h"

namespace win16 {
namespace {

using rfb::kTileSize;
constexpr size_t kTilePixels = size_t{kTileSize} * kTileSize;

void WriteHeading(ByteWriter& out, POINT origin, SIZE size, rfb::Encoding encoding) {
  for (const int field : {origin.x, origin.y, size.cx, size.cy}) out.write(static_cast<uint16_t>(field));
  out.write(encoding);
}

// The colour that fills more than half of the tile, if there is one; otherwise some colour of it.
COLORREF PrevailingColor(std::span<const COLORREF> colors) {
  // A majority vote in one pass: equal colours add to the lead and others take from it. A, B, B
  // goes from A with 1 to 0 and then to B with 1. A colour with more than half of the pixels
  // cannot be outvoted.
  COLORREF leader = 0;
  int lead = 0;
  for (const COLORREF color : colors) {
    if (lead == 0) leader = color;
    lead += color == leader ? 1 : -1;
  }
  return leader;
}

// Writes the tiles of one rectangle, which inherit colours from one another.
class HextileWriter {
 public:
  HextileWriter(ByteWriter& out, const PixelPacker& packer) : out_(out), packer_(packer) {}

  // `band` starts at the tile's first pixel and has `stride` pixels to a row.
  void writeTile(std::span<const COLORREF> band, size_t stride, SIZE size) {
    size_ = size;
    // Closes the gaps between rows, so that a narrow tile at the right edge is one run of pixels
    // too.
    for (int y = 0; y < size.cy; ++y) std::copy_n(&band[y * stride], size.cx, &pixels_[y * size.cx]);
    const std::span<const COLORREF> tile(pixels_.data(), size.cx * size.cy);

    subrects_.clear();
    // Compares each pixel with the one before it. The tile must have at least one pixel.
    const bool solid = std::equal(tile.begin() + 1, tile.end(), tile.begin());
    const COLORREF background = solid ? tile[0] : PrevailingColor(tile);
    if (solid || findSubrects(background)) return writeSubrects(background);

    out_.write(rfb::kTileRaw);
    packer_.write(out_, tile);
    // A viewer keeps no colours across a raw tile, so the next tile has to state its own.
    background_ = foreground_ = std::nullopt;
  }

 private:
  struct Subrect {
    COLORREF color;
    std::array<uint8_t, 2> place;  // Four bits each: x, y, width - 1, height - 1.
  };

  // Covers all but the background, greedily. Gives up once the raw pixels are sure to be about as short.
  bool findSubrects(COLORREF background) {
    // A subrectangle with its own colour takes bytesPerPixel + 2 bytes. For 16 by 16 pixels of 4
    // bytes the limit is 1024 / 6 = 170, which also fits the count's single byte.
    const size_t limit = size_.cx * size_.cy * packer_.bytesPerPixel() / (packer_.bytesPerPixel() + 2);
    // Works on a copy, because writeTile still needs the real pixels if this gives up.
    auto uncovered = pixels_;
    const auto row = [&](int y) { return uncovered.data() + y * size_.cx; };
    for (int y = 0; y < size_.cy; ++y) {
      for (int x = 0; x < size_.cx; ++x) {
        const COLORREF color = row(y)[x];
        if (color == background) continue;
        if (subrects_.size() == limit) return false;
        const auto matches = [color](COLORREF other) { return other == color; };
        int right = x + 1;
        while (right < size_.cx && matches(row(y)[right])) ++right;
        int bottom = y + 1;
        // Grows downwards while the whole run has the colour. Rows taken in are painted as
        // background, so the scan passes over them later.
        for (; bottom < size_.cy && std::all_of(row(bottom) + x, row(bottom) + right, matches); ++bottom) {
          std::fill(row(bottom) + x, row(bottom) + right, background);
        }
        subrects_.push_back({color, {Nibbles(x, y), Nibbles(right - x - 1, bottom - y - 1)}});
        // The loop's own increment then lands on `right`, the first pixel after the run.
        x = right - 1;
      }
    }
    return true;
  }

  // Sends only what the viewer does not know yet. A solid tile in the same background as the last
  // one shrinks to a single zero byte.
  void writeSubrects(COLORREF background) {
    const bool colored =
        std::ranges::any_of(subrects_, [&](const Subrect& s) { return s.color != subrects_[0].color; });
    uint8_t flags = background == background_ ? 0 : rfb::kTileBackground;
    background_ = background;
    if (colored) {
      flags |= rfb::kTileSubrects | rfb::kTileColoredSubrects;
      // Subrectangles with their own colours leave the viewer no foreground to carry over.
      foreground_.reset();
    } else if (!subrects_.empty()) {
      flags |= rfb::kTileSubrects | (subrects_[0].color == foreground_ ? 0 : rfb::kTileForeground);
      foreground_ = subrects_[0].color;
    }

    // The format fixes this order: flags, background, foreground, count, subrectangles.
    out_.write(flags);
    if (flags & rfb::kTileBackground) packer_.write(out_, background);
    if (flags & rfb::kTileForeground) packer_.write(out_, subrects_[0].color);
    if (flags & rfb::kTileSubrects) out_.write(static_cast<uint8_t>(subrects_.size()));
    for (const Subrect& subrect : subrects_) {
      if (colored) packer_.write(out_, subrect.color);
      out_.list(subrect.place);
    }
  }

  static uint8_t Nibbles(int high, int low) { return static_cast<uint8_t>(high << 4 | low); }

  ByteWriter& out_;
  const PixelPacker& packer_;
  // Empty means that the viewer has no such colour, and that compares unequal to any real one.
  std::optional<COLORREF> background_, foreground_;
  SIZE size_;
  std::array<COLORREF, kTilePixels> pixels_{};
  std::vector<Subrect> subrects_;
};

}  // namespace

// Construct a packer only for a format that passes here: the tables shift by these amounts, and
// pixels are written in 1, 2 or 4 bytes.
bool PixelPacker::supports(const rfb::PixelFormat& format) {
  const int bits = format.bitsPerPixel;
  return format.trueColor && (bits == 8 || bits == 16 || bits == 32) &&
         std::max({format.redShift, format.greenShift, format.blueShift}) < bits;
}

PixelPacker::PixelPacker(const rfb::PixelFormat& format) : bytesPerPixel_(format.bitsPerPixel / 8) {
  const auto fill = [&](Channel& channel, uint32_t max, int shift) {
    for (uint32_t level = 0; level < channel.size(); ++level) {
      // Scales 0..255 to 0..max with rounding. With max 31 and shift 11, level 128 gives 4095 /
      // 255 = 16 and then 0x8000.
      channel[level] = (level * max + 127) / 255 << shift;
      if (!format.bigEndian) continue;
      SwapBytes(channel[level]);
      // The swap leaves a short pixel in the upper bytes, and this brings it down: 0x8000 in 16
      // bits becomes 0x00800000 and then 0x0080. Swapped parts can still be joined with OR, so
      // pack needs no case for byte order.
      channel[level] >>= 32 - format.bitsPerPixel;
    }
  };
  fill(red_, format.redMax, format.redShift);
  fill(green_, format.greenMax, format.greenShift);
  fill(blue_, format.blueMax, format.blueShift);
}

template <class Pixel>
void PixelPacker::writeAs(ByteWriter& out, std::span<const COLORREF> colors) const {
  // Collects pixels so that the writer is called once for a batch and not for each pixel.
  std::array<Pixel, kTilePixels> batch;
  while (!colors.empty()) {
    const size_t count = std::min(colors.size(), batch.size());
    for (size_t i = 0; i < count; ++i) batch[i] = static_cast<Pixel>(pack(colors[i]));
    out.list(AsBytes(std::span(batch).first(count)));
    colors = colors.subspan(count);
  }
}

void PixelPacker::write(ByteWriter& out, std::span<const COLORREF> colors) const {
  if (bytesPerPixel_ == 1) return writeAs<uint8_t>(out, colors);
  if (bytesPerPixel_ == 2) return writeAs<uint16_t>(out, colors);
  writeAs<uint32_t>(out, colors);
}

void PixelPacker::write(ByteWriter& out, COLORREF color) const {
  const uint32_t pixel = pack(color);
  out.list(BytesOf(pixel).first(bytesPerPixel_));
}

void EncodeRaw(ByteWriter& out, const PixelPacker& packer, const RECT& area, const RowReader& readRow) {
  WriteHeading(out, {area.left, area.top}, {area.width(), area.height()}, rfb::Encoding::Raw);
  std::vector<COLORREF> row(area.width());
  for (int y = area.top; y < area.bottom; ++y) {
    readRow({area.left, y}, row);
    packer.write(out, row);
  }
}

void EncodeHextile(ByteWriter& out, const PixelPacker& packer, const RECT& area, const RowReader& readRow) {
  WriteHeading(out, {area.left, area.top}, {area.width(), area.height()}, rfb::Encoding::Hextile);
  // One writer serves the whole rectangle, since colours carry over from tile to tile.
  HextileWriter writer(out, packer);
  const size_t stride = area.width();
  std::vector<COLORREF> band(stride * kTileSize);
  for (int top = area.top; top < area.bottom; top += kTileSize) {
    const int height = std::min(kTileSize, area.bottom - top);
    for (int y = 0; y < height; ++y) readRow({area.left, top + y}, std::span(band).subspan(y * stride, stride));
    for (int x = 0; x < area.width(); x += kTileSize) {
      // Tiles at the right and bottom edges are cut: with tiles of 16, a width of 40 gives 16, 16
      // and 8.
      writer.writeTile(std::span(band).subspan(x), stride, {std::min(kTileSize, area.width() - x), height});
    }
  }
}

// The heading's position carries the hot spot. The pixels come first, with black for the clear
// ones, and then a mask with one bit for each pixel.
void EncodeCursor(ByteWriter& out, const PixelPacker& packer, const PointerShape& shape) {
  WriteHeading(out, shape.hotSpot, shape.size, rfb::Encoding::Cursor);
  const size_t width = shape.size.cx;
  const size_t maskStride = (width + 7) / 8;
  std::vector<uint8_t> mask(maskStride * shape.size.cy);
  for (size_t i = 0; i < shape.pixels.size(); ++i) {
    const bool shown = shape.pixels[i] != PointerShape::kClear;
    packer.write(out, shown ? shape.pixels[i] : kBlack);
    const size_t x = i % width, y = i / width;
    // The leftmost pixel is the highest bit, and each row starts a new byte. At width 12 a row
    // takes 2 bytes, and x = 10 sets 0x20 in the second.
    if (shown) mask[y * maskStride + x / 8] |= 0x80 >> x % 8;
  }
  out.list(mask);
}

}  // namespace win16
