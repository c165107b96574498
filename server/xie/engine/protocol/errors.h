// The extension's own errors. They carry more than the core's, so a handler sends them itself and then answers the
// dispatcher with what these routines return.

#ifndef QUORIX_SERVER_XIE_ENGINE_PROTOCOL_ERRORS_H
#define QUORIX_SERVER_XIE_ENGINE_PROTOCOL_ERRORS_H

#include "include/client.h"
#include "include/wire/xie_requests.h"
#include "server/xie/engine/photoflo.h"

namespace quorix::xie {

int SendXieResourceError(ClientRec& client, ErrorCode code, XID id);
int SendFloIDError(ClientRec& client, wire::FloName name);

// Sends the flo's recorded error to the client whose request is running.
int SendFloError(ClientRec& client, const PhotofloRec& flo);

// Sends it to the run client too, when that is another.
int SendFloErrorToBoth(ClientRec& client, const PhotofloRec& flo);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_PROTOCOL_ERRORS_H
