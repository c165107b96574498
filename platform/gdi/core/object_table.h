// The objects behind GDI's handles. All kinds share one table, so a handle of the wrong kind finds nothing.

#ifndef QUORIX_PLATFORM_GDI_CORE_OBJECT_TABLE_H
#define QUORIX_PLATFORM_GDI_CORE_OBJECT_TABLE_H

#include <array>
#include <memory>
#include <variant>
#include <vector>

#include "platform/gdi/core/surface.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palettes.h"

namespace win16::gdi {

struct Pen {
  int style;
  int width;
  COLORREF color;
};

constexpr int kPatternSize = 8;

struct Brush {
  enum class Kind { Null, Solid, MonochromePattern, ColorPattern };
  Kind kind;
  COLORREF color;
  std::array<uint32_t, kPatternSize * kPatternSize> pattern;  // Pixel values, row by row.
};

struct Bitmap {
  Surface surface;
  bool selected = false;
};

struct Typeface;
struct Font {
  LOGFONT wanted;
  std::shared_ptr<const Typeface> typeface;  // The stock font gets its own when first used.
};

struct Palette {
  std::vector<PALETTEENTRY> entries;
  bool loadable = false;  // It has an entry that is not explicit.
  bool unrealized = false;
};

class DeviceContext;

template <class... Kinds>
using OneOf = std::variant<std::monostate, std::shared_ptr<Kinds>...>;
using Object = OneOf<Pen, Brush, Bitmap, Font, Palette, Region, DeviceContext>;

// The stock objects beside those that GetStockObject gives.
constexpr HBITMAP kDefaultBitmap{15};
constexpr HPALETTE kDefaultPalette{16};

// Leaves only the stock objects.
void ResetObjectTable();
// Returns 0 when the table is full.
uint16_t AddObject(Object object);
// Holds nothing for a handle that is not in use.
const Object& ObjectAt(uint16_t handle);
void RemoveObject(uint16_t handle);

template <class T, class H>
T* Find(H handle) {
  const auto* found = std::get_if<std::shared_ptr<T>>(&ObjectAt(handle.value));
  return found ? found->get() : nullptr;
}

template <class T, class H>
std::shared_ptr<T> Share(H handle) {
  const auto* found = std::get_if<std::shared_ptr<T>>(&ObjectAt(handle.value));
  return found ? *found : nullptr;
}

template <class H, class T>
H Add(T object) {
  return {AddObject(std::make_shared<T>(std::move(object)))};
}

template <class T, class H>
bool Remove(H handle) {
  if (!Find<T>(handle)) return false;
  RemoveObject(handle.value);
  return true;
}

}  // namespace win16::gdi

#endif  // QUORIX_PLATFORM_GDI_CORE_OBJECT_TABLE_H
