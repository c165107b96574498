// A value, or the X error code that says why there is none.

#ifndef QUORIX_INCLUDE_RESULT_H
#define QUORIX_INCLUDE_RESULT_H

#include <cstdint>
#include <optional>
#include <utility>

namespace quorix {

struct Failure {
  int error;
};

// How work that has no result went: an X error code, and the value that the error carries.
struct Status {
  int error = 0;
  uint32_t value = 0;

  bool failed() const { return error != 0; }
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Failure failure) : error_(failure.error) {}

  explicit operator bool() const { return value_.has_value(); }
  const T& operator*() const { return *value_; }
  T& operator*() { return *value_; }
  const T* operator->() const { return &*value_; }
  T* operator->() { return &*value_; }
  int error() const { return error_; }

 private:
  std::optional<T> value_;
  int error_ = 0;
};

}  // namespace quorix

#endif  // QUORIX_INCLUDE_RESULT_H
