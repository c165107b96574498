// Typed views of a line, and the step from a band's data class to the pixel type that a kernel is written over:
//
//   return ForPixelType(format.dataClass, []<class P>(P) -> Kernel { return &SomeRow<P>; });

#ifndef QUORIX_SERVER_XIE_ENGINE_RUNTIME_PIXELS_H
#define QUORIX_SERVER_XIE_ENGINE_RUNTIME_PIXELS_H

#include <algorithm>
#include <bit>
#include <span>
#include <type_traits>

#include "include/basics.h"
#include "server/xie/engine/flo_error.h"
#include "server/xie/engine/formats.h"

namespace quorix::xie {

// A line being written. A line being read is Bytes. Both span the band's whole pitch, padding included.
using Line = std::span<uint8_t>;

// The pixel types are Bit, uint8_t, uint16_t, uint32_t and float.
using Bit = bool;

template <class P>
constexpr bool kIsBit = std::is_same_v<P, Bit>;

// A line as an array of any pixel type but Bit. A bit line can be seen as uint32_t words, pixel 0 in bit 0.
template <class P>
requires(!kIsBit<P>) std::span<const P> Pixels(Bytes line) {
  return {reinterpret_cast<const P*>(line.data()), line.size() / sizeof(P)};
}

template <class P>
requires(!kIsBit<P>) std::span<P> Pixels(Line line) {
  return {reinterpret_cast<P*>(line.data()), line.size() / sizeof(P)};
}

template <class P>
P LoadPixel(Bytes line, size_t x) {
  if constexpr (kIsBit<P>) {
    return line[x / 8] >> x % 8 & 1;
  } else {
    return Pixels<P>(line)[x];
  }
}

template <class P>
void StorePixel(Line line, size_t x, P value) {
  if constexpr (kIsBit<P>) {
    line[x / 8] = (line[x / 8] & ~(1 << x % 8)) | value << x % 8;
  } else {
    Pixels<P>(line)[x] = value;
  }
}

// The first position of a bit line, from `x` on, whose bit has the given value; or `end`.
inline size_t FindBit(Bytes line, size_t x, size_t end, bool value) {
  const auto words = Pixels<uint32_t>(line);
  for (; x < end; x += 32 - x % 32) {
    const uint32_t matches = (value ? words[x / 32] : ~words[x / 32]) >> x % 32;
    if (matches) return std::min<size_t>(x + std::countr_zero(matches), end);
  }
  return end;
}

// Calls visit(x, count) for each run of 1 bits between two positions.
template <class Visitor>
void ForEachSetRun(Bytes line, size_t begin, size_t end, Visitor visit) {
  for (size_t x = FindBit(line, begin, end, true); x < end;) {
    const size_t runEnd = FindBit(line, x, end, false);
    visit(x, runEnd - x);
    x = FindBit(line, runEnd, end, true);
  }
}

template <class P>
constexpr DataClass DataClassOf() {
  if (kIsBit<P>) return DataClass::Bit;
  if (std::is_floating_point_v<P>) return DataClass::Unconstrained;
  if (sizeof(P) == 1) return DataClass::Byte;
  return sizeof(P) == 2 ? DataClass::Pair : DataClass::Quad;
}

// Calls `visit` with a value of the first listed pixel type that has this class; FloImplementation when none has.
template <class P, class... Others, class Visitor>
auto ForPixelTypeAmong(DataClass dataClass, Visitor visit) {
  if (dataClass == DataClassOf<P>()) return visit(P{});
  if constexpr (sizeof...(Others) > 0) {
    return ForPixelTypeAmong<Others...>(dataClass, visit);
  } else {
    throw ElementError(FloErrorCode::Implementation);
  }
}

template <class Visitor>
auto ForPixelType(DataClass dataClass, Visitor visit) {
  return ForPixelTypeAmong<Bit, uint8_t, uint16_t, uint32_t, float>(dataClass, visit);
}

template <class Visitor>
auto ForConstrainedType(DataClass dataClass, Visitor visit) {
  return ForPixelTypeAmong<Bit, uint8_t, uint16_t, uint32_t>(dataClass, visit);
}

// Every type but Bit.
template <class Visitor>
auto ForNumberType(DataClass dataClass, Visitor visit) {
  return ForPixelTypeAmong<uint8_t, uint16_t, uint32_t, float>(dataClass, visit);
}

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_RUNTIME_PIXELS_H
