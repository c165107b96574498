// The requests that create, change, map and destroy windows.

#include "server/dix/lookups.h"
#include "server/dix/request_handlers.h"
#include "server/dix/resources.h"
#include "server/dix/windows/attributes.h"
#include "server/dix/windows/configure.h"
#include "server/dix/windows/mapping.h"
#include "server/dix/windows/save_sets.h"
#include "server/dix/windows/window_tree.h"

namespace quorix {
namespace {

// A request that names one window and cannot fail otherwise.
template <class Action>
int ActOnWindow(ClientRec& client, Action action) {
  // A failed lookup returns its own error before the action runs, so actions can rely on an
  // existing window.
  const auto window = RequestedWindow(client);
  if (!window) return window.error();
  action(**window);
  return client.noClientException;
}

// A request that is one window and a list of values for it.
template <class Record, auto change>
int ChangeWindow(ClientRec& client) {
  const auto request = client.listRequest<Record>();
  if (!request) return BadLength;
  WindowRec* window = LookupWindow(request->window, client);
  if (!window) return BadWindow;
  // The mask says which values follow, so the item list has to match it; three bits set call for
  // three values. A mismatch is a BadLength, found before the window is touched.
  const auto values = ValueList::Parse(request->mask, request.items());
  if (!values) return BadLength;
  return client.finish(change(*window, *values, client));
}

}  // namespace

int ProcCreateWindow(ClientRec& client) {
  const auto request = client.listRequest<wire::CreateWindow>();
  if (!request) return BadLength;
  // The id must lie in the client's own range and be unused. AddResource does not look for
  // duplicates, so a repeated id would put a second entry beside the first.
  if (!LegalNewID(request->window, client)) return client.fail(BadIDChoice, request->window);
  WindowRec* parent = LookupWindow(request->parent, client);
  if (!parent) return BadWindow;
  const auto attributes = ValueList::Parse(request->mask, request.items());
  if (!attributes) return BadLength;
  // Zero is the only size refused here, so it is also the value to report, whichever of the two
  // sides it was.
  if (request->width == 0 || request->height == 0) return client.fail(BadValue, 0);

  const NewWindow description{.id = request->window,
                              .x = request->x,
                              .y = request->y,
                              .width = request->width,
                              .height = request->height,
                              .borderWidth = request->borderWidth,
                              .windowClass = request->windowClass,
                              .depth = request->depth,
                              .visual = request->visual,
                              .attributes = *attributes};
  return client.finish(CreateWindow(*parent, description, client).error());
}

int ProcChangeWindowAttributes(ClientRec& client) {
  return ChangeWindow<wire::ChangeWindowAttributes, ChangeWindowAttributes>(client);
}

int ProcConfigureWindow(ClientRec& client) { return ChangeWindow<wire::ConfigureWindow, ConfigureWindow>(client); }

int ProcDestroyWindow(ClientRec& client) {
  return ActOnWindow(client, [](const WindowRec& window) {
    // FreeResource removes every entry under the id and runs DeleteWindow for the window's own. It
    // ends the server if the id is unknown, but the lookup in ActOnWindow has just found it. For
    // an indispensable window the request does nothing and still succeeds.
    if (!IsIndispensable(window)) FreeResource(window.id);
  });
}

int ProcDestroySubwindows(ClientRec& client) { return ActOnWindow(client, DestroySubwindows); }

int ProcChangeSaveSet(ClientRec& client) {
  const auto request = client.request<wire::ResourceRequest>();
  if (!request) return BadLength;
  WindowRec* window = LookupWindow(request->id, client);
  if (!window) return BadWindow;
  // A save-set is for other clients' windows: FreeClientResources handles it first and then frees
  // whatever the client owns, so a window of its own has no place there.
  if (ClientIndexOf(window->id) == client.index) return BadMatch;
  if (request->data > SetModeDelete) return client.fail(BadValue, request->data);
  AlterSaveSetForClient(client, *window, request->data);
  return client.noClientException;
}

int ProcReparentWindow(ClientRec& client) {
  const auto request = client.request<wire::ReparentWindow>();
  if (!request) return BadLength;
  WindowRec* window = LookupWindow(request->window, client);
  if (!window) return BadWindow;
  WindowRec* parent = LookupWindow(request->parent, client);
  if (!parent) return BadWindow;
  // A ParentRelative background is taken from the parent, which works only if both have the same
  // depth.
  if (window->backgroundState == BackgroundState::ParentRelative && window->depth != parent->depth) return BadMatch;
  // An input-only window cannot have children that show output, so it takes only input-only ones.
  if (!window->inputOnly() && parent->inputOnly()) return BadMatch;
  // Under a client's window, one of the server's own would be destroyed along with it.
  if (IsIndispensable(*window)) return BadMatch;
  return client.finish(ReparentWindow(*window, *parent, request->x, request->y, client));
}

int ProcMapWindow(ClientRec& client) {
  // The client is passed along because mapping may be redirected: the protocol lets another client
  // that selected for it receive a MapRequest instead.
  return ActOnWindow(client, [&](WindowRec& window) { MapWindow(window, client); });
}

int ProcMapSubwindows(ClientRec& client) {
  return ActOnWindow(client, [&](WindowRec& window) { MapSubwindows(window, client); });
}

int ProcUnmapWindow(ClientRec& client) {
  // Unmapping is not subject to redirection, so it makes no difference which client asks.
  return ActOnWindow(client, [](WindowRec& window) { UnmapWindow(window); });
}

int ProcUnmapSubwindows(ClientRec& client) { return ActOnWindow(client, UnmapSubwindows); }

int ProcCirculateWindow(ClientRec& client) {
  const auto request = client.request<wire::ResourceRequest>();
  if (!request) return BadLength;
  // The direction is checked before ActOnWindow looks up the window, so a request with both wrong
  // gets BadValue.
  if (request->data > LowerHighest) return client.fail(BadValue, request->data);
  // ActOnWindow reads the request again for the window and runs the action before it returns, so
  // the lambda can refer to the local request.
  return ActOnWindow(client, [&](WindowRec& window) { CirculateWindow(window, request->data, client); });
}

}  // namespace quorix
