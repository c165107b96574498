// Drawing with the selected pen, in surface coordinates.

#ifndef QUORIX_PLATFORM_GDI_RASTER_PENS_H
#define QUORIX_PLATFORM_GDI_RASTER_PENS_H

#include <span>

#include "platform/gdi/raster/geometry.h"
#include "platform/gdi/raster/paint.h"

namespace win16::gdi {

inline bool IsWide(const Pen& pen) { return pen.width > 1; }

// What a thin pen does to each pixel along its path.
class PenStrokes {
 public:
  explicit PenStrokes(const DeviceContext& dc);

  bool solid() const { return period_ == 1; }
  const Mix& at(int64_t step) const { return solid() || dashes_ >> step % period_ & 1 ? dash_ : gap_; }

 private:
  Mix dash_, gap_{~0u, 0};
  uint32_t dashes_ = 1;  // One bit for each pixel of the period.
  int period_ = 1;
};

// Any pen. A thin one leaves out the last point.
void StrokePath(DeviceContext& dc, std::span<const POINT> points);

// Paints, once each, the pixels within half the pen's width of the path.
void StrokeWide(DeviceContext& dc, std::span<const FinePoint> path);

}  // namespace win16::gdi

#endif  // QUORIX_PLATFORM_GDI_RASTER_PENS_H
