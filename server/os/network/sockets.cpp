#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/kernel/clock.h"
#include "server/os/log.h"
#include "server/os/network/socket_slots.h"

namespace quorix {
namespace {

using win16::NetEntry;

constexpr size_t kSocketSlots = 64;
constexpr size_t kLargestWrite = 32764;
constexpr size_t kMostPendingBytes = 1024;
constexpr int kCloseAttempts = 5;
constexpr uint32_t kCloseDelayMs = 5000;

struct NetSocketSlot {
  // Shared, so that a callback outlives the slot that it closes.
  std::shared_ptr<const SocketCallbacks> callbacks;
  std::vector<uint8_t> pending;
  bool flushed = false;   // The pending bytes have gone out, and onWriteReady has not been told.
  bool moreData = false;  // The last read filled its buffer.
  int closeAttempts = 0;
  uint32_t deadline = 0;  // Of the next attempt.

  bool closing() const { return closeAttempts > 0; }
};

std::map<int, NetSocketSlot> NetSocketTable;
win16::SocketMask AllSockets{};

NetSocketSlot* FindSlot(int socket) {
  const auto entry = NetSocketTable.find(socket);
  return entry == NetSocketTable.end() ? nullptr : &entry->second;
}

win16::NetParamBlock About(int socket) { return {.socket = static_cast<int16_t>(socket)}; }

win16::NetParamBlock About(int socket, Bytes data) {
  return {.count = static_cast<int32_t>(data.size()),
          .buffer = const_cast<uint8_t*>(data.data()),
          .socket = static_cast<int16_t>(socket)};
}

void Release(int socket, NetEntry how) {
  if (NetSocketTable.erase(socket) == 0) return;
  AllSockets[socket / 32] &= ~(1U << socket % 32);
  CallDriver(how, About(socket));
}

void Notify(int socket, std::function<void(int)> SocketCallbacks::*which) {
  const NetSocketSlot* slot = FindSlot(socket);
  const auto callbacks = slot ? slot->callbacks : nullptr;
  if (callbacks && *callbacks.*which) (*callbacks.*which)(socket);
}

int NetBufferWrite(NetSocketSlot& slot, Bytes bytes) {
  const Bytes kept = bytes.first(std::min(bytes.size(), kMostPendingBytes - slot.pending.size()));
  slot.pending.insert(slot.pending.end(), kept.begin(), kept.end());
  return static_cast<int>(kept.size());
}

// False on an error, after which the bytes can never go out.
bool NetFlushPending(int socket, NetSocketSlot& slot) {
  if (slot.pending.empty()) return true;
  const int written = DriverWrite(socket, slot.pending);
  slot.pending.erase(slot.pending.begin(), written < 0 ? slot.pending.end() : slot.pending.begin() + written);
  slot.flushed = written >= 0 && slot.pending.empty();
  return written >= 0;
}

void ServeSocket(int socket, NetSocketSlot& slot) {
  NetFlushPending(socket, slot);
  if (slot.closing()) {
    if (slot.pending.empty() || win16::TickReached(win16::GetTickCount(), slot.deadline)) NetDrvClose(socket);
    return;
  }
  const bool moreData = std::exchange(slot.moreData, false);
  if (std::exchange(slot.flushed, false)) Notify(socket, &SocketCallbacks::onWriteReady);
  if (moreData) Notify(socket, &SocketCallbacks::onReadReady);
}

void EndSocket(int socket, std::function<void(int)> SocketCallbacks::*which) {
  NetSocketSlot* slot = FindSlot(socket);
  if (!slot) return;
  slot->pending.clear();
  Notify(socket, which);
}

}  // namespace

int AdoptSocket(int socket) {
  if (socket <= 0) return -1;
  if (socket > win16::kLargestSocket) {
    ErrorF("Socket number %d too large. Connection closed\n", socket);
    CallDriver(NetEntry::ForceClose, About(socket));
    return -1;
  }
  if (SocketTableIsFull() && !FindSlot(socket)) {
    ErrorF("All %zu sockets are in use. Connection closed\n", kSocketSlots);
    CallDriver(NetEntry::Close, About(socket));
    return -1;
  }
  try {
    NetSocketTable[socket] = {};
  } catch (const std::bad_alloc&) {
    LogOutOfMemory("taking a socket");
    CallDriver(NetEntry::Close, About(socket));
    return -1;
  }
  AllSockets[socket / 32] |= 1U << socket % 32;
  return socket;
}

void NetSetCallbacks(int socket, SocketCallbacks callbacks) {
  if (NetSocketSlot* slot = FindSlot(socket)) slot->callbacks = std::make_shared<SocketCallbacks>(std::move(callbacks));
}

int NetDrvListen(int port) { return AdoptSocket(CallDriver(NetEntry::Listen, {.count = port})); }

int NetDrvOpen(int32_t host, std::string_view hostName, int port, int localPort, int lowestLocalPort) {
  std::string name(hostName);
  return AdoptSocket(CallDriver(NetEntry::Open, {.count = port,
                                                 .extra1 = localPort,
                                                 .extra2 = lowestLocalPort,
                                                 .buffer = reinterpret_cast<void*>(intptr_t{host}),
                                                 .buffer2 = name.data()}));
}

int NetDrvUdpOpenPort(int port) { return AdoptSocket(CallDriver(NetEntry::UdpOpenPort, {.count = port})); }

int DriverWrite(int socket, Bytes bytes) {
  const int written = CallDriver(NetEntry::Write, About(socket, bytes.first(std::min(bytes.size(), kLargestWrite))));
  if (written < 0) LogDriverMessages("write error", socket);
  return written;
}

int DriverRead(int socket, std::span<uint8_t> buffer) { return CallDriver(NetEntry::Read, About(socket, buffer)); }

void DriverClose(int socket) { CallDriver(NetEntry::Close, About(socket)); }

bool SocketTableIsFull() { return NetSocketTable.size() == kSocketSlots; }

size_t SocketSlotsInUse() { return NetSocketTable.size(); }

int NetDrvWrite(int socket, Bytes bytes) {
  NetSocketSlot* slot = FindSlot(socket);
  if (!slot) return 0;
  if (!NetFlushPending(socket, *slot)) return -1;
  bytes = bytes.first(std::min(bytes.size(), kLargestWrite));
  const int written = slot->pending.empty() ? DriverWrite(socket, bytes) : 0;
  return written < 0 ? written : written + NetBufferWrite(*slot, bytes.subspan(written));
}

int NetDrvRead(int socket, std::span<uint8_t> buffer) {
  NetSocketSlot* slot = FindSlot(socket);
  if (!slot) return 0;
  const int count = DriverRead(socket, buffer);
  slot->moreData = count > 0 && count == std::ssize(buffer);
  return count;
}

int NetDrvUdpSendto(int socket, const UdpTarget& target, Bytes datagram) {
  IpAddress address = target.address;
  win16::NetParamBlock values = About(socket, datagram);
  values.extra1 = target.broadcast;
  values.extra2 = target.port;
  values.buffer2 = &address;
  return CallDriver(NetEntry::UdpSendto, values);
}

int NetDrvUdpRecvfrom(int socket, UdpSender& sender, std::span<uint8_t> buffer) {
  win16::NetParamBlock values = About(socket, buffer);
  values.buffer2 = &sender.address;
  const int count = CallDriver(NetEntry::UdpRecvfrom, values);
  sender.port = values.extra2;
  return count;
}

void NetDrvClose(int socket) {
  NetSocketSlot* slot = FindSlot(socket);
  if (!slot) return;
  if (slot->pending.empty()) return Release(socket, NetEntry::Close);
  if (++slot->closeAttempts == kCloseAttempts) return NetDrvForceClose(socket);
  slot->callbacks = nullptr;
  slot->deadline = win16::GetTickCount() + kCloseDelayMs;
}

void NetDrvForceClose(int socket) { Release(socket, NetEntry::ForceClose); }

std::optional<Peer> NetDrvGetHostData(int socket) {
  win16::HostRecord record;
  win16::NetText name{};
  win16::NetParamBlock values{.buffer = &record, .buffer2 = &name, .socket = static_cast<int16_t>(socket)};
  if (CallDriver(NetEntry::GetHostData, values) != 1) return std::nullopt;
  return Peer{record.address, values.extra1 == 1};
}

bool NetDrvEvents() { return CallDriver(NetEntry::Events, {.buffer = &AllSockets}) > 0; }

void HandleSocketAccepted(int socket, int listener) {
  const NetSocketSlot* listening = FindSlot(listener);
  auto callbacks = listening ? listening->callbacks : nullptr;
  if (SocketTableIsFull() && callbacks && callbacks->onFull) {
    callbacks->onFull(socket);
    if (SocketTableIsFull()) return ErrorF("All %zu sockets are in use. Connection refused\n", kSocketSlots);
  }
  if (AdoptSocket(socket) < 0) return;
  // The listener has been closed since, so nobody wants the connection.
  if (!callbacks) return NetDrvClose(socket);
  FindSlot(socket)->callbacks = std::move(callbacks);
  HandleSocketConnected(socket);
}

void HandleSocketConnected(int socket) { Notify(socket, &SocketCallbacks::onConnect); }

void HandleSocketReadable(int socket) { Notify(socket, &SocketCallbacks::onReadReady); }

void HandleSocketError(int socket) { EndSocket(socket, &SocketCallbacks::onError); }

void HandleSocketClosed(int socket) { EndSocket(socket, &SocketCallbacks::onClosed); }

void ServeCallbackSockets() {
  for (auto entry = NetSocketTable.begin(); entry != NetSocketTable.end();) {
    const int socket = entry->first;
    ServeSocket(socket, entry->second);
    // A callback may have opened and closed any socket.
    entry = NetSocketTable.upper_bound(socket);
  }
}

std::optional<int> CallbackSocketsTimeout() {
  std::optional<int> timeout;
  for (const auto& [socket, slot] : NetSocketTable) {
    if (slot.closing() ? slot.pending.empty() : slot.moreData || slot.flushed) return 0;
    if (slot.closing()) timeout = Sooner(timeout, win16::TicksUntil(slot.deadline));
  }
  return timeout;
}

}  // namespace quorix
