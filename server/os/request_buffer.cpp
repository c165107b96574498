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
  const size_t length = nextLength(order), held = end_ - start_;
  // The header is enough to refuse a request that is too long.
  const bool complete = length <= held || (length > kLargestRequest && held >= sizeof(wire::RequestHeader));
  return complete ? State::Complete : State::Incomplete;
}

std::span<uint8_t> ConnectionInput::take(std::endian order) {
  roomAwaited_ = false;
  const size_t length = nextLength(order);
  if (length > kLargestRequest) return refuse(length);
  const auto request = std::span(buffer_).subspan(start_, length);
  start_ += length;
  return request;
}

std::span<uint8_t> ConnectionInput::refuse(size_t length) {
  const auto header = std::span(buffer_).subspan(start_, sizeof(wire::RequestHeader));
  start_ += header.size();
  unwanted_ = length - header.size();
  drop(end_ - start_);
  return header;
}

// From the newest bytes, which are the first that follow the refused request. The request last taken stays in place.
void ConnectionInput::drop(size_t count) {
  const size_t dropped = std::min(count, unwanted_);
  const size_t from = end_ - count;
  std::memmove(buffer_.data() + from, buffer_.data() + from + dropped, count - dropped);
  end_ -= dropped;
  unwanted_ -= dropped;
}

void ConnectionInput::prepend(Bytes bytes) {
  makeRoom();
  if (buffer_.size() - end_ < bytes.size()) buffer_.resize(end_ + bytes.size());
  std::memmove(buffer_.data() + bytes.size(), buffer_.data(), end_);
  std::ranges::copy(bytes, buffer_.begin());
  // Not read from the client, so none of it belongs to a refused request still arriving.
  end_ += bytes.size();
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
