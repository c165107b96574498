#include "server/dix/lookups.h"

#include "server/dix/graphics/gc.h"
#include "server/dix/resources.h"

namespace quorix {

WindowRec* LookupWindow(XID id, ClientRec& client) {
  client.errorValue = id;
  if (client.lastDrawable && id == client.lastDrawableID) return AsWindow(*client.lastDrawable);
  return LookupIDByType(id, RT_WINDOW);
}

DrawableRec* LookupAnyDrawable(XID id, ClientRec& client) {
  if (client.lastDrawable && id == client.lastDrawableID) return client.lastDrawable;
  if (WindowRec* window = LookupIDByType(id, RT_WINDOW)) return window;
  return LookupIDByType(id, RT_PIXMAP);
}

DrawableRec* LookupDrawable(XID id, ClientRec& client) {
  DrawableRec* drawable = LookupAnyDrawable(id, client);
  return drawable && drawable->type != DrawableType::InputOnlyWindow ? drawable : nullptr;
}

GCRec* LookupGC(XID id, ClientRec& client) {
  if (client.lastGC && id == client.lastGCID) return client.lastGC;
  GCRec* gc = LookupIDByType(id, RT_GC);
  if (!gc) client.errorValue = id;
  return gc;
}

Result<WindowRec*> RequestedWindow(ClientRec& client) {
  const auto request = client.request<wire::ResourceRequest>();
  if (!request) return Failure{BadLength};
  WindowRec* window = LookupWindow(request->id, client);
  if (!window) return Failure{BadWindow};
  return window;
}

Result<DrawingTarget> PrepareDrawing(ClientRec& client, XID drawableId, XID gcId) {
  DrawableRec* drawable = LookupAnyDrawable(drawableId, client);
  if (!drawable) return Failure{client.fail(BadDrawable, drawableId)};
  GCRec* gc = LookupGC(gcId, client);
  if (!gc) return Failure{BadGC};
  if (drawable->type == DrawableType::InputOnlyWindow || gc->depth != drawable->depth) return Failure{BadMatch};

  client.lastDrawable = drawable;
  client.lastDrawableID = drawableId;
  client.lastGC = gc;
  client.lastGCID = gcId;
  if (gc->serialNumber != drawable->serialNumber) ValidateGC(*drawable, *gc);
  return DrawingTarget{*drawable, *gc};
}

}  // namespace quorix
