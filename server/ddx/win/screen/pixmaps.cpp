/*
 * Wraps Windows bitmaps as pixmaps and turns one-bit bitmaps into regions. winCreatePixmap hands
 * the bitmap over to a shared record, whose deleter frees both when the last holder lets go.
 * RegionOfBitmap walks the rows from the top: each row becomes a list of runs, rows with equal
 * runs grow into one taller band, and the finished bands are wrapped as a region.
 */
#include "server/ddx/win/screen/pixmaps.h"

#include <algorithm>

#include "server/ddx/win/drawing/contexts.h"

namespace quorix {
namespace {

// GDI will not delete a bitmap that is still selected into a device context, so it is deselected
// first.
void winDestroyPixmap(PixmapRec* pixmap) {
  winDeselectPixmap(pixmap->hBitmap);
  DeleteObject(pixmap->hBitmap);
  delete pixmap;
}

// The first pixel from `x` on whose bit is `wanted`, or `width`.
int FindBit(Bytes row, int x, int width, bool wanted) {
  // A byte of this value has no wanted pixel, so its rest is skipped in one step: from x = 3 by 5
  // to x = 8.
  const uint8_t noneWanted = wanted ? 0x00 : 0xFF;
  while (x < width && static_cast<bool>(row[x / 8] & 0x80 >> x % 8) != wanted)
    x += row[x / 8] == noneWanted ? 8 - x % 8 : 1;
  // Skipping whole bytes can overshoot the width: at width 10 the step from 8 ends at 16.
  return std::min(x, width);
}

void FindRuns(Bytes row, int width, int y, std::vector<BoxRec>& runs) {
  runs.clear();
  for (int left = FindBit(row, 0, width, true); left < width;) {
    const int right = FindBit(row, left, width, false);
    runs.push_back(ClampedBox(left, y, right, y + 1));
    left = FindBit(row, right, width, true);
  }
}

RegionRec FromBands(std::vector<BoxRec> boxes) {
  if (boxes.empty()) return {};
  // Boxes come in order of y, so the first and last give the top and bottom, but any of them may
  // reach farthest sideways.
  RegionRec region({std::ranges::min(boxes, {}, &BoxRec::x1).x1, boxes.front().y1,
                    std::ranges::max(boxes, {}, &BoxRec::x2).x2, boxes.back().y2});
  // A single box is fully described by the extents, and `data` stays empty.
  if (boxes.size() > 1) region.data = std::move(boxes);
  return region;
}

}  // namespace

std::shared_ptr<PixmapRec> winCreatePixmap(ScreenRec& screen, int width, int height, int depth) {
  if (!std::in_range<uint16_t>(width) || !std::in_range<uint16_t>(height)) return nullptr;
  // A side of zero still gets a bitmap one pixel long, while the record below keeps the zero.
  win16::Owned bitmap(win16::CreateBitmap(std::max(width, 1), std::max(height, 1), 1, depth));
  if (!bitmap) return nullptr;

  std::shared_ptr<PixmapRec> pixmap(new PixmapRec, winDestroyPixmap);
  pixmap->type = DrawableType::Pixmap;
  pixmap->depth = static_cast<uint8_t>(depth);
  pixmap->width = static_cast<uint16_t>(width);
  pixmap->height = static_cast<uint16_t>(height);
  pixmap->pScreen = &screen;
  pixmap->serialNumber = NextSerialNumber();
  pixmap->hBitmap = bitmap.release();
  return pixmap;
}

RegionRec winBitmapToRegion(PixmapRec& pixmap) { return RegionOfBitmap(pixmap.hBitmap); }

RegionRec RegionOfBitmap(win16::HBITMAP bitmap) {
  const auto format = GetObject(bitmap);
  if (!format || format->bmBitsPixel != 1) return {};
  const std::vector<uint8_t> bits = GetBitmapBits(bitmap);
  const auto continues = [](BoxRec above, BoxRec below) {
    return above.x1 == below.x1 && above.x2 == below.x2 && above.y2 == below.y1;
  };

  std::vector<BoxRec> boxes, runs;
  size_t bandStart = 0;
  for (int y = 0; y < Saturate<int16_t>(format->bmHeight); ++y) {
    FindRuns(Bytes(bits).subspan(static_cast<size_t>(y) * format->bmWidthBytes), Saturate<int16_t>(format->bmWidth), y,
             runs);
    // The last band, which is empty after a blank row, so equal rows on both sides of a gap are
    // not joined. With pixels 2 to 4 set in rows 0 and 1, row 0 adds the box (2, 0, 5, 1) and row
    // 1 only moves its y2 to 2.
    const std::span band = std::span(boxes).subspan(bandStart);
    if (std::ranges::equal(band, runs, continues)) {
      for (BoxRec& box : band) ++box.y2;
    } else {
      bandStart = boxes.size();
      boxes.insert(boxes.end(), runs.begin(), runs.end());
    }
  }
  return FromBands(std::move(boxes));
}

}  // namespace quorix
