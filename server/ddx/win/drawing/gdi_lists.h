// A request's list in the form that GDI takes. The storage is reused, so that small requests allocate nothing; a result
// lasts until the next list of the same type is made.

#ifndef QUORIX_SERVER_DDX_WIN_DRAWING_GDI_LISTS_H
#define QUORIX_SERVER_DDX_WIN_DRAWING_GDI_LISTS_H

#include <algorithm>
#include <span>
#include <vector>

#include "include/gc.h"
#include "platform/handles.h"

namespace quorix {

template <class Item>
std::vector<Item>& EmptyList() {
  static std::vector<Item> list;
  list.clear();
  return list;
}

template <class Item, class From, class Convert>
std::vector<Item>& ListOf(std::span<const From> items, Convert convert) {
  std::vector<Item>& list = EmptyList<Item>();
  list.resize(items.size());
  std::ranges::transform(items, list.begin(), convert);
  return list;
}

// Relative points are summed in 16 bits, as the protocol's coordinates are.
inline std::vector<win16::POINT>& AbsolutePointList(uint8_t mode, std::span<const DDXPointRec> points) {
  std::vector<win16::POINT>& list = EmptyList<win16::POINT>();
  win16::POINT base;
  for (const DDXPointRec point : points) {
    list.push_back({static_cast<int16_t>(base.x + point.x), static_cast<int16_t>(base.y + point.y)});
    if (mode == CoordModePrevious) base = list.back();
  }
  return list;
}

constexpr win16::RECT PixelAt(win16::POINT point) { return {point.x, point.y, point.x + 1, point.y + 1}; }

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_DRAWING_GDI_LISTS_H
