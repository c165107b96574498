#include "server/os/connections.h"

#include <algorithm>
#include <array>
#include <new>
#include <span>

#include "platform/kernel/clock.h"
#include "platform/kernel/process.h"
#include "server/os/access/authorization.h"
#include "server/os/access/host_access.h"
#include "server/os/access/xdmcp.h"
#include "server/os/client_output.h"
#include "server/os/core_hooks.h"
#include "server/os/dispatch_state.h"
#include "server/os/listener.h"
#include "server/os/log.h"
#include "server/os/network/event_ring.h"
#include "server/os/network/socket_slots.h"
#include "server/os/setup_protocol.h"

namespace quorix {
namespace {

using InputState = ConnectionInput::State;

constexpr uint32_t kConnectionTimeoutMs = 60000;
// A suspended client may never be resumed, so the requests that it left behind wait only this long.
constexpr uint32_t kSuspendedGraceMs = 2000;
// A client with more than this to read gets no more work done until it has caught up.
constexpr size_t kLargeBacklog = 8 << 20;
constexpr int kNetworkFailureStatus = 1;

std::vector<std::unique_ptr<OsCommRec>> connections;
std::vector<std::unique_ptr<OsCommRec>> closedConnections;

OsCommRec* FindConnection(int socket) {
  const auto entry = std::ranges::find(connections, socket, &OsCommRec::socket);
  return entry == connections.end() ? nullptr : entry->get();
}

// Allocates nothing: the room was made when the connection was listed.
void CloseDownFileDescriptor(OsCommRec& connection) {
  NetDrvClose(connection.socket);
  const auto entry = std::ranges::find(connections, &connection, &std::unique_ptr<OsCommRec>::get);
  closedConnections.push_back(std::move(*entry));
  connections.erase(entry);
  ListenerHasRoom();
}

// Every connection listed may be closed before the next pass, so the list of those closed has room for them all.
OsCommRec& ListConnection(int socket) {
  closedConnections.reserve(closedConnections.size() + connections.size() + 1);
  connections.reserve(connections.size() + 1);
  return *connections.emplace_back(
      std::make_unique<OsCommRec>(OsCommRec{.socket = socket, .connTime = win16::GetTickCount()}));
}

// A client with thousands of windows is taken apart over several passes, each this long at most, so that the others
// are answered meanwhile. A pass in which others are ready to run takes only a short slice before it serves them.
constexpr uint32_t kTeardownSliceMs = 20;
constexpr uint32_t kSharedTeardownSliceMs = 2;
uint32_t teardownSliceEnd = 0;

void Close(OsCommRec& connection) {
  if (!connection.client) return CloseDownFileDescriptor(connection);
  if (!ReleaseClientWindows(*connection.client, teardownSliceEnd)) return;
  // The windows' destruction may have closed the client already.
  if (connection.client) CloseDownClient(*connection.client);
}

// Closing one connection may close others, so each is looked up again. The sockets are noted without memory: the
// silent ones are closed as a newcomer comes, which is when memory may have run out.
template <class Predicate>
void CloseEach(Predicate done) {
  std::array<int, win16::kLargestSocket> sockets{};
  size_t count = 0;
  for (const auto& connection : connections) {
    if (done(*connection)) sockets.at(count++) = connection->socket;
  }
  for (const int socket : std::span(sockets).first(count)) {
    if (OsCommRec* connection = FindConnection(socket)) Close(*connection);
  }
}

// Nothing is sent unless the byte names a byte order, nor when there is no memory to say it.
void TellServerFull(int socket, uint8_t byteOrder) {
  const auto order = ByteOrderNamed(byteOrder);
  if (!order) return;
  constexpr std::string_view kReason = "Maximum number of clients reached";
  try {
    DriverWrite(socket, ByteWriter(*order).write(RefusalPrefix(kReason)).list(kReason).pad().bytes());
  } catch (const std::bad_alloc&) {
    LogOutOfMemory("refusing a connection");
  }
}

// The first byte may have come with the connection, and then it has been read already.
void ErrorConnMax(int socket, std::optional<uint8_t> held) {
  std::array<uint8_t, 1> first{};
  if (held) {
    first[0] = *held;
  } else if (DriverRead(socket, first) != 1) {
    return;
  }
  TellServerFull(socket, first[0]);
}

// Connections that find every socket slot taken are told why once their first byte has come. They take no slot
// meanwhile, and wait for it only briefly. Only a few wait at a time, so that they cannot take the driver's sockets
// from those that come when a slot is free again: beyond that the oldest, which has been silent longest, is closed
// without a word, and a peer that keeps them silent cannot keep the reason from those that follow.
constexpr uint32_t kTurnedAwayWaitMs = 1000;
constexpr size_t kMostTurnedAway = 16;

struct TurnedAway {
  int socket = 0;
  uint32_t deadline = 0;
};
std::vector<TurnedAway> turnedAway;

// True once the connection has been told, or has waited long enough.
bool TryToTell(const TurnedAway& waiting) {
  std::array<uint8_t, 1> first{};
  const int count = DriverRead(waiting.socket, first);
  if (count == 0 && win16::TicksUntil(waiting.deadline) > 0) return false;
  if (count == 1) TellServerFull(waiting.socket, first[0]);
  DriverClose(waiting.socket);
  return true;
}

void TurnAway(int socket) {
  const TurnedAway waiting{.socket = socket, .deadline = win16::GetTickCount() + kTurnedAwayWaitMs};
  if (TryToTell(waiting)) return;
  if (turnedAway.size() == kMostTurnedAway) {
    DriverClose(turnedAway.front().socket);
    turnedAway.erase(turnedAway.begin());
  }
  turnedAway.push_back(waiting);
}

// A newcomer that cannot have its client record is refused and closed at once, so that its slot is free again.
void EstablishNewConnection(OsCommRec& connection) {
  connection.connTime = win16::GetTickCount();
  CloseStaleConnections();
  try {
    if (!ListenerIsLost()) connection.client = NextAvailableClient(connection);
  } catch (const std::bad_alloc&) {
    LogOutOfMemory("setting up a client");
  }
  if (connection.client) return;
  ErrorConnMax(connection.socket, connection.input.firstByte());
  CloseDownFileDescriptor(connection);
}

void ReadInput(OsCommRec& connection) {
  std::span<uint8_t> room;
  try {
    room = connection.input.makeRoom();
  } catch (const std::bad_alloc&) {
    // A client that is only reading ahead has requests to run first, which leave room once they have been taken. The
    // connection stays readable for then.
    const ClientRec* client = connection.client;
    if (client && connection.input.state(client->byteOrder()) == InputState::Complete) {
      connection.input.awaitRoom();
      return;
    }
    // The rest of a request cannot be taken in, and the protocol has no error to give for that.
    if (client) ErrorF("Closing client %d: no memory for its next request\n", client->index);
    MarkConnectionBroken(connection);
    connection.readable = false;
    return;
  }
  const int count = DriverRead(connection.socket, room);
  if (count < 0) MarkConnectionBroken(connection);
  if (count > 0) connection.input.filled(count);
  connection.readable = count == std::ssize(room);
}

// A client sends its set-up as soon as it has connected, so that is looked for at once: waiting for the driver to tell
// of it would leave the newcomer behind a whole turn of a busy client.
// One that cannot even have its record is refused as well, and gives its slot back.
void OnConnect(int socket) {
  OsCommRec* listed = nullptr;
  try {
    listed = &ListConnection(socket);
  } catch (const std::bad_alloc&) {
    LogOutOfMemory("accepting a connection");
    ErrorConnMax(socket, std::nullopt);
    return NetDrvClose(socket);
  }
  OsCommRec& connection = *listed;
  ListenerAccepted(socket);
  ReadInput(connection);
  if (connection.input.firstByte()) EstablishNewConnection(connection);
}

void OnReadable(int socket) {
  OsCommRec* connection = FindConnection(socket);
  if (!connection) return;
  connection->readable = true;
  if (!connection->client) EstablishNewConnection(*connection);
}

// Connections that do not finish their set-up must not keep everybody out until the minute is up: the oldest of them
// gives way to the newcomer. Without one, the newcomer is turned away.
void OnFull(int socket) {
  const auto oldest =
      std::ranges::find_if(connections, [](const auto& connection) { return connection->connTime.has_value(); });
  if (oldest != connections.end()) Close(**oldest);
  if (SocketTableIsFull()) TurnAway(socket);
}

// The client is closed later, since this may run under one of its own requests.
void OnClosed(int socket) {
  OsCommRec* connection = FindConnection(socket);
  if (!connection) return ListenerClosed(socket);
  if (!connection->client) return CloseDownFileDescriptor(*connection);
  if (!connection->endTime) connection->endTime = win16::GetTickCount();
}

void OnError(int socket) {
  if (OsCommRec* connection = FindConnection(socket)) MarkConnectionBroken(*connection);
  OnClosed(socket);
}

InputState StateOf(const OsCommRec& connection) {
  return connection.input.state(connection.client ? connection.client->byteOrder() : std::endian::native);
}

bool MayRun(const OsCommRec& connection) {
  return connection.client && !connection.ignored && connection.client->noClientException == Success &&
         (!grabClient || grabClient == connection.client) && connection.output.waiting() < kLargeBacklog;
}

bool IsReady(const OsCommRec& connection) {
  return MayRun(connection) && (connection.readable || StateOf(connection) == InputState::Complete);
}

// The driver tells of a close only after the data, so that is read even while it cannot run.
bool ShouldReadAhead(const OsCommRec& connection) {
  return connection.readable && !MayRun(connection) && !connection.input.full();
}

std::optional<int> GraceLeft(const OsCommRec& connection) {
  if (!connection.ignored || !connection.endTime) return std::nullopt;
  return win16::TicksUntil(*connection.endTime + kSuspendedGraceMs);
}

bool IsDone(const OsCommRec& connection) {
  if (!connection.client) return false;
  if (connection.client->noClientException != Success || GraceLeft(connection) == 0) return true;
  const InputState state = StateOf(connection);
  return connection.endTime && !connection.readable && state == InputState::Incomplete &&
         connection.output.waiting() == 0;
}

}  // namespace

const std::vector<std::unique_ptr<OsCommRec>>& Connections() { return connections; }

void CreateWellKnownSockets() {
  if (!StartListener({.onConnect = OnConnect,
                      .onError = OnError,
                      .onClosed = OnClosed,
                      .onReadReady = OnReadable,
                      .onFull = OnFull})) {
    while (const auto message = NetDrvGetLastError()) {
      ErrorF("Network error: %s\n", message->c_str());
      win16::ReportToTerminal(*message);
    }
    constexpr const char* kVerdict = "Fatal network error. Cannot start network.";
    ErrorF("%s\n", kVerdict);
    win16::ReportToTerminal(kVerdict);
    win16::ExitProcess(kNetworkFailureStatus);
  }
  LoadHostAccessList();
  ResetHosts();
}

void ResetWellKnownSockets() {
  ResetAuthorization();
  ResetHosts();
  XdmcpReset();
}

std::optional<std::string_view> ClientAuthorized(ClientRec& client, std::string_view protocol, Bytes data) {
  OsCommRec& connection = *client.osPrivate;
  const auto authorization = CheckAuthorization(protocol, data);
  // The display manager's own connection makes its host valid.
  XdmcpOpenDisplay(connection.socket, authorization);
  const auto peer = NetDrvGetHostData(connection.socket);
  if (!authorization && !ValidHost(peer)) {
    ErrorF("Refused a connection from %s\n", peer ? win16::DottedAddress(peer->address).c_str() : "an unknown host");
    return "Client is not authorized to connect to Server";
  }
  connection.connTime.reset();
  return std::nullopt;
}

void CloseDownConnection(ClientRec& client) {
  OsCommRec& connection = *client.osPrivate;
  FlushClient(connection);
  client.osPrivate = nullptr;
  connection.client = nullptr;
  // The session's end may run out of memory, and the connection is let go first so that its slot comes back anyway.
  const int socket = connection.socket;
  CloseDownFileDescriptor(connection);
  XdmcpCloseDisplay(socket);
}

void CloseStaleConnections() {
  CloseEach([now = win16::GetTickCount()](const OsCommRec& connection) {
    return connection.connTime && now - *connection.connTime >= kConnectionTimeoutMs;
  });
}

void MarkConnectionBroken(OsCommRec& connection) {
  // Its replies would go nowhere, and a client that died with requests queued could keep the processor for seconds.
  if (connection.client) connection.client->noClientException = -1;
  connection.output = {.broken = true};
  connection.readable = true;
  if (!connection.endTime) connection.endTime = win16::GetTickCount();
}

bool HasRequest(const ClientRec& client) {
  return client.osPrivate && MayRun(*client.osPrivate) && StateOf(*client.osPrivate) == InputState::Complete;
}

void ReadRequestFromClient(ClientRec& client) {
  OsCommRec* connection = client.osPrivate;
  if (connection && connection->readable && StateOf(*connection) == InputState::Incomplete) ReadInput(*connection);
}

bool NewcomerWaiting() { return RingHoldsNewConnection(); }

void ServeConnections(std::vector<int>& ready) {
  closedConnections.clear();
  std::erase_if(turnedAway, TryToTell);
  const bool othersReady =
      std::ranges::any_of(connections, [](const auto& connection) { return IsReady(*connection); });
  teardownSliceEnd = win16::GetTickCount() + (othersReady ? kSharedTeardownSliceMs : kTeardownSliceMs);
  CloseEach(IsDone);
  ListenAgainIfDue();
  for (const auto& connection : connections) {
    if (ShouldReadAhead(*connection)) ReadInput(*connection);
    if (IsReady(*connection)) ready.push_back(connection->client->index);
  }
}

std::optional<int> ConnectionsTimeout() {
  std::optional<int> timeout = ListenerTimeout();
  for (const TurnedAway& waiting : turnedAway) timeout = Sooner(timeout, win16::TicksUntil(waiting.deadline));
  for (const auto& connection : connections) {
    if (IsReady(*connection) || ShouldReadAhead(*connection) || IsDone(*connection)) return 0;
    timeout = Sooner(timeout, GraceLeft(*connection));
  }
  return timeout;
}

}  // namespace quorix
