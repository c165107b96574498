#include "server/fonts/path_walk.h"

#include "server/dix/font_hooks.h"
#include "server/os/client_sleep.h"

namespace quorix {

void RunPathWalk(ClientRec& client, std::shared_ptr<PathWalk> walk) {
  if (walk->proceed(client)) return;
  ClientSleep(client, [walk](ClientRec& sleeper) {
    if (sleeper.clientGone) DeleteClientFontStuff(sleeper);
    if (sleeper.clientGone || walk->proceed(sleeper)) ClientWakeup(sleeper);
    return true;
  });
}

}  // namespace quorix
