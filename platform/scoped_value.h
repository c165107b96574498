// Gives a variable a value for the length of a scope. Nested uses restore in order, so echo flags nest.

#ifndef QUORIX_PLATFORM_SCOPED_VALUE_H
#define QUORIX_PLATFORM_SCOPED_VALUE_H

#include <type_traits>
#include <utility>

namespace win16 {

template <class T>
class ScopedValue {
 public:
  ScopedValue(T& variable, std::type_identity_t<T> value)
      : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
  ~ScopedValue() { variable_ = std::move(saved_); }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& variable_;
  T saved_;
};

}  // namespace win16

#endif  // QUORIX_PLATFORM_SCOPED_VALUE_H
