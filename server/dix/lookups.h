// Finding the windows, drawables and GCs that a request names, through the client's one-entry caches.

#ifndef QUORIX_SERVER_DIX_LOOKUPS_H
#define QUORIX_SERVER_DIX_LOOKUPS_H

#include "include/client.h"
#include "include/gc.h"
#include "include/result.h"
#include "include/window.h"
#include "server/dix/resources.h"

namespace quorix {

// Makes the id the client's error value.
WindowRec* LookupWindow(XID id, ClientRec& client);

// A pixmap or an InputOutput window. The error value is left alone.
DrawableRec* LookupDrawable(XID id, ClientRec& client);

// The same, InputOnly windows included.
DrawableRec* LookupAnyDrawable(XID id, ClientRec& client);

// Makes the id the client's error value when there is no such GC.
GCRec* LookupGC(XID id, ClientRec& client);

// The window of a request that names one and nothing more.
Result<WindowRec*> RequestedWindow(ClientRec& client);

// The whole of a request that frees one resource. `error` is the answer to an id of no such resource.
template <class Value>
int FreeRequestedResource(ClientRec& client, ResourceType<Value> type, int error) {
  const auto request = client.request<wire::ResourceRequest>();
  if (!request) return BadLength;
  if (!LookupIDByType(request->id, type)) return client.fail(error, request->id);
  FreeResource(request->id);
  return client.noClientException;
}

struct DrawingTarget {
  DrawableRec& drawable;
  GCRec& gc;
};

// The check that opens every drawing request: both exist, they match, and the GC is validated against the drawable.
Result<DrawingTarget> PrepareDrawing(ClientRec& client, XID drawableId, XID gcId);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_LOOKUPS_H
