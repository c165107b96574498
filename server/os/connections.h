// The sockets of X clients, from the accept to the close. A connection whose peer has only stopped sending stays until
// the requests already sent have run and the replies have gone out. Once nothing can reach the peer any more, because a
// write failed or the peer reset the connection, the client is closed at once and what it left unrun is dropped.

#ifndef QUORIX_SERVER_OS_CONNECTIONS_H
#define QUORIX_SERVER_OS_CONNECTIONS_H

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "include/client.h"
#include "server/os/request_buffer.h"

namespace quorix {

struct ConnectionOutput {
  std::vector<uint8_t> buffer;
  size_t sent = 0;
  bool blocked = false;  // The last write took nothing.
  bool broken = false;   // Whatever is written now is dropped.
  // The reply under way: how many of its bytes are still to come, and where it began in `buffer`, while none of it
  // has been sent.
  size_t replyOwed = 0;
  std::optional<size_t> replyStart;

  size_t waiting() const { return buffer.size() - sent; }
};

struct OsCommRec {
  int socket = 0;
  ClientRec* client = nullptr;       // Null until the first data comes.
  std::optional<uint32_t> connTime;  // When the wait for its set-up began; none once it is authorised.
  std::optional<uint32_t> endTime;   // When the peer was found to have gone.
  bool readable = false;             // The driver may have more.
  bool ignored = false;
  ConnectionInput input;
  ConnectionOutput output;
};

const std::vector<std::unique_ptr<OsCommRec>>& Connections();

// The first generation's start, which ends the process with status 1 when the network fails, and that of the others.
void CreateWellKnownSockets();
void ResetWellKnownSockets();

// Nothing when the client may come in, or else the reason to give it.
std::optional<std::string_view> ClientAuthorized(ClientRec& client, std::string_view protocol, Bytes data);

// The record, and so the running request, lasts until the wait loop's next pass.
void CloseDownConnection(ClientRec& client);
// Closes those that have not finished their set-up in a minute.
void CloseStaleConnections();
// Nothing can be sent any more, and the peer will add nothing to what it has sent. The client is closed after the
// request that runs now.
void MarkConnectionBroken(OsCommRec& connection);

// Whether the client has a whole request that may run now.
bool HasRequest(const ClientRec& client);
// Reads once if no whole request is waiting.
void ReadRequestFromClient(ClientRec& client);

// Whether a connection has come that the wait loop has not taken up yet.
bool NewcomerWaiting();

// For the wait loop, outside any request: closes the connections that are done, and lists the clients to serve.
void ServeConnections(std::vector<int>& ready);
// In how many milliseconds that is due even if the driver stays silent.
std::optional<int> ConnectionsTimeout();

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_CONNECTIONS_H
