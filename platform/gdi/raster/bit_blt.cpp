// Transfers from one surface to another, or within one.

#include <cstring>

#include "platform/gdi/raster/transfer.h"
#include "platform/gdi/window_support.h"

namespace win16 {
namespace gdi {
namespace {

// The destination's pixel p comes from `pixels` at p - offset.
struct Source {
  // The whole run must lie within the source once the offset is taken off; Copy clips its box to
  // ensure that.
  template <class Pixel>
  const Pixel* run(POINT destination) const {
    return pixels.at<Pixel>(destination.x - offset.x, destination.y - offset.y);
  }

  const Surface& pixels;
  POINT offset;
  // Read only when a deeper source is copied to a monochrome target.
  COLORREF bkColor;
};

template <class Pixel>
void CopyAlike(DeviceContext& dc, const RECT& box, const Source& source, RasterOp rop) {
  // Within one surface, the transfer is told how far the pixels move, because source and
  // destination may overlap. Separate surfaces need no such care and pass zero.
  const POINT motion = &source.pixels == &dc.surface() ? source.offset : POINT{};
  Transfer<Pixel>(dc, box, rop, motion, [source](POINT at, std::span<Pixel> out) {
    // A run may overlap its own source when pixels move sideways, which memcpy wouldn't allow.
    std::memmove(out.data(), source.run<Pixel>(at), out.size_bytes());
  });
}

template <class Pixel>
void CopyFromMonochrome(DeviceContext& dc, const RECT& box, const Source& source, RasterOp rop) {
  const auto inks = MonochromeInks(dc);
  Transfer<Pixel>(dc, box, rop, {}, [&](POINT at, std::span<Pixel> out) {
    const uint8_t* bits = source.run<uint8_t>(at);
    // Negating a bit gives a mask of all zeros or all ones, which picks an ink without a branch.
    // With inks 0x0F and 0xF0, `change` is 0xFF: bit 0 gives 0x0F, and bit 1 gives 0x0F ^ 0xFF =
    // 0xF0.
    const auto zero = static_cast<Pixel>(inks[0]), change = static_cast<Pixel>(inks[0] ^ inks[1]);
    for (size_t x = 0; x < out.size(); ++x) out[x] = zero ^ (change & static_cast<Pixel>(-bits[x]));
  });
}

template <class SourcePixel>
void CopyToMonochrome(DeviceContext& dc, const RECT& box, const Source& source, RasterOp rop) {
  // The background colour becomes a pixel value of the source surface, so each pixel needs just
  // one comparison: equal gives 1, anything else 0.
  const auto background = static_cast<SourcePixel>(PixelOf(source.pixels, source.bkColor));
  Transfer<uint8_t>(dc, box, rop, {}, [&](POINT at, std::span<uint8_t> out) {
    std::ranges::transform(std::span(source.run<SourcePixel>(at), out.size()), out.begin(),
                           [background](SourcePixel pixel) { return pixel == background; });
  });
}

void Copy(DeviceContext& dc, const RECT& wanted, const Source& source, RasterOp rop) {
  // The source's bounds, moved to where they land, limit the box. Destination pixels with no
  // source pixel behind them stay as they are.
  const RECT box = Intersection(wanted, Moved(source.pixels.bounds(), source.offset.x, source.offset.y));
  const Surface& target = dc.surface();
  if (source.pixels.depth() == target.depth()) {
    target.withPixelType([&]<class Pixel>(Pixel) { CopyAlike<Pixel>(dc, box, source, rop); });
  } else if (source.pixels.monochrome()) {
    target.withPixelType([&]<class Pixel>(Pixel) { CopyFromMonochrome<Pixel>(dc, box, source, rop); });
  } else {
    source.pixels.withPixelType([&]<class Pixel>(Pixel) { CopyToMonochrome<Pixel>(dc, box, source, rop); });
  }
}

// The part `visible` of `from` stretched over `to`. Each pixel is the source's nearest, or zero beyond its edges.
std::optional<Surface> Stretched(const Surface& source, const RECT& from, const RECT& to, const RECT& visible) {
  auto result = Surface::Create(visible.width(), visible.height(), source.depth());
  if (!result) return result;
  // Maps the centre of a destination pixel, in doubled units so that the half stays whole.
  // Stretching 2 pixels to 4 reads 0, 0, 1, 1; shrinking 4 to 2 reads 1 and 3. The 64-bit
  // parameters keep the products from being computed in int.
  const auto scale = [](int64_t at, int64_t size, int64_t sourceSize) {
    return static_cast<int>((2 * at + 1) * sourceSize / (2 * size));
  };
  for (int y = 0; y < visible.height(); ++y) {
    const int sourceY = from.top + scale(visible.top + y - to.top, to.height(), from.height());
    for (int x = 0; x < visible.width(); ++x) {
      const int sourceX = from.left + scale(visible.left + x - to.left, to.width(), from.width());
      if (source.bounds().contains({sourceX, sourceY})) result->set(x, y, source.get(sourceX, sourceY));
    }
  }
  return result;
}

}  // namespace
}  // namespace gdi

bool BitBlt(HDC hdc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, RasterOp rop) {
  // Without a source in the operation, the source handle isn't looked up at all, so it may be
  // empty.
  if (!gdi::UsesSource(rop)) return PatBlt(hdc, x, y, width, height, rop);
  gdi::DeviceContext* to = gdi::FindDC(hdc);
  const gdi::DeviceContext* from = gdi::FindDC(source);
  if (!to || !from) return false;
  const RECT box = to->toSurface(gdi::BoxAt(x, y, width, height));
  const POINT start = from->toSurface(POINT{sourceX, sourceY});
  // The offset is destination minus source: copying from x 10 to x 30 gives 20, and destination
  // pixel 35 reads source pixel 15.
  gdi::Copy(*to, box, {from->surface(), {box.left - start.x, box.top - start.y}, from->bkColor}, rop);
  return true;
}

bool StretchBlt(HDC hdc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, RasterOp rop) {
  if (!gdi::UsesSource(rop)) return PatBlt(hdc, x, y, width, height, rop);
  gdi::DeviceContext* to = gdi::FindDC(hdc);
  const gdi::DeviceContext* from = gdi::FindDC(source);
  if (!to || !from) return false;
  const RECT box = to->toSurface(gdi::BoxAt(x, y, width, height));
  const RECT sourceBox = from->toSurface(gdi::BoxAt(sourceX, sourceY, sourceWidth, sourceHeight));
  // Only the visible part is stretched, so the temporary surface stays small however large the box
  // is. The full box still goes to Stretched, because the scale depends on it.
  const RECT visible = Intersection(box, to->writable().bounds());
  if (visible.empty() || sourceBox.empty()) return true;
  const auto stretched = gdi::Stretched(from->surface(), sourceBox, box, visible);
  // The temporary surface keeps the source's depth, so any colour conversion happens here, after
  // the scaling. Its pixel (0, 0) lands on the visible part's top-left corner.
  if (stretched) gdi::Copy(*to, visible, {*stretched, {visible.left, visible.top}, from->bkColor}, rop);
  return stretched.has_value();
}

// The region is where the pixels arrive, not where they come from: each pixel p in it takes the
// one at p - (dx, dy). The copy covers the region's bounding box, and the clip confines it to the
// region itself.
void MoveScreenPixels(const Region& destination, int dx, int dy) {
  gdi::DeviceContext screen(gdi::DeviceContext::Kind::Display);
  screen.setClip(&destination);
  gdi::Copy(screen, destination.bounds(), {gdi::Screen(), {dx, dy}}, SRCCOPY);
}

}  // namespace win16
