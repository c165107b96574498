// The table of clients, and their coming and going.

#ifndef QUORIX_SERVER_DIX_CLIENTS_H
#define QUORIX_SERVER_DIX_CLIENTS_H

#include <array>

#include "include/client.h"

namespace quorix {

// By index; null where there is none. Entry 0 is serverClient.
extern std::array<ClientRec*, MAXCLIENTS> clients;
extern int currentMaxClients;  // One above the highest index in use.

// The server's own client, which also acts for the local window manager.
extern ClientRec* serverClient;

// Null when the id's owner has left and retained nothing.
inline ClientRec* ClientOf(XID id) { return clients[ClientIndexOf(id)]; }

// Asks the dispatcher to close the client once none of its requests is running.
inline void MarkClientException(ClientRec& client) { client.noClientException = -1; }

// Safe under the client's own running request: the record outlives it.
void CloseDownClient(ClientRec& client);
void CloseDownRetainedResources();

void SendErrorToClient(ClientRec& client, uint8_t majorOpcode, uint16_t minorOpcode, uint32_t badValue, int errorCode);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_CLIENTS_H
