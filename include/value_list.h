// The protocol's way of naming some of a record's values: a mask, and one 32-bit value for each bit that is set.
// Requests carry one, and the server writes its own as `{{CWX, x}, {CWStackMode, Above}}`.

#ifndef QUORIX_INCLUDE_VALUE_LIST_H
#define QUORIX_INCLUDE_VALUE_LIST_H

#include <array>
#include <bit>
#include <initializer_list>
#include <optional>
#include <span>

#include "include/basics.h"

namespace quorix {

class ValueList {
 public:
  struct Entry {
    Mask bit;
    int64_t value;
  };

  ValueList() = default;
  ValueList(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) set(entry.bit, entry.value);
  }

  // None unless there is exactly one value for each bit, lowest bit first.
  static std::optional<ValueList> Parse(Mask mask, std::span<const uint32_t> values) {
    if (std::cmp_not_equal(std::popcount(mask), values.size())) return std::nullopt;
    ValueList list;
    for (const uint32_t value : values) list.set(LowestBit(mask & ~list.mask_), value);
    return list;
  }

  static constexpr Mask LowestBit(Mask mask) { return mask & -mask; }

  Mask mask() const { return mask_; }
  bool has(Mask bits) const { return (mask_ & bits) != 0; }
  uint32_t operator[](Mask bit) const { return values_[std::countr_zero(bit)]; }

  // The value cut to the fallback's type, or the fallback when the list has none.
  template <class T>
  T valueOr(Mask bit, T fallback) const {
    return has(bit) ? static_cast<T>((*this)[bit]) : fallback;
  }

  void set(Mask bit, int64_t value) {
    mask_ |= bit;
    values_[std::countr_zero(bit)] = static_cast<uint32_t>(value);
  }

 private:
  Mask mask_ = 0;
  std::array<uint32_t, 32> values_{};
};

}  // namespace quorix

#endif  // QUORIX_INCLUDE_VALUE_LIST_H
