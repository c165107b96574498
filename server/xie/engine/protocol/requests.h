// The handlers of the extension's 26 requests. Each serves both byte orders.

#ifndef QUORIX_SERVER_XIE_ENGINE_PROTOCOL_REQUESTS_H
#define QUORIX_SERVER_XIE_ENGINE_PROTOCOL_REQUESTS_H

#include "include/client.h"

namespace quorix::xie {

// Called only through XieRequestTable, where the position, not the order here, sets the opcode. A
// handler returns a core error code for the dispatcher to send, or the client's status once it has
// replied or sent an extension error itself.
int ProcXieQueryImageExtension(ClientRec& client);
int ProcXieQueryTechniques(ClientRec& client);

int ProcXieCreateColorList(ClientRec& client);
int ProcXieDestroyColorList(ClientRec& client);
int ProcXiePurgeColorList(ClientRec& client);
int ProcXieQueryColorList(ClientRec& client);
int ProcXieCreateLUT(ClientRec& client);
int ProcXieDestroyLUT(ClientRec& client);
int ProcXieCreatePhotomap(ClientRec& client);
int ProcXieDestroyPhotomap(ClientRec& client);
int ProcXieQueryPhotomap(ClientRec& client);
int ProcXieCreateROI(ClientRec& client);
int ProcXieDestroyROI(ClientRec& client);
int ProcXieCreatePhotospace(ClientRec& client);
int ProcXieDestroyPhotospace(ClientRec& client);
// Takes stored photoflos only. An immediate one goes when its run ends.
int ProcXieDestroyPhotoflo(ClientRec& client);

int ProcXieExecuteImmediate(ClientRec& client);
int ProcXieCreatePhotoflo(ClientRec& client);
int ProcXieExecutePhotoflo(ClientRec& client);
int ProcXieModifyPhotoflo(ClientRec& client);
int ProcXieRedefinePhotoflo(ClientRec& client);
int ProcXiePutClientData(ClientRec& client);
int ProcXieGetClientData(ClientRec& client);
// For this and the two requests below, a name that matches no photoflo is not an error.
int ProcXieQueryPhotoflo(ClientRec& client);
int ProcXieAwait(ClientRec& client);
int ProcXieAbort(ClientRec& client);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_PROTOCOL_REQUESTS_H
