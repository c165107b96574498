#include "server/os/request_buffer.h"

#include <new>

#include "include/wire/requests.h"

namespace quorix {

// A length of 0 counts as the header alone.
size_t ConnectionInput::nextLength(std::endian order) const {
  const auto header = ByteReader({buffer_.data() + start_, end_ - start_}, order).read<wire::RequestHeader>();
  return std::max(header ? header->length * size_t{4} : 0, sizeof(wire::RequestHeader));
}

ConnectionInput::State ConnectionInput::state(std::endian order) const {
  const size_t length = nextLength(order);
  if (length > kLargestRequest + 4) return State::TooLong;
  return length <= end_ - start_ ? State::Complete : State::Incomplete;
}

std::span<uint8_t> ConnectionInput::take(std::endian order) {
  const auto request = std::span(buffer_).subspan(start_, nextLength(order));
  start_ += request.size();
  return request;
}

void ConnectionInput::prepend(Bytes bytes) {
  makeRoom();
  if (buffer_.size() - end_ < bytes.size()) buffer_.resize(end_ + bytes.size());
  std::memmove(buffer_.data() + bytes.size(), buffer_.data(), end_);
  std::ranges::copy(bytes, buffer_.begin());
  filled(bytes.size());
}

std::optional<uint8_t> ConnectionInput::firstByte() const {
  if (start_ == end_) return std::nullopt;
  return buffer_[start_];
}

std::span<uint8_t> ConnectionInput::makeRoom() {
  // A client that fills its buffer sends a lot, and fewer, larger reads serve it better. Without the memory for that,
  // the requests already taken make room, unless the one being read needs more than there is.
  if (end_ == buffer_.size()) {
    try {
      buffer_.resize(std::min(buffer_.size() * 2, kLargestSize));
    } catch (const std::bad_alloc&) {
      if (start_ == 0) throw;
    }
  }
  std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
  end_ -= start_;
  start_ = 0;
  return std::span(buffer_).subspan(end_);
}

}  // namespace quorix
