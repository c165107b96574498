// A request of variable length, as its handler sees it: the fixed part and the list behind it, both in the server's
// byte order. Every length test that a handler needs is here.

#ifndef QUORIX_INCLUDE_REQUEST_H
#define QUORIX_INCLUDE_REQUEST_H

#include <optional>
#include <span>
#include <string_view>

#include "include/basics.h"

namespace quorix {

template <class Record>
class ListRequest {
 public:
  using Item = typename Record::Item;

  // `bytes` is the whole request, aligned to four bytes. A swapped client's list is converted in place, so a request
  // is read once.
  ListRequest(std::span<uint8_t> bytes, std::endian order) : record_(ByteReader(bytes, order).read<Record>()) {
    if (!record_) return;
    tail_ = bytes.subspan(sizeof(Record));
    if (order == std::endian::native) return;
    std::span<Item> list(reinterpret_cast<Item*>(tail_.data()), tail_.size() / sizeof(Item));
    SwapBytes(list);
  }

  // False when the request is shorter than its fixed part.
  explicit operator bool() const { return record_.has_value(); }
  const Record* operator->() const { return &*record_; }
  const Record& operator*() const { return *record_; }

  // Every item that fits, padding included.
  std::span<const Item> items() const {
    return {reinterpret_cast<const Item*>(tail_.data()), tail_.size() / sizeof(Item)};
  }

  // Whether the list ends on an item's boundary.
  bool whole() const { return tail_.size() % sizeof(Item) == 0; }

  // The list, when it is `count` items and their padding, no more and no less.
  std::optional<std::span<const Item>> exactly(uint64_t count) const {
    if (count > tail_.size() || Padded(count * sizeof(Item)) != tail_.size()) return std::nullopt;
    return items().first(count);
  }

  // The same for a name.
  std::optional<std::string_view> text(size_t length) const {
    const auto list = exactly(length);
    if (!list) return std::nullopt;
    return AsText(AsBytes(*list));
  }

 private:
  std::optional<Record> record_;
  std::span<uint8_t> tail_;
};

}  // namespace quorix

#endif  // QUORIX_INCLUDE_REQUEST_H
