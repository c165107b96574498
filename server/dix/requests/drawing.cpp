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
  if (!request.whole()) return BadLength;
  if (!request.items().empty()) (target->gc.ops->*operation)(target->drawable, target->gc, request.items());
  return client.noClientException;
}

}  // namespace

int ProcPolyFillRectangle(ClientRec& client) {
  return DrawShapes<wire::PolyFillRectangle, &GCOps::PolyFillRect>(client);
}

}  // namespace quorix
