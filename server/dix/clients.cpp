#include "server/dix/clients.h"

#include <memory>
#include <span>
#include <utility>

#include "server/dix/client_lifecycle.h"
#include "server/dix/connection_setup.h"
#include "server/dix/events/active_grabs.h"
#include "server/dix/events/delivery.h"
#include "server/dix/font_hooks.h"
#include "server/dix/frontend_hooks.h"
#include "server/dix/resources.h"
#include "server/dix/window_manager_hooks.h"
#include "server/dix/windows/selections.h"
#include "server/os/client_sleep.h"
#include "server/os/connections.h"
#include "server/os/core_hooks.h"
#include "server/os/dispatch_state.h"

namespace quorix {

std::array<ClientRec*, MAXCLIENTS> clients{};
int currentMaxClients = 0;
ClientRec* serverClient = nullptr;

namespace {

// Those in the table, and those that have left it but may still be in use under a request or by queued work.
std::vector<std::unique_ptr<ClientRec>> records;
// Window procedures run while a client's windows are destroyed, and may ask to close it again.
std::array<bool, MAXCLIENTS> beingClosed{};

// What is left of a close. Memory running out half way leaves the rest to be done between requests.
struct PendingClose {
  bool disconnect = false;
  bool remove = false;
  bool lastCheck = false;  // Whether the server ends or resets when this was the last client.
};
std::array<PendingClose, MAXCLIENTS> pendingCloses{};

bool IsInTable(const ClientRec& client) { return clients[client.index] == &client; }

// Nothing is in the table until the client has all that it needs.
void Enter(ClientRec& client) {
  InitClientResources(client);
  clients[client.index] = &client;
  currentMaxClients = std::max(currentMaxClients, client.index + 1);
}

void Disconnect(ClientRec& client) {
  if (grabClient == &client) grabClient = nullptr;
  DeleteClientFromAnySelections(client);
  ReleaseActiveGrabs(client);
  DeleteClientFontStuff(client);
  client.clientGone = true;
  if (client.osPrivate) CloseDownConnection(client);
  ClientSignal(client);
}

void Remove(ClientRec& client) {
  FreeClientResources(client);
  clients[client.index] = nullptr;
  while (!clients[currentMaxClients - 1]) --currentMaxClients;
}

bool AnyClientIsRunning() {
  return std::ranges::any_of(clients,
                             [](const ClientRec* client) { return client && client->setupDone && client->osPrivate; });
}

void LastClientLeft() {
  if (AutoExitChosen()) {
    dispatchException |= DE_TERMINATE;
  } else if (!LocalWMRunning) {
    dispatchException |= DE_RESET;
  }
}

// Each step is marked done only once it has run to its end; a step run again picks up where it stopped.
void FinishClose(ClientRec& client) {
  const ScopedValue closing(beingClosed[client.index], true);
  PendingClose& pending = pendingCloses[client.index];
  if (pending.disconnect) {
    Disconnect(client);
    pending.disconnect = false;
  }
  if (pending.remove) {
    Remove(client);
    pending.remove = false;
  }
  if (std::exchange(pending.lastCheck, false) && client.setupDone && !AnyClientIsRunning()) LastClientLeft();
  WMClientGone(client);
}

}  // namespace

void InitServerClient() {
  static ClientRec own;
  own = {.closeDownMode = RetainPermanent};
  serverClient = &own;
  Enter(own);
}

ClientRec* NextAvailableClient(OsCommRec& connection) {
  const auto index = static_cast<int>(std::ranges::find(clients, nullptr) - clients.begin());
  if (index == MAXCLIENTS) return nullptr;
  // What can run out of memory comes first, and leaves nothing behind when it does.
  records.reserve(records.size() + 1);
  auto record = std::make_unique<ClientRec>();
  ClientRec& client = *record;
  client.index = index;
  client.clientAsMask = static_cast<XID>(index) << kClientIdShift;
  client.osPrivate = &connection;
  BeginConnectionSetup(client);
  records.push_back(std::move(record));
  Enter(client);
  return &client;
}

void CloseDownClient(ClientRec& client) {
  if (&client == serverClient || !IsInTable(client) || beingClosed[client.index]) return;
  PendingClose& pending = pendingCloses[client.index];
  if (!pending.disconnect && !pending.remove) {
    const bool removes = client.clientGone || client.closeDownMode == DestroyAll;
    pending = {.disconnect = !client.clientGone, .remove = removes, .lastCheck = !client.clientGone && removes};
  }
  FinishClose(client);
}

void CloseDownRetainedResources() {
  for (ClientRec* client : clients) {
    if (client && client->clientGone && client->closeDownMode == RetainTemporary) CloseDownClient(*client);
  }
}

void KillAllClients() {
  // The first close of a client that retains its resources only disconnects it.
  while (currentMaxClients > 1) {
    for (ClientRec* client : clients) {
      if (client) CloseDownClient(*client);
    }
  }
  ProcessWorkQueue();
  FreeDepartedClients();
}

void FreeDepartedClients() {
  for (ClientRec* client : std::span(clients).first(currentMaxClients)) {
    if (!client) continue;
    const PendingClose& pending = pendingCloses[client->index];
    if ((pending.disconnect || pending.remove) && !beingClosed[client->index]) FinishClose(*client);
  }
  std::erase_if(records, [](const auto& client) { return !IsInTable(*client) && !ClientIsAsleep(*client); });
}

void SendErrorToClient(ClientRec& client, uint8_t majorOpcode, uint16_t minorOpcode, uint32_t badValue, int errorCode) {
  const wire::Event error = wire::MakeEvent(wire::ErrorEvent{.errorCode = static_cast<uint8_t>(errorCode),
                                                             .sequence = client.sequence,
                                                             .badValue = badValue,
                                                             .minorOpcode = minorOpcode,
                                                             .majorOpcode = majorOpcode});
  WriteEventsToClient(client, {&error, 1});
}

}  // namespace quorix
