// A new client's first exchange. A made-up request header is put in front of its bytes, so that the set-up is read,
// run and traced like any request: once for the fixed prefix, and again when the authorisation has arrived too.

#ifndef QUORIX_SERVER_DIX_CONNECTION_SETUP_H
#define QUORIX_SERVER_DIX_CONNECTION_SETUP_H

#include "include/client.h"

namespace quorix {

void BeginConnectionSetup(ClientRec& client);

// Stands in for the request vector until `setupDone`. Any error means that the client must be closed.
int ProcConnectionSetup(ClientRec& client);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_CONNECTION_SETUP_H
