// Bytes on their way from a client. They are read in large pieces, and requests run in place, one after another.

#ifndef QUORIX_SERVER_OS_REQUEST_BUFFER_H
#define QUORIX_SERVER_OS_REQUEST_BUFFER_H

#include <optional>
#include <span>
#include <vector>

#include "include/basics.h"

namespace quorix {

// One unit more is still read and refused with BadLength; anything longer closes the connection.
inline constexpr size_t kLargestRequest = 32760;

class ConnectionInput {
 public:
  enum class State { Incomplete, Complete, TooLong };
  // Of the next request.
  State state(std::endian order) const;

  // The next request, which must be complete. It stays where it is until more is read.
  std::span<uint8_t> take(std::endian order);
  // Makes the request last taken the next one again. Its length is read afresh.
  void putBack(std::span<const uint8_t> request) { start_ -= request.size(); }

  // Puts the bytes in front of those held.
  void prepend(Bytes bytes);
  // Of those held, if there is one.
  std::optional<uint8_t> firstByte() const;

  // Room for the next read, of which `filled` then says how much was used.
  bool full() const { return end_ - start_ == kLargestSize; }
  // Throws std::bad_alloc when the request being read needs a larger buffer and there is no memory for it.
  std::span<uint8_t> makeRoom();
  void filled(size_t count) { end_ += count; }

 private:
  static constexpr size_t kFirstSize = 4096;
  static constexpr size_t kLargestSize = 131072;

  size_t nextLength(std::endian order) const;

  std::vector<uint8_t> buffer_ = std::vector<uint8_t>(kFirstSize);
  size_t start_ = 0, end_ = 0;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_REQUEST_BUFFER_H
