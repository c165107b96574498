// Owns the records behind one kind of handle. Numbers are given out in rotation, so that a dead handle stays dead for
// as long as possible. A record never moves.

#ifndef QUORIX_PLATFORM_USER_HANDLE_TABLE_H
#define QUORIX_PLATFORM_USER_HANDLE_TABLE_H

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace win16 {

template <class H, class Record>
class RotatingTable {
 public:
  // No handle when the table is full.
  H add(Record record) {
    if (count_ == kEnd - kFirst) return {};
    do {
      last_ = last_ + 1 == kEnd ? kFirst : last_ + 1;
    } while (last_ < slots_.size() && slots_[last_]);
    if (last_ >= slots_.size()) slots_.resize(last_ + 1);
    slots_[last_] = std::make_unique<Record>(std::move(record));
    ++count_;
    return H{static_cast<uint16_t>(last_)};
  }

  Record* find(H handle) const { return handle.value < slots_.size() ? slots_[handle.value].get() : nullptr; }

  bool remove(H handle) {
    if (!find(handle)) return false;
    slots_[handle.value].reset();
    --count_;
    return true;
  }

  std::optional<Record> take(H handle) {
    if (!find(handle)) return std::nullopt;
    Record record = std::move(*find(handle));
    remove(handle);
    return record;
  }

  // A copy, so the table may change while it is walked.
  std::vector<H> handles() const {
    std::vector<H> live;
    for (size_t slot = kFirst; slot < slots_.size(); ++slot) {
      if (slots_[slot]) live.push_back(H{static_cast<uint16_t>(slot)});
    }
    return live;
  }

 private:
  // The numbers at both ends have meanings of their own, such as HWND_BOTTOM.
  static constexpr size_t kFirst = 0x10, kEnd = 0xFFF0;

  std::vector<std::unique_ptr<Record>> slots_;
  size_t last_ = kFirst - 1;
  size_t count_ = 0;
};

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_HANDLE_TABLE_H
