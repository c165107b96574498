/*
 * Fills boxes of a surface with the selected brush or with one colour, mixed with what is already
 * there. The entry points turn their operation into a four-bit truth table, build a Painter and
 * hand it boxes in surface coordinates. Its constructor does the colour work once, leaving one
 * pair of keep and flip masks for a plain colour or a table of them for a pattern. fill() then
 * clips each box and applies those masks, so a brush or colour selected after construction has no
 * effect.
 */
#include "platform/gdi/raster/paint.h"

namespace win16 {
namespace gdi {
namespace {

// A cache line at a time, the last one overlapping its neighbour, which runs well ahead of a plain loop.
template <class Pixel>
void FillRun(Pixel* run, int count, Pixel value) {
  constexpr int kLine = 64 / sizeof(Pixel);
  if (count < kLine) {
    std::fill_n(run, count, value);
    return;
  }
  // With 100 byte-sized pixels the loop fills 0 to 63 and the last call 36 to 99. A count below
  // kLine would put that last start before the run.
  for (int x = 0; x < count - kLine; x += kLine) std::fill_n(run + x, kLine, value);
  std::fill_n(run + count - kLine, kLine, value);
}

}  // namespace

PatternPixels BrushPixels(const DeviceContext& dc) {
  const Brush& brush = *dc.brush.object;
  const uint32_t zero = dc.pixel(brush.kind == Brush::Kind::MonochromePattern ? dc.textColor : brush.color);
  const uint32_t one = dc.pixel(dc.bkColor);
  const auto convert = [&](uint32_t value) {
    if (brush.kind != Brush::Kind::ColorPattern) return value ? one : zero;
    return dc.surface().monochrome() ? dc.pixel(ColorOf(Screen(), value)) : value;
  };

  // Unsigned sums wrap at a multiple of 8, so a negative origin still gives the right phase: -3
  // lands on 5.
  const unsigned left = static_cast<unsigned>(dc.origin().x) + dc.brushOrigin.x;
  const unsigned top = static_cast<unsigned>(dc.origin().y) + dc.brushOrigin.y;
  PatternPixels pixels;
  for (unsigned y = 0; y < kPatternSize; ++y) {
    for (unsigned x = 0; x < kPatternSize; ++x) {
      pixels[(top + y) % kPatternSize][(left + x) % kPatternSize] = convert(brush.pattern[y * kPatternSize + x]);
    }
  }
  return pixels;
}

Painter::Painter(DeviceContext& dc, unsigned truthTable, COLORREF color)
    : dc_(dc), solid_(Mix::Of(truthTable, dc.pixel(color), dc)) {}

Painter::Painter(DeviceContext& dc, unsigned truthTable) : Painter(dc, truthTable, dc.brush->color) {
  // The upper two bits are the results for an operand of 1, the lower two for 0. Equal halves, as
  // in 0b0101 (invert), ignore the brush, so even a null brush then paints.
  const bool usesBrush = (truthTable >> 2) != (truthTable & 3);
  if (!usesBrush || dc.brush->kind == Brush::Kind::Solid) return;
  if (dc.brush->kind == Brush::Kind::Null) {
    solid_ = {~0u, 0};
    return;
  }
  patterned_ = true;
  const PatternPixels pixels = BrushPixels(dc);
  for (int y = 0; y < kPatternSize; ++y) {
    for (int x = 0; x < kPatternSize; ++x) {
      const Mix mix = Mix::Of(truthTable, pixels[y][x], dc);
      keep_[y][x] = keep_[y][x + kPatternSize] = mix.keep;
      flip_[y][x] = flip_[y][x + kPatternSize] = mix.flip;
    }
  }
}

template <class Pixel>
void Painter::fillSolid(const RECT& box) const {
  const Mix mix = solid_;
  const int width = box.width();
  const ptrdiff_t stride = dc_.surface().width();
  Pixel* const first = dc_.surface().at<Pixel>(box.left, box.top);
  for (int y = 0, height = box.height(); y < height; ++y) {
    Pixel* const row = first + y * stride;
    if (mix.keep == 0) {
      FillRun(row, width, static_cast<Pixel>(mix.flip));
    } else {
      for (int x = 0; x < width; ++x) mix.apply(row[x]);
    }
  }
}

template <class Pixel>
void Painter::fillPattern(const RECT& box) const {
  for (int y = box.top; y < box.bottom; ++y) {
    std::array<Pixel, kPatternSize> keep, flip;
    // For a left of 13 the phase is 5 and entries 5 to 12 are read, running into the second copy.
    // Steps of 8 keep that phase.
    std::copy_n(&keep_[y % kPatternSize][box.left % kPatternSize], kPatternSize, keep.begin());
    std::copy_n(&flip_[y % kPatternSize][box.left % kPatternSize], kPatternSize, flip.begin());
    const auto paint = [&](Pixel* run, int count) {
      for (int x = 0; x < count; ++x) run[x] = (run[x] & keep[x]) ^ flip[x];
    };
    Pixel* run = dc_.surface().at<Pixel>(box.left, y);
    int left = box.width();
    for (; left >= kPatternSize; left -= kPatternSize, run += kPatternSize) paint(run, kPatternSize);
    paint(run, left);
  }
}

void Painter::fill(const RECT& box) const {
  dc_.surface().withPixelType([&]<class Pixel>(Pixel) {
    dc_.forEachWritablePart(box, [&](const RECT& part) {
      if (patterned_) {
        fillPattern<Pixel>(part);
      } else {
        fillSolid<Pixel>(part);
      }
    });
  });
}

}  // namespace gdi

// Bits 16 to 23 of `rop` are indexed by 4 * pattern + 2 * source + destination, so entries 0, 1, 4
// and 5 are kept. PATCOPY has 0xF0 there, which gives 0b1100: the brush as it is.
bool PolyPatBlt(HDC hdc, std::span<const RECT> boxes, RasterOp rop) {
  gdi::DeviceContext* dc = gdi::FindDC(hdc);
  if (!dc) return false;
  // There is no source, so only the results for a source of 0 count.
  const gdi::Painter painter(*dc, (rop >> 16 & 0b0011) | (rop >> 18 & 0b1100));
  for (const RECT& box : boxes) painter.fill(dc->toSurface(box));
  return true;
}

bool PatBlt(HDC hdc, int x, int y, int width, int height, RasterOp rop) {
  const RECT box = gdi::BoxAt(x, y, width, height);
  return PolyPatBlt(hdc, {&box, 1}, rop);
}

bool SetPixel(HDC hdc, int x, int y, COLORREF color) {
  gdi::DeviceContext* dc = gdi::FindDC(hdc);
  // This table is 0b1100, which yields the colour whatever the pixel held.
  if (dc) gdi::Painter(*dc, R2_COPYPEN - 1, color).fill(dc->toSurface(gdi::BoxAt(x, y, 1, 1)));
  return dc != nullptr;
}

}  // namespace win16
