// The one checked reader of outside bytes, and the matching writer. A record is a plain struct without hidden
// padding; its declaration is its only field list, and its byte swapping follows from that.

#ifndef QUORIX_PLATFORM_BYTE_READER_H
#define QUORIX_PLATFORM_BYTE_READER_H

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ranges>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/record_fields.h"

namespace win16 {

static_assert(std::endian::native == std::endian::little, "The server's own byte order is least significant first.");

using Bytes = std::span<const uint8_t>;

// The bytes that bring `size` up to a multiple of four, and the size with them.
constexpr size_t PadBytes(size_t size) { return -size & 3; }
constexpr size_t Padded(size_t size) { return size + PadBytes(size); }

template <std::ranges::contiguous_range Range>
Bytes AsBytes(const Range& items) {
  return {reinterpret_cast<const uint8_t*>(std::ranges::data(items)),
          std::ranges::size(items) * sizeof(std::ranges::range_value_t<Range>)};
}

template <class Record>
Bytes BytesOf(const Record& record) {
  return AsBytes(std::span(&record, 1));
}

inline std::string_view AsText(Bytes bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// Turns a number, an array or a record into the other byte order.
template <class T>
constexpr void SwapBytes(T& value) {
  if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
    auto bytes = std::bit_cast<std::array<uint8_t, sizeof(T)>>(value);
    std::reverse(bytes.begin(), bytes.end());
    value = std::bit_cast<T>(bytes);
  } else if constexpr (std::ranges::range<T>) {
    for (auto& item : value) SwapBytes(item);
  } else {
    ForEachField(value, [](auto& field) { SwapBytes(field); });
  }
}

// The same for a run of numbers whose size is known only at run time.
inline void SwapWithinUnits(std::span<uint8_t> bytes, size_t unit) {
  for (size_t at = 0; at + unit <= bytes.size(); at += unit) std::ranges::reverse(bytes.subspan(at, unit));
}

// Entry b is b with its bits in the opposite order.
inline constexpr std::array<uint8_t, 256> BitReverseTable = [] {
  std::array<uint8_t, 256> table{};
  for (int value = 0; value < 256; ++value) {
    for (int bit = 0; bit < 8; ++bit) table[value] |= (value >> bit & 1) << (7 - bit);
  }
  return table;
}();

// Reads from a span and fails at its end. A failed read takes nothing and is remembered in failed().
class ByteReader {
 public:
  explicit ByteReader(Bytes bytes, std::endian order = std::endian::little) : bytes_(bytes), order_(order) {}

  size_t position() const { return position_; }
  size_t remaining() const { return bytes_.size() - position_; }
  Bytes rest() const { return bytes_.subspan(position_); }
  std::endian order() const { return order_; }
  bool failed() const { return failed_; }

  std::optional<Bytes> bytes(size_t count) {
    if (count > remaining()) return fail();
    position_ += count;
    return bytes_.subspan(position_ - count, count);
  }

  std::optional<std::string_view> text(size_t count) {
    const auto taken = bytes(count);
    if (!taken) return std::nullopt;
    return AsText(*taken);
  }

  // A text that is led by its length.
  template <class Length>
  std::optional<std::string_view> countedText() {
    const auto length = read<Length>();
    return length ? text(*length) : std::nullopt;
  }

  // A reader of the next `count` bytes alone, in the same byte order.
  std::optional<ByteReader> section(size_t count) {
    const auto taken = bytes(count);
    if (!taken) return std::nullopt;
    return ByteReader(*taken, order_);
  }

  template <class T>
  std::optional<T> read() {
    const auto taken = bytes(sizeof(T));
    if (!taken) return std::nullopt;
    T value{};
    std::memcpy(&value, taken->data(), sizeof(T));
    if (order_ != std::endian::native) SwapBytes(value);
    return value;
  }

  template <class T>
  std::optional<std::vector<T>> list(size_t count) {
    if (count > remaining() / sizeof(T)) return fail();
    std::vector<T> items(count);
    for (T& item : items) item = *read<T>();
    return items;
  }

  bool skip(size_t count) { return bytes(count).has_value(); }
  bool skipPadding() { return skip(PadBytes(position_)); }

  bool seek(size_t position) {
    if (position > bytes_.size()) {
      failed_ = true;
      return false;
    }
    position_ = position;
    return true;
  }

 private:
  std::nullopt_t fail() {
    failed_ = true;
    return std::nullopt;
  }

  Bytes bytes_;
  std::endian order_;
  size_t position_ = 0;
  bool failed_ = false;
};

// Builds a byte string in one byte order. Padding is always zero.
class ByteWriter {
 public:
  explicit ByteWriter(std::endian order = std::endian::little) : order_(order) {}

  template <class T>
  ByteWriter& write(T value) {
    if (order_ != std::endian::native) SwapBytes(value);
    return append(BytesOf(value));
  }

  // A list of numbers or records, or a text.
  template <std::ranges::contiguous_range Range>
  ByteWriter& list(const Range& items) {
    if (order_ == std::endian::native || sizeof(std::ranges::range_value_t<Range>) == 1) return append(AsBytes(items));
    for (const auto& item : items) write(item);
    return *this;
  }

  // A text led by its length, which the caller has seen to fit.
  template <class Length, std::ranges::contiguous_range Text>
  ByteWriter& countedText(const Text& text) {
    return write(static_cast<Length>(std::ranges::size(text))).list(text);
  }

  ByteWriter& zeros(size_t count) {
    bytes_.resize(bytes_.size() + count);
    return *this;
  }

  ByteWriter& pad() { return zeros(PadBytes(bytes_.size())); }

  size_t size() const { return bytes_.size(); }
  Bytes bytes() const { return bytes_; }
  void clear() { bytes_.clear(); }
  std::vector<uint8_t> take() { return std::move(bytes_); }

 private:
  ByteWriter& append(Bytes more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
    return *this;
  }

  std::endian order_;
  std::vector<uint8_t> bytes_;
};

}  // namespace win16

#endif  // QUORIX_PLATFORM_BYTE_READER_H
