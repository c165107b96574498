// Visits the fields of a plain struct in order, so that a record's declaration is its only field list.
// Arrays inside a record must be std::array.

#ifndef QUORIX_PLATFORM_RECORD_FIELDS_H
#define QUORIX_PLATFORM_RECORD_FIELDS_H

#include <cstddef>

namespace win16 {
namespace detail {

// Converts to whatever type a field has. The conversion needs no body, because it is used only
// inside a requires expression, which is never evaluated.
struct AnyField {
  template <class T>
  operator T() const;
};

// The number of fields is the longest initialiser list that the record accepts.
template <class Record, class... Fields>
constexpr size_t FieldCount() {
  // Tries one initialiser more each time until the record refuses. For two ints, one and two are
  // accepted and three is not, so the count is 2. A built-in array cannot be made from one
  // AnyField, so int[3] would add 3 although it binds as one name.
  if constexpr (requires { Record{Fields{}..., AnyField{}}; }) {
    return FieldCount<Record, Fields..., AnyField>();
  } else {
    return sizeof...(Fields);
  }
}

}  // namespace detail

// Fields are passed by reference, so the visitor can change a record that is not const. A nested
// record arrives as one field, and a visitor that wants its inner fields must call this again for
// it.
template <class Record, class Visitor>
constexpr void ForEachField(Record& record, Visitor visit) {
  constexpr size_t count = detail::FieldCount<Record>();
  static_assert(count >= 1 && count <= 20, "Group the fields of a longer record into nested records.");
  // The comma fold calls the visitor from left to right, in the order of declaration. The visitor
  // must accept the type of each field.
  const auto each = [&](auto&... fields) { (visit(fields), ...); };
  // A structured binding must give exactly as many names as there are fields, hence one branch for
  // each count. A plain if would not compile, since the branches with the wrong number would be
  // instantiated too.
  if constexpr (count == 1) {
    auto& [a] = record;
    each(a);
  } else if constexpr (count == 2) {
    auto& [a, b] = record;
    each(a, b);
  } else if constexpr (count == 3) {
    auto& [a, b, c] = record;
    each(a, b, c);
  } else if constexpr (count == 4) {
    auto& [a, b, c, d] = record;
    each(a, b, c, d);
  } else if constexpr (count == 5) {
    auto& [a, b, c, d, e] = record;
    each(a, b, c, d, e);
  } else if constexpr (count == 6) {
    auto& [a, b, c, d, e, f] = record;
    each(a, b, c, d, e, f);
  } else if constexpr (count == 7) {
    auto& [a, b, c, d, e, f, g] = record;
    each(a, b, c, d, e, f, g);
  } else if constexpr (count == 8) {
    auto& [a, b, c, d, e, f, g, h] = record;
    each(a, b, c, d, e, f, g, h);
  } else if constexpr (count == 9) {
    auto& [a, b, c, d, e, f, g, h, i] = record;
    each(a, b, c, d, e, f, g, h, i);
  } else if constexpr (count == 10) {
    auto& [a, b, c, d, e, f, g, h, i, j] = record;
    each(a, b, c, d, e, f, g, h, i, j);
  } else if constexpr (count == 11) {
    auto& [a, b, c, d, e, f, g, h, i, j, k] = record;
    each(a, b, c, d, e, f, g, h, i, j, k);
  } else if constexpr (count == 12) {
    auto& [a, b, c, d, e, f, g, h, i, j, k, l] = record;
    each(a, b, c, d, e, f, g, h, i, j, k, l);
  } else if constexpr (count == 13) {
    auto& [a, b, c, d, e, f, g, h, i, j, k, l, m] = record;
    each(a, b, c, d, e, f, g, h, i, j, k, l, m);
  } else if constexpr (count == 14) {
    auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n] = record;
    each(a, b, c, d, e, f, g, h, i, j, k, l, m, n);
  } else if constexpr (count == 15) {
    auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o] = record;
    each(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o);
  } else if constexpr (count == 16) {
    auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p] = record;
    each(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p);
  } else if constexpr (count == 17) {
    auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q] = record;
    each(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q);
  } else if constexpr (count == 18) {
    auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r] = record;
    each(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r);
  } else if constexpr (count == 19) {
    auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s] = record;
    each(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s);
  } else if constexpr (count == 20) {
    // The last branch must match the limit asserted above. If only the limit were raised, a record
    // of 21 fields would fit no branch and be passed over in silence.
    auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t] = record;
    each(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t);
  }
}

}  // namespace win16

#endif  // QUORIX_PLATFORM_RECORD_FIELDS_H
