// The requests that draw points, lines, arcs and filled shapes.

#include "server/dix/lookups.h"
#include "server/dix/request_handlers.h"

namespace quorix {
namespace {

// A request that is one list of shapes for one GC operation.
template <class Record, auto operation>
int DrawShapes(ClientRec& client) {
  const auto request = client.listRequest<Record>();
  if (!request) return BadLength;
  const auto target = PrepareDrawing(client, request->drawable, request->gc);
  if (!target) return target.error();
  // A malformed list is reported after the drawable and GC have been checked, so their errors come
  // first.
  if (!request.whole()) return BadLength;
  // An empty list succeeds without calling the operation, so the operations are not handed an
  // empty span from here. The drawable and GC must be valid all the same.
  if (!request.items().empty()) (target->gc.ops->*operation)(target->drawable, target->gc, request.items());
  return client.noClientException;
}

// A request that is one list of points, absolute or each relative to the one before.
template <auto operation>
int DrawPoints(ClientRec& client) {
  const auto request = client.listRequest<wire::PolyPoint>();
  if (!request) return BadLength;
  const uint8_t mode = request->coordinateMode;
  // The mode is checked before the drawable and GC, so it wins when several are wrong.
  if (mode > CoordModePrevious) return client.fail(BadValue, mode);
  const auto target = PrepareDrawing(client, request->drawable, request->gc);
  if (!target) return target.error();
  // The points are passed on as sent, together with the mode, and the operation must add up
  // relative ones. With CoordModePrevious, (10,10) then (5,0) means a second point at (15,10).
  if (!request.items().empty()) (target->gc.ops->*operation)(target->drawable, target->gc, mode, request.items());
  return client.noClientException;
}

}  // namespace

int ProcPolyPoint(ClientRec& client) { return DrawPoints<&GCOps::PolyPoint>(client); }

int ProcPolyLine(ClientRec& client) { return DrawPoints<&GCOps::Polylines>(client); }

// The record type decides how the list is cut into items, so it must match what the chosen
// operation takes.
int ProcPolySegment(ClientRec& client) { return DrawShapes<wire::PolySegment, &GCOps::PolySegment>(client); }

int ProcPolyRectangle(ClientRec& client) { return DrawShapes<wire::PolyRectangle, &GCOps::PolyRectangle>(client); }

int ProcPolyArc(ClientRec& client) { return DrawShapes<wire::PolyArc, &GCOps::PolyArc>(client); }

int ProcFillPoly(ClientRec& client) {
  const auto request = client.listRequest<wire::FillPoly>();
  if (!request) return BadLength;
  // Complex, Nonconvex and Convex are 0, 1 and 2, so Convex is the upper limit.
  if (request->shape > Convex) return client.fail(BadValue, request->shape);
  if (request->coordinateMode > CoordModePrevious) return client.fail(BadValue, request->coordinateMode);
  const auto target = PrepareDrawing(client, request->drawable, request->gc);
  if (!target) return target.error();
  // This does not go through DrawPoints because the operation also needs the shape.
  if (!request.items().empty()) {
    target->gc.ops->FillPolygon(target->drawable, target->gc, request->shape, request->coordinateMode, request.items());
  }
  return client.noClientException;
}

int ProcPolyFillRectangle(ClientRec& client) {
  return DrawShapes<wire::PolyFillRectangle, &GCOps::PolyFillRect>(client);
}

int ProcPolyFillArc(ClientRec& client) { return DrawShapes<wire::PolyFillArc, &GCOps::PolyFillArc>(client); }

}  // namespace quorix
