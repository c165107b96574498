#include "server/xie/engine/client_ref.h"

#include "include/client.h"

namespace quorix::xie {

ClientRec* ClientRef::get() const {
  const auto entry = entry_.lock();
  return entry && !entry->client->clientGone ? entry->client : nullptr;
}

}  // namespace quorix::xie
