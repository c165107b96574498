// A place in a shared record for what one layer keeps there privately. The record owns it; only that layer knows
// its type.

#ifndef QUORIX_INCLUDE_LAYER_SLOT_H
#define QUORIX_INCLUDE_LAYER_SLOT_H

#include <memory>
#include <utility>

namespace quorix {

struct LayerData {
  virtual ~LayerData() = default;
};

class LayerSlot {
 public:
  template <class T, class... Arguments>
  T& emplace(Arguments&&... arguments) {
    data_ = std::make_unique<T>(std::forward<Arguments>(arguments)...);
    return *get<T>();
  }

  // Null while the slot is empty.
  template <class T>
  T* get() const {
    return static_cast<T*>(data_.get());
  }

  void reset() { data_.reset(); }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  std::unique_ptr<LayerData> data_;
};

}  // namespace quorix

#endif  // QUORIX_INCLUDE_LAYER_SLOT_H
