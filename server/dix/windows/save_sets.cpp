#include "server/dix/windows/save_sets.h"

#include <algorithm>
#include <vector>

#include "server/dix/clients.h"
#include "server/dix/resources.h"
#include "server/dix/window_manager_hooks.h"
#include "server/dix/windows/mapping.h"

namespace quorix {
namespace {

// The nearest ancestor that is not the client's, or else the root.
WindowRec& SurvivingAncestor(const WindowRec& window, const ClientRec& client) {
  WindowRec* ancestor = window.parent;
  while (ancestor->parent && ClientIndexOf(ancestor->id) == client.index) ancestor = ancestor->parent;
  return *ancestor;
}

void HandBack(WindowRec& window, ClientRec& client) {
  WindowRec& ancestor = SurvivingAncestor(window, client);
  if (&client == serverClient) {
    UnmanageWindow(window, ancestor);
  } else if (&ancestor != window.parent) {
    ReparentWindow(window, ancestor, window.x - window.borderWidth - ancestor.x,
                   window.y - window.borderWidth - ancestor.y, client);
  }
  if (!window.realized) window.mapped = false;
  MapWindow(window, client);
}

}  // namespace

void AlterSaveSetForClient(ClientRec& client, WindowRec& window, uint8_t mode) {
  if (mode == SetModeDelete) {
    client.saveSet.erase(&window);
  } else {
    client.saveSet.insert(&window);
  }
}

void DeleteWindowFromAnySaveSet(WindowRec& window) {
  for (ClientRec* client : std::span(clients).first(currentMaxClients)) {
    if (client) AlterSaveSetForClient(*client, window, SetModeDelete);
  }
}

void HandleSaveSet(ClientRec& client) {
  // Handing a window back destroys its frame, and with that perhaps other windows of the set.
  std::vector<XID> ids;
  for (const WindowRec* window : client.saveSet.members()) ids.push_back(window->id);
  for (const XID id : ids) {
    WindowRec* window = LookupIDByType(id, RT_WINDOW);
    if (window && window->parent) HandBack(*window, client);
  }
  client.saveSet.clear();
}

}  // namespace quorix
