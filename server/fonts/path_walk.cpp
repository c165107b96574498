#include "server/fonts/path_walk.h"

#include <new>

#include "server/dix/clients.h"
#include "server/dix/font_hooks.h"
#include "server/os/client_sleep.h"

namespace quorix {
namespace {

// Memory running out after the request has gone to sleep ends the walk as it would have ended the request.
bool ProceedOrFail(ClientRec& client, PathWalk& walk) {
  try {
    return walk.proceed(client);
  } catch (const std::bad_alloc&) {
    if (&client != serverClient) SendErrorToClient(client, walk.majorOpcode(), 0, walk.errorValue(), BadAlloc);
    return true;
  }
}

}  // namespace

void RunPathWalk(ClientRec& client, std::shared_ptr<PathWalk> walk) {
  if (walk->proceed(client)) return;
  ClientSleep(client, [walk](ClientRec& sleeper) {
    if (sleeper.clientGone) DeleteClientFontStuff(sleeper);
    if (sleeper.clientGone || ProceedOrFail(sleeper, *walk)) ClientWakeup(sleeper);
    return true;
  });
}

}  // namespace quorix
