// The requests that make, change and free graphics contexts.

#include "server/dix/graphics/gc.h"
#include "server/dix/lookups.h"
#include "server/dix/request_handlers.h"
#include "server/dix/resources.h"

namespace quorix {

int ProcCreateGC(ClientRec& client) {
  const auto request = client.listRequest<wire::CreateGC>();
  if (!request) return BadLength;
  if (!LegalNewID(request->gc, client)) return client.fail(BadIDChoice, request->gc);
  const DrawableRec* drawable = LookupDrawable(request->drawable, client);
  if (!drawable) return client.fail(BadDrawable, request->drawable);
  const auto values = ValueList::Parse(request->mask, request.items());
  if (!values) return BadLength;

  std::unique_ptr<GCRec> gc = CreateGC(drawable->depth);
  // The default tile has the foreground given here, whatever becomes of the foreground later.
  gc->tile.pixel = values->valueOr(GCForeground, gc->fgPixel);
  const Status status = ChangeGC(*gc, *values);
  if (!status.failed()) AddResource(request->gc, RT_GC, std::move(gc));
  return client.finish(status);
}

int ProcChangeGC(ClientRec& client) {
  const auto request = client.listRequest<wire::ChangeGC>();
  if (!request) return BadLength;
  GCRec* gc = LookupGC(request->gc, client);
  if (!gc) return BadGC;
  const auto values = ValueList::Parse(request->mask, request.items());
  if (!values) return BadLength;
  return client.finish(ChangeGC(*gc, *values));
}

int ProcCopyGC(ClientRec& client) {
  const auto request = client.request<wire::CopyGC>();
  if (!request) return BadLength;
  const GCRec* source = LookupGC(request->source, client);
  if (!source) return BadGC;
  GCRec* destination = LookupGC(request->destination, client);
  if (!destination) return BadGC;
  if (source->depth != destination->depth) return BadMatch;
  return client.finish(CopyGC(*source, *destination, request->mask));
}

int ProcSetDashes(ClientRec& client) {
  const auto request = client.listRequest<wire::SetDashes>();
  const auto dashes = request ? request.exactly(request->count) : std::nullopt;
  if (!dashes) return BadLength;
  if (dashes->empty()) return client.fail(BadValue, 0);
  GCRec* gc = LookupGC(request->gc, client);
  if (!gc) return BadGC;
  return client.finish(SetDashes(*gc, request->dashOffset, *dashes));
}

int ProcSetClipRectangles(ClientRec& client) {
  const auto request = client.listRequest<wire::SetClipRectangles>();
  if (!request) return BadLength;
  if (request->ordering > YXBanded) return client.fail(BadValue, request->ordering);
  GCRec* gc = LookupGC(request->gc, client);
  if (!gc) return BadGC;
  if (!request.whole()) return BadLength;
  return client.finish(SetClipRects(*gc, {request->xOrigin, request->yOrigin}, request.items(), request->ordering));
}

int ProcFreeGC(ClientRec& client) { return FreeRequestedResource(client, RT_GC, BadGC); }

}  // namespace quorix
