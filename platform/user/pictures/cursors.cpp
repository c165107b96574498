/*
 * Keeps all cursor shapes in one handle table and remembers which one is shown. Standard, loaded
 * and bit-made cursors all end up as a PointerShape there. ResetCursors has to run first, as it
 * fills in the standard handles and shows the arrow. From then on the shown handle stays valid,
 * since SetCursor takes only handles found in the table and DestroyCursor switches to the arrow
 * before removing the shown one; CurrentPointerShape relies on this when it dereferences the
 * lookup.
 */
#include "platform/user/pictures/cursors.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/gdi/objects.h"
#include "platform/gdi/window_support.h"
#include "platform/user/console_listener.h"
#include "platform/user/handle_table.h"
#include "platform/user/pictures/picture_colors.h"

namespace win16 {
namespace {

struct Cursors {
  RotatingTable<HCURSOR, PointerShape> shapes;
  std::array<HCURSOR, IDC_SIZENESW + 1> standard;
  HCURSOR shown;
} cursors;

COLORREF PixelOfColor(COLORREF color) {
  if (color == kTransparentColor) return PointerShape::kClear;
  // White when the channels average more than 127: yellow adds up to 510 and turns white, pure red
  // to 255 and turns black.
  return GetRValue(color) + GetGValue(color) + GetBValue(color) > 3 * 127 ? kWhite : kBlack;
}

// A viewer cannot invert the screen, so an inverting pixel is dark.
COLORREF PixelOfBits(bool andBit, bool xorBit, CursorColors colors) {
  if (andBit == xorBit) return colors.dark;
  return andBit ? PointerShape::kClear : colors.light;
}

}  // namespace

void ResetCursors() {
  cursors = {};
  for (size_t which = 0; which < cursors.standard.size(); ++which) {
    cursors.standard[which] = cursors.shapes.add(StandardCursorShape(static_cast<StandardCursor>(which)));
  }
  SetCursor(LoadCursor(IDC_ARROW));
}

HCURSOR LoadCursor(StandardCursor cursor) { return cursors.standard[cursor]; }

HCURSOR LoadCursor(std::string_view name) {
  const PictureResource* resource = FindPictureResource(name);
  if (!resource) return {};
  const PictureColors picture = ColorsOf(*resource);
  PointerShape shape{picture.size, resource->hotSpot};
  for (const COLORREF color : picture.colors) shape.pixels.push_back(PixelOfColor(color));
  return cursors.shapes.add(std::move(shape));
}

HCURSOR CreateCursor(POINT hotSpot, SIZE size, std::span<const uint8_t> andPlane, std::span<const uint8_t> xorPlane,
                     CursorColors colors) {
  if (size.cx <= 0 || size.cy <= 0) return {};
  // Bytes in a row, rounded up to 16 bits: 16 pixels take 2 bytes, 17 take 4.
  const size_t stride = (static_cast<size_t>(size.cx) + 15) / 16 * 2;
  // The loop below reads the planes without further checks, so short ones are refused here.
  if (std::min(andPlane.size(), xorPlane.size()) < stride * size.cy) return {};

  // A hot spot outside the shape moves to the nearest edge: 40 becomes 31 in a width of 32.
  PointerShape shape{size, {std::clamp(hotSpot.x, 0, size.cx - 1), std::clamp(hotSpot.y, 0, size.cy - 1)}};
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      // For x = 10 this tests byte 1 of the row with 0x80 >> 2 = 0x20.
      const auto bit = [&](std::span<const uint8_t> plane) { return (plane[y * stride + x / 8] & 0x80 >> x % 8) != 0; };
      shape.pixels.push_back(PixelOfBits(bit(andPlane), bit(xorPlane), colors));
    }
  }
  return cursors.shapes.add(std::move(shape));
}

bool DestroyCursor(HCURSOR cursor) {
  if (std::ranges::find(cursors.standard, cursor) != cursors.standard.end()) return false;
  if (cursor == cursors.shown) SetCursor(LoadCursor(IDC_ARROW));
  return cursors.shapes.remove(cursor);
}

HCURSOR SetCursor(HCURSOR cursor) {
  // The listener hears only of real changes; an unknown handle leaves the present cursor in place.
  if (cursor == cursors.shown || !cursors.shapes.find(cursor)) return cursors.shown;
  const HCURSOR previous = std::exchange(cursors.shown, cursor);
  if (const auto& tell = TheConsoleListener().pointerShapeChanged) tell();
  return previous;
}

HCURSOR GetCursor() { return cursors.shown; }

const PointerShape& CurrentPointerShape() { return *cursors.shapes.find(cursors.shown); }

}  // namespace win16
