// A set of pixels, kept as rectangles in horizontal bands: top to bottom, and left to right within a band.
// Every operation leaves the one canonical form, so equal sets compare equal.

#ifndef QUORIX_PLATFORM_GDI_REGION_H
#define QUORIX_PLATFORM_GDI_REGION_H

#include <span>
#include <vector>

#include "platform/handles.h"

namespace win16 {

constexpr RECT Intersection(const RECT& a, const RECT& b) {
  return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
          a.bottom < b.bottom ? a.bottom : b.bottom};
}

constexpr bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

constexpr RECT Moved(const RECT& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

constexpr RECT Inset(const RECT& r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

class Region {
 public:
  Region() = default;
  Region(const RECT& box) { reset(box); }  // Implicit: a rectangle is a region.

  // `boxes` must be in canonical form already.
  static Region FromBands(std::vector<RECT> boxes);

  void reset(const RECT& box);
  void offset(int dx, int dy);
  Region moved(int dx, int dy) const;

  bool empty() const { return boxes_.empty(); }
  const RECT& bounds() const { return bounds_; }  // All zero when empty.
  std::span<const RECT> boxes() const { return boxes_; }
  // The boxes of the bands that meet the rows from `top` up to `bottom`.
  std::span<const RECT> boxesInRows(int top, int bottom) const;
  bool contains(POINT point) const;
  bool intersects(const RECT& box) const;

  Region& operator|=(const Region& other);
  Region& operator&=(const Region& other);
  Region& operator-=(const Region& other);
  friend bool operator==(const Region&, const Region&) = default;

 private:
  RECT bounds_;
  std::vector<RECT> boxes_;
};

Region operator|(const Region& a, const Region& b);
Region operator&(const Region& a, const Region& b);
Region operator-(const Region& a, const Region& b);

}  // namespace win16

#endif  // QUORIX_PLATFORM_GDI_REGION_H
