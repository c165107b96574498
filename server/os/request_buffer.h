// Bytes on their way from a client. They are read in large pieces, and requests run in place, one after another.

#ifndef QUORIX_SERVER_OS_REQUEST_BUFFER_H
#define QUORIX_SERVER_OS_REQUEST_BUFFER_H

#include <optional>
#include <span>
#include <vector>

#include "include/basics.h"

namespace quorix {

// A longer request is refused with BadLength once its header is in; the rest of it is read and dropped.
inline constexpr size_t kLargestRequest = 32760;

class ConnectionInput {
 public:
  enum class State { Incomplete, Complete };
  // Of the next request.
  State state(std::endian order) const;

  // The next request, which must be complete. It stays where it is until more is read. Of one that is too long, only
  // the header is kept.
  std::span<uint8_t> take(std::endian order);
  // Makes the request last taken the next one again. Its length is read afresh.
  void putBack(std::span<const uint8_t> request) { start_ -= request.size(); }

  // Puts the bytes in front of those held.
  void prepend(Bytes bytes);
  // Of those held, if there is one.
  std::optional<uint8_t> firstByte() const;

  // Room for the next read, of which `filled` then says how much was used.
  bool full() const { return end_ - start_ == kLargestSize || roomAwaited_; }
  // Throws std::bad_alloc when the request being read needs a larger buffer and there is no memory for it.
  std::span<uint8_t> makeRoom();
  void filled(size_t count) {
    end_ += count;
    if (unwanted_) drop(count);
  }
  // The buffer counts as full until a request is taken, which leaves room without more memory.
  void awaitRoom() { roomAwaited_ = true; }

 private:
  static constexpr size_t kFirstSize = 4096;
  static constexpr size_t kLargestSize = 131072;

  size_t nextLength(std::endian order) const;
  // The header of a request too long to keep; the rest is dropped as it comes.
  std::span<uint8_t> refuse(size_t length);
  void drop(size_t count);

  std::vector<uint8_t> buffer_ = std::vector<uint8_t>(kFirstSize);
  size_t start_ = 0, end_ = 0;
  size_t unwanted_ = 0;  // Bytes still to come of a request too long to keep.
  bool roomAwaited_ = false;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_REQUEST_BUFFER_H
