// What stands behind an HDC: the surface drawn on, the attributes, and the part of the surface that may be written.
// Drawing code works in surface coordinates, which toSurface gives.

#ifndef QUORIX_PLATFORM_GDI_CORE_DEVICE_CONTEXT_H
#define QUORIX_PLATFORM_GDI_CORE_DEVICE_CONTEXT_H

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/contexts.h"
#include "platform/gdi/core/colors.h"
#include "platform/gdi/core/object_table.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/window_support.h"

namespace win16::gdi {

template <class T, class H>
struct Selection {
  explicit Selection(H selected) : handle(selected), object(Share<T>(selected)) {}
  T* operator->() const { return object.get(); }

  H handle;
  std::shared_ptr<T> object;
};

struct Attributes {
  Selection<Pen, HPEN> pen{GetStockObject(BLACK_PEN)};
  Selection<Brush, HBRUSH> brush{GetStockObject(WHITE_BRUSH)};
  Selection<Font, HFONT> font{GetStockObject(SYSTEM_FONT)};
  Selection<Palette, HPALETTE> palette{kDefaultPalette};
  bool backgroundPalette = false;
  POINT viewportOrigin, brushOrigin, position;
  COLORREF textColor = kBlack, bkColor = kWhite;
  int rop2 = R2_COPYPEN, bkMode = OPAQUE, textAlign = TA_TOP | TA_LEFT;
  uint32_t planeMask = ~0u;
  int polyFillMode = ALTERNATE, stretchMode = COLORONCOLOR;
};

// Coordinates are held within this distance of the origin, which keeps the shapes' exact arithmetic in range.
constexpr int kCoordinateLimit = 1 << 20;
constexpr int LimitCoordinate(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, -kCoordinateLimit, kCoordinateLimit));
}
constexpr RECT BoxAt(int x, int y, int width, int height) {
  return {LimitCoordinate(x), LimitCoordinate(y), LimitCoordinate(int64_t{x} + width),
          LimitCoordinate(int64_t{y} + height)};
}

class DeviceContext : public Attributes {
 public:
  enum class Kind { Display, Memory };
  explicit DeviceContext(Kind kind);
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;
  ~DeviceContext();

  Surface& surface() const { return *surface_; }
  uint32_t pixel(COLORREF color) const { return PixelOf(*surface_, color); }
  // The bits of a pixel that drawing may change.
  uint32_t writeMask() const { return surface_->pixelMask() & planeMask; }
  // To be called for whatever is written.
  void touch(const RECT& box) const {
    if (!bitmap_) NoteDamage(box);
  }

  POINT origin() const { return origin_; }
  POINT toSurface(POINT p) const {
    return {LimitCoordinate(int64_t{p.x} + viewportOrigin.x + origin_.x),
            LimitCoordinate(int64_t{p.y} + viewportOrigin.y + origin_.y)};
  }
  RECT toSurface(const RECT& box) const {
    const POINT first = toSurface(POINT{box.left, box.top}), last = toSurface(POINT{box.right, box.bottom});
    return {first.x, first.y, last.x, last.y};
  }

  // The visible region cut by the clip region.
  const Region& writable() {
    if (visibleSource_) findVisible(std::nullopt);
    if (writableIsStale_) findWritable();
    return writable_;
  }
  // The same, good only within `box`, in surface coordinates.
  const Region& writableWithin(const RECT& box) {
    // Most shapes of a request fall within what the first few have had worked out.
    if (visibleSource_ && !(visibleWithin_ && Contains(*visibleWithin_, box))) findVisible(box);
    if (writableIsStale_) findWritable();
    return writable_;
  }

  // Calls `work` with each writable part of `box`, top to bottom, and notes it as touched.
  template <class Work>
  void forEachWritablePart(const RECT& box, Work&& work) {
    std::span<const RECT> limits = writableWithin(box).boxes();
    if (limits.size() > 1) limits = writable_.boxesInRows(box.top, box.bottom);
    for (const RECT& limit : limits) {
      const RECT part = Intersection(box, limit);
      if (part.empty()) continue;
      touch(part);
      work(part);
    }
  }

  void attach(POINT origin, const Region& visible);
  void attach(POINT origin, VisibleSource visible);
  HBITMAP select(HBITMAP bitmap);

  // Both are in device coordinates.
  void setClip(const Region* region);
  Region clipOrEverything() const;

  void save();
  bool restore();
  void reset();

 private:
  struct Saved {
    Attributes attributes;
    std::optional<Region> clip;
  };

  void findVisible(std::optional<RECT> needed);
  void findWritable();

  Surface* surface_ = &Screen();
  std::optional<Selection<Bitmap, HBITMAP>> bitmap_;  // Only in a memory context.
  POINT origin_;
  Region visible_, writable_;
  // Works out visible_ when the context is next written through: as far as the clip reaches, or all of it.
  VisibleSource visibleSource_;
  std::optional<RECT> visibleWithin_;  // How far visible_ holds, when not everywhere.
  std::optional<Region> clip_;
  bool writableIsStale_ = true;
  std::vector<Saved> saved_;
};

inline DeviceContext* FindDC(HDC hdc) { return Find<DeviceContext>(hdc); }

}  // namespace win16::gdi

#endif  // QUORIX_PLATFORM_GDI_CORE_DEVICE_CONTEXT_H
