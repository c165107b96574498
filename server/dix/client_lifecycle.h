// The part of the client table's life that only the main loop and the dispatcher see.

#ifndef QUORIX_SERVER_DIX_CLIENT_LIFECYCLE_H
#define QUORIX_SERVER_DIX_CLIENT_LIFECYCLE_H

namespace quorix {

// The start of a generation: serverClient alone, with no resources.
void InitServerClient();
// Its end: every other client goes, retained ones too.
void KillAllClients();

// Frees the records of clients that have left the table. Never called under a request.
void FreeDepartedClients();

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_CLIENT_LIFECYCLE_H
