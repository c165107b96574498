// Measuring and drawing text in the selected font.

#include <cstring>
#include <iterator>

#include "platform/gdi/raster/paint.h"
#include "platform/gdi/text/typeface.h"
#include "platform/saturate.h"

namespace win16 {
namespace gdi {
namespace {

const Typeface& SelectedTypeface(HDC hdc) {
  // An unknown device context is answered with an empty typeface, so the query functions below
  // need no error path.
  static const Typeface none;
  const DeviceContext* dc = FindDC(hdc);
  return dc ? TypefaceOf(*dc->font.object) : none;
}

// A string with the top left corner of its first cell, in surface coordinates.
struct TextLine {
  // Calls `visit(glyph, x)` with the left edge of each cell, and returns where the next cell would start.
  template <class Visit>
  int forEachCell(Visit&& visit) const {
    // The sum is kept in 64 bits, so long strings or large advances cannot overflow it, and is
    // limited only when handed out.
    int64_t x = start.x;
    for (size_t nth = 0; nth < text.size(); ++nth) {
      // The cast keeps characters above 127 from becoming negative indices.
      const Glyph& glyph = typeface.glyphs[static_cast<uint8_t>(text[nth])];
      visit(glyph, LimitCoordinate(x));
      // Characters beyond the given advances use their own: with three characters and advances of
      // {5}, only the first moves by 5.
      x += nth < advances.size() ? advances[nth] : glyph.advance;
    }
    return LimitCoordinate(x);
  }

  const Typeface& typeface;
  POINT start;
  std::string_view text;
  std::span<const int> advances;
};

// `cells` is the area for an opaque background. `ink` is where glyphs may set pixels, which can
// stick out of their cells to either side.
struct TextBounds {
  RECT cells, ink;
};

TextBounds BoundsOf(const TextLine& line) {
  RECT cells{line.start.x, line.start.y, line.start.x, line.start.y + line.typeface.metrics.tmHeight};
  RECT ink = cells;
  const auto widen = [](RECT& box, int left, int right) {
    box.left = std::min(box.left, left);
    box.right = std::max(box.right, right);
  };
  const int end = line.forEachCell([&](const Glyph& glyph, int x) {
    widen(cells, x, x + glyph.advance);
    widen(ink, x + glyph.left, x + glyph.left + glyph.width);
  });
  // A caller's last advance may reach past the glyph's own cell, and the background has to cover
  // that too.
  widen(cells, end, end);
  return {cells, ink};
}

// Paints the set bits of one glyph column that `visibleBits` lets through, in the bits of `planes`. Where the surface
// has room for all eight pixels they are blended at once, the clear ones with their own value, which spares a branch
// for each.
template <class Pixel>
void PaintColumn(const Surface& surface, POINT at, std::span<const uint8_t> rows, uint8_t visibleBits, Pixel ink,
                 Pixel planes) {
  // Rows follow one another without a gap, so the width in pixels is also the step from row to
  // row.
  const ptrdiff_t stride = surface.width();
  Pixel* const line = surface.at<Pixel>(0, at.y);
  if (at.x < 0 || at.x + 8 > stride) {
    // Only the visible bits lie within the surface.
    for (ptrdiff_t y = 0; y < std::ssize(rows); ++y) {
      for (int x = 0; x < 8; ++x) {
        // The highest bit is the leftmost pixel.
        if (!(rows[y] & visibleBits & 0x80 >> x)) continue;
        Pixel& pixel = line[y * stride + at.x + x];
        // Bits set in `planes` come from the ink and the others stay. With pixel 0b0011, ink
        // 0b1100 and planes 0b0110, the result is 0b0101.
        pixel = static_cast<Pixel>(pixel ^ ((pixel ^ ink) & planes));
      }
    }
    return;
  }
  using Eight [[gnu::vector_size(8 * sizeof(Pixel))]] = Pixel;
  for (size_t y = 0; y < rows.size(); ++y) {
    Eight pixels, mask;
    // Glyphs start at any x, so the address may not be aligned for a vector, and memcpy has no
    // such requirement.
    std::memcpy(&pixels, line + y * stride + at.x, sizeof pixels);
    std::memcpy(&mask, &kBitMasks<Pixel>[rows[y] & visibleBits], sizeof mask);
    pixels ^= (pixels ^ ink) & mask & planes;
    std::memcpy(line + y * stride + at.x, &pixels, sizeof pixels);
  }
}

template <class Pixel>
void PaintGlyphs(const Surface& surface, const TextLine& line, const RECT& part, Pixel ink, Pixel planes) {
  const size_t height = line.typeface.metrics.tmHeight;
  line.forEachCell([&](const Glyph& glyph, int cell) {
    const int start = cell + glyph.left;
    const int left = std::max(start, part.left), right = std::min(start + glyph.width, part.right);
    if (left >= right) return;
    // Columns wholly left of the part are skipped. With a glyph starting at 10 and a left limit of
    // 27, painting begins with column 2 at x = 26.
    for (int column = (left - start) / 8, x = start + 8 * column; x < right; ++column, x += 8) {
      // The first shift clears pixels left of the part and the second those right of it. For x =
      // 26, left 27 and right 30, 0x7F & 0xFF0 gives 0x70, which is pixels 27 to 29.
      const auto visibleBits = static_cast<uint8_t>(0xFF >> std::max(left - x, 0) & 0xFF00 >> std::min(right - x, 8));
      // Glyph bits are stored column by column, each `height` bytes from top to bottom. The part
      // lies within the ink bounds, so its top is not above the line's.
      const uint8_t* rows = &line.typeface.bits[glyph.offset + column * height + (part.top - line.start.y)];
      PaintColumn(surface, {x, part.top}, std::span(rows, part.height()), visibleBits, ink, planes);
    }
  });
}

}  // namespace
}  // namespace gdi

bool ExtTextOut(HDC hdc, int x, int y, int options, const RECT& box, std::string_view text,
                std::span<const int> advances) {
  gdi::DeviceContext* dc = gdi::FindDC(hdc);
  if (!dc) return false;
  gdi::TextLine line{gdi::TypefaceOf(*dc->font.object), dc->toSurface(POINT{x, y}), text, advances};
  // TA_BASELINE shares a bit with TA_BOTTOM, so all its bits are compared. A baseline at 100 with
  // an ascent of 12 puts the top at 88.
  if ((dc->textAlign & TA_BASELINE) == TA_BASELINE) line.start.y -= line.typeface.metrics.tmAscent;
  const gdi::TextBounds bounds = gdi::BoundsOf(line);
  const RECT limits = options & ETO_CLIPPED ? dc->toSurface(box) : dc->surface().bounds();

  // The R2 codes count from 1, one above their truth tables: R2_COPYPEN is 13, and 12 is 0b1100,
  // the pen alone.
  const gdi::Painter background(*dc, R2_COPYPEN - 1, dc->bkColor);
  // Both backgrounds must be filled before the glyphs, which they would otherwise cover. The box
  // is filled whole, whatever the text occupies.
  if (options & ETO_OPAQUE) background.fill(dc->toSurface(box));
  if (dc->bkMode == OPAQUE) background.fill(Intersection(bounds.cells, limits));

  dc->surface().withPixelType([&]<class Pixel>(Pixel) {
    const auto ink = static_cast<Pixel>(dc->pixel(dc->textColor)), planes = static_cast<Pixel>(dc->writeMask());
    dc->forEachWritablePart(Intersection(bounds.ink, limits),
                            [&](const RECT& part) { gdi::PaintGlyphs(dc->surface(), line, part, ink, planes); });
  });
  return true;
}

std::string GetTextFace(HDC hdc) { return gdi::SelectedTypeface(hdc).name; }

TEXTMETRIC GetTextMetrics(HDC hdc) { return gdi::SelectedTypeface(hdc).metrics; }

std::vector<int> GetCharWidth(HDC hdc, uint8_t first, uint8_t last) {
  const gdi::Typeface& typeface = gdi::SelectedTypeface(hdc);
  std::vector<int> widths;
  // An int counter can pass 255, where a uint8_t would wrap around and never end the loop. If
  // `first` is greater than `last`, the result is empty.
  for (int code = first; code <= last; ++code) widths.push_back(typeface.glyphs[code].advance);
  return widths;
}

SIZE GetTextExtentPoint(HDC hdc, std::string_view text) {
  const gdi::Typeface& typeface = gdi::SelectedTypeface(hdc);
  int64_t width = 0;
  // Only the font's own advances count here, not those a caller may pass to ExtTextOut. An empty
  // text has width 0 but still the font's height.
  for (const char code : text) width += typeface.glyphs[static_cast<uint8_t>(code)].advance;
  return {Saturate<int>(width), typeface.metrics.tmHeight};
}

}  // namespace win16
