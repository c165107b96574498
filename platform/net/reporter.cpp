/*
 * Gathers event records in a waiting vector, in the byte form the ring uses, and lets publish move
 * as many whole ones into the ring as fit. Records carry no length, so each walk works out a
 * record's size from its type, and queue and SizeOf must agree on it. The ring's head is only ever
 * reset here, once it has met the tail. Log messages go through a separate queue, which drops its
 * oldest when full.
 */
#include "platform/net/reporter.h"

#include <algorithm>

#include "platform/user/messages.h"

namespace win16::net {
namespace {

constexpr size_t kMostMessages = 64;

NetEvent TypeOf(Bytes record) { return *ByteReader(record).read<NetEvent>(); }

bool IsLookup(NetEvent type) { return type == NetEvent::LookupDone || type == NetEvent::LookupFailed; }

size_t SizeOf(Bytes record) {
  const NetEvent type = TypeOf(record);
  if (IsLookup(type)) return sizeof type + sizeof(LookupEvent);
  return sizeof type + (type == NetEvent::Accepted ? sizeof(AcceptEvent) : sizeof(SocketEvent));
}

// Every field of a socket's event is a socket number.
void EraseSocket(std::span<uint8_t> records, int16_t socket) {
  for (; !records.empty(); records = records.subspan(SizeOf(records))) {
    if (IsLookup(TypeOf(records))) continue;
    // An accept names both the new socket and its listener, so each number is checked. Closing 5
    // turns an accept of 7 by 5 into 7 by 0, and the record keeps its length for the next walk.
    for (size_t offset = sizeof(NetEvent); offset < SizeOf(records); offset += sizeof socket) {
      const auto field = records.subspan(offset, sizeof socket);
      if (std::ranges::equal(field, BytesOf(socket))) std::ranges::fill(field, 0);
    }
  }
}

}  // namespace

void Reporter::queue(NetEvent type, Bytes body, unsigned message) {
  // Room for the whole record first, so that memory running out cannot leave half of one to spoil those after it.
  const size_t needed = waiting_.size() + sizeof type + body.size();
  if (needed > waiting_.capacity()) waiting_.reserve(std::max(needed, 2 * waiting_.capacity()));
  for (const Bytes part : {BytesOf(type), body}) waiting_.insert(waiting_.end(), part.begin(), part.end());
  wake(message);
}

void Reporter::wake(unsigned message) {
  // A failed post leaves posted_ false, so the next event tries again.
  if (window_ && !posted_) posted_ = PostMessage(window_, message);
}

void Reporter::withdraw(int socket) {
  EraseSocket({ring_.records.begin() + ring_.head, ring_.records.begin() + ring_.tail}, static_cast<int16_t>(socket));
  EraseSocket(waiting_, static_cast<int16_t>(socket));
}

bool Reporter::publish() {
  posted_ = false;
  // The ring starts afresh whenever the server has emptied it, so it never needs to wrap.
  if (ring_.head == ring_.tail) ring_.head = ring_.tail = 0;
  const size_t room = ring_.records.size() - static_cast<size_t>(ring_.tail);
  size_t taken = 0;
  while (taken < waiting_.size()) {
    const size_t size = SizeOf(Bytes(waiting_).subspan(taken));
    // Stopping at the first record that does not fit keeps the order and splits none. With room
    // for 10 bytes and records of 4, two go and the third waits.
    if (taken + size > room) break;
    taken += size;
  }
  const auto end = waiting_.begin() + static_cast<ptrdiff_t>(taken);
  std::copy(waiting_.begin(), end, ring_.records.begin() + ring_.tail);
  waiting_.erase(waiting_.begin(), end);
  ring_.tail = static_cast<int16_t>(ring_.tail + taken);
  return ring_.head != ring_.tail;
}

void Reporter::addMessage(int socket, std::string text) {
  if (messages_.size() == kMostMessages) messages_.pop_front();
  messages_.push_back({socket, std::move(text)});
}

std::optional<std::string> Reporter::takeMessage(int socket) {
  const auto message =
      socket == kAnySocket ? messages_.begin() : std::ranges::find(messages_, socket, &Message::socket);
  if (message == messages_.end()) return std::nullopt;
  // Moved out first, since erasing destroys the message.
  std::string text = std::move(message->text);
  messages_.erase(message);
  return text;
}

}  // namespace win16::net
