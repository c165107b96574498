// What windows and pixmaps have in common, and the pixmap.

#ifndef QUORIX_INCLUDE_DRAWABLE_H
#define QUORIX_INCLUDE_DRAWABLE_H

#include <memory>

#include "include/region.h"
#include "platform/handles.h"

namespace quorix {

struct ScreenRec;

enum class DrawableType : uint8_t { Window, Pixmap, InputOnlyWindow };

struct DrawableRec {
  DrawableType type = DrawableType::Window;
  uint8_t depth = 0;
  XID id = 0;
  int16_t x = 0, y = 0;  // A window's inside, in root coordinates; 0 for a pixmap.
  uint16_t width = 0, height = 0;
  ScreenRec* pScreen = nullptr;
  uint32_t serialNumber = 0;  // Changes with the drawable's clipping, so that GCs know to revalidate.

  bool isPixmap() const { return type == DrawableType::Pixmap; }
  // All of it, in its own coordinates.
  BoxRec wholeBox() const { return ClampedBox(0, 0, width, height); }
};

inline uint32_t globalSerialNumber = 0;

inline uint32_t NextSerialNumber() {
  constexpr uint32_t kLastSerialNumber = 1 << 28;
  globalSerialNumber = globalSerialNumber % kLastSerialNumber + 1;
  return globalSerialNumber;
}

// Shared by the resource table and by the windows and GCs that use it. The screen's CreatePixmap gives the pointer
// a deleter that frees the bitmap.
struct PixmapRec : DrawableRec {
  win16::HBITMAP hBitmap;
};

// A background, border or tile: the pixmap when there is one, else the pixel.
struct PixelOrPixmap {
  Pixel pixel = 0;
  std::shared_ptr<PixmapRec> pixmap;

  bool isPixel() const { return pixmap == nullptr; }
};

}  // namespace quorix

#endif  // QUORIX_INCLUDE_DRAWABLE_H
