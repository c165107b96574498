#include "server/dix/resources.h"

#include <algorithm>
#include <map>
#include <new>
#include <vector>

#include "platform/kernel/clock.h"
#include "server/dix/clients.h"
#include "server/dix/windows/save_sets.h"
#include "server/os/core_hooks.h"
#include "server/os/log.h"

namespace quorix {
namespace {

constexpr XID SERVER_BIT = 0x20000000;
constexpr XID kOverflowBits = 0x60000000;
constexpr XID kFirstServerId = 32;

struct ResourceRec {
  RESTYPE type;
  std::shared_ptr<void> value;
};

using Entries = std::multimap<XID, ResourceRec>;

struct ClientResourceRec {
  bool inUse = false;
  Entries resources;  // Ordered, so that no choice of ids can make lookups slow.
  XID fakeID = 0;     // Where the search for a server-made id starts.
};

std::array<ClientResourceRec, MAXCLIENTS> clientTable;
std::vector<untyped::DeleteFunction> DeleteFuncs;

Entries& EntriesOf(XID id) { return clientTable[ClientIndexOf(id)].resources; }

Entries::iterator Find(XID id, RESTYPE type) {
  Entries& entries = EntriesOf(id);
  for (auto entry = entries.lower_bound(id); entry != entries.end() && entry->first == id; ++entry) {
    if (entry->second.type == type) return entry;
  }
  return entries.end();
}

template <class Value>
void SetDeleteFunction(ResourceType<Value> type, void (*onDelete)(Value&, XID)) {
  DeleteFuncs[type.code] = [onDelete](void* value, XID id) { onDelete(*static_cast<Value*>(value), id); };
}

void ResetResourceTypes() {
  DeleteFuncs.assign(RT_PASSIVEGRAB.code + 1, nullptr);
  SetDeleteFunction(RT_WINDOW, DeleteWindow);
  SetDeleteFunction(RT_COLORMAP, FreeColormap);
  SetDeleteFunction(RT_CMAPENTRY, FreeClientPixels);
  SetDeleteFunction(RT_OTHERCLIENT, OtherClientGone);
  SetDeleteFunction(RT_PASSIVEGRAB, DeletePassiveGrab);
}

XID FirstFakeID(int clientIndex) {
  return clientIndex == 0 ? kFirstServerId : static_cast<XID>(clientIndex) << kClientIdShift | SERVER_BIT;
}

// The cached pair was checked together, so it is dropped together.
void FlushClientCaches(XID id) {
  for (ClientRec* client : std::span(clients).first(currentMaxClients)) {
    if (!client || (client->lastDrawableID != id && client->lastGCID != id)) continue;
    client->lastDrawable = nullptr;
    client->lastDrawableID = None;
    client->lastGC = nullptr;
    client->lastGCID = None;
  }
}

// A delete function may free any other entry, so no iterator survives this. One that runs out of memory half way
// leaves the thing linked where it was, so it goes back into the table for a later attempt to finish the job.
std::shared_ptr<void> Remove(Entries::iterator entry, bool runDelete) {
  const XID id = entry->first;
  auto node = EntriesOf(id).extract(entry);
  const ResourceRec& resource = node.mapped();
  if (resource.type <= RT_GC.code) FlushClientCaches(id);
  if (runDelete && DeleteFuncs[resource.type]) {
    try {
      DeleteFuncs[resource.type](resource.value.get(), id);
    } catch (const std::bad_alloc&) {
      EntriesOf(id).insert(std::move(node));
      throw;
    }
  }
  return std::move(node.mapped().value);
}

}  // namespace

namespace untyped {

RESTYPE CreateNewResourceType(DeleteFunction onDelete) {
  DeleteFuncs.push_back(std::move(onDelete));
  return static_cast<RESTYPE>(DeleteFuncs.size() - 1);
}

void AddResource(XID id, RESTYPE type, std::shared_ptr<void> value) {
  if (!clientTable[ClientIndexOf(id)].inUse) FatalError(StringId::ClientNotInUse);
  EntriesOf(id).emplace(id, ResourceRec{type, std::move(value)});
}

const std::shared_ptr<void>& LookupIDByType(XID id, RESTYPE type) {
  static const std::shared_ptr<void> none;
  const auto entry = Find(id, type);
  return entry == EntriesOf(id).end() ? none : entry->second.value;
}

std::shared_ptr<void> RemoveResource(XID id, RESTYPE type, bool runDelete) {
  const auto entry = Find(id, type);
  return entry == EntriesOf(id).end() ? nullptr : Remove(entry, runDelete);
}

}  // namespace untyped

void InitClientResources(ClientRec& client) {
  if (client.index == 0) ResetResourceTypes();
  clientTable[client.index] = {.inUse = true, .fakeID = FirstFakeID(client.index)};
}

XID FakeClientID(int clientIndex) {
  XID& next = clientTable[clientIndex].fakeID;
  const XID first = FirstFakeID(clientIndex);
  const XID last = first | RESOURCE_ID_MASK;
  for (XID tried = first; tried <= last; ++tried) {
    const XID id = std::exchange(next, next == last ? first : next + 1);
    if (!ResourceExists(id)) return id;
  }
  if (clientIndex == 0) FatalError(StringId::ServerIdsExhausted);
  MarkClientException(*clients[clientIndex]);
  return std::exchange(next, next == last ? first : next + 1) | kOverflowBits;
}

bool LegalNewID(XID id, const ClientRec& client) {
  return (id & ~RESOURCE_ID_MASK) == client.clientAsMask && !ResourceExists(id);
}

bool ResourceExists(XID id) { return EntriesOf(id).contains(id); }

void FreeResource(XID id) {
  if (!ResourceExists(id)) {
    FatalError("%s%X %s", ResString(StringId::FreeingResource).c_str(), id,
               ResString(StringId::WhichIsNotThere).c_str());
  }
  while (ResourceExists(id)) Remove(EntriesOf(id).find(id), true);
}

void FreeClientResources(ClientRec& client) {
  HandleSaveSet(client);
  ClientResourceRec& table = clientTable[client.index];
  while (!table.resources.empty()) Remove(table.resources.begin(), true);
  table.inUse = false;
}

// One window at a time, so that a client with thousands of them is taken apart over several turns and the others are
// served meanwhile. The windows of its save-set are handed back first, as at the close itself.
bool ReleaseClientWindows(ClientRec& client, uint32_t deadline) {
  if (client.closeDownMode != DestroyAll || !clientTable[client.index].inUse) return true;
  HandleSaveSet(client);
  const Entries& entries = clientTable[client.index].resources;
  for (XID next = 0;;) {
    const auto window = std::find_if(entries.lower_bound(next), entries.end(),
                                     [](const auto& entry) { return entry.second.type == RT_WINDOW.code; });
    if (window == entries.end()) return true;
    if (win16::TickReached(win16::GetTickCount(), deadline)) return false;
    next = window->first;
    FreeResource(next);
  }
}

void FreeAllResources() {
  // The server's own come last: the others still need the root window and the default colormap.
  for (int index = currentMaxClients - 1; index >= 0; --index) {
    if (clients[index] && clientTable[index].inUse) FreeClientResources(*clients[index]);
  }
}

}  // namespace quorix
