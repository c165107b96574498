// The requests that make pixmaps, and clear and copy areas.

#include <bit>

#include "include/screen.h"
#include "server/dix/lookups.h"
#include "server/dix/request_handlers.h"
#include "server/dix/resources.h"

namespace quorix {
namespace {

// The braces fill CopyGeometry by position: source corner, size, then destination corner. Swapping
// two members of the same type here would still compile and copy the wrong area.
template <class Request>
CopyGeometry GeometryOf(const Request& request) {
  return {request.srcX, request.srcY, request.width, request.height, request.dstX, request.dstY};
}

// Tells the client what a copy could not supply, or that it supplied everything, if the GC asks for that.
template <class Request>
int FinishCopy(ClientRec& client, const Request& request, const GCRec& gc, const RegionRec& missing) {
  // The opcode lets the client tell whether its CopyArea or its CopyPlane lost the contents.
  if (gc.graphicsExposures) TheScreen().SendGraphicsExpose(client, missing, request.destination, request.opcode, 0);
  return client.noClientException;
}

// The drawable that a copy reads. An InputOnly window is one, but has no contents to give: that is a mismatch.
Result<DrawableRec*> CopySource(ClientRec& client, XID id) {
  DrawableRec* source = LookupAnyDrawable(id, client);
  if (!source) return Failure{client.fail(BadDrawable, id)};
  if (source->type == DrawableType::InputOnlyWindow) return Failure{client.fail(BadMatch, id)};
  return source;
}

}  // namespace

// The drawable only has to exist. Its contents are not read, so an InputOnly window is accepted
// here although CopySource would refuse it.
int ProcCreatePixmap(ClientRec& client) {
  const auto request = client.request<wire::CreatePixmap>();
  if (!request) return BadLength;
  if (!LegalNewID(request->pixmap, client)) return client.fail(BadIDChoice, request->pixmap);
  if (!LookupAnyDrawable(request->drawable, client)) return client.fail(BadDrawable, request->drawable);
  if (request->width == 0 || request->height == 0) return client.fail(BadValue, 0);
  ScreenRec& screen = TheScreen();
  const bool offered = std::ranges::count(screen.allowedDepths, request->depth, &DepthRec::depth) != 0;
  // Depth 1 passes even if the screen does not list it, because bitmaps are needed for masks and
  // stipples. Any other depth must appear in allowedDepths.
  if (request->depth != 1 && !offered) return client.fail(BadValue, request->depth);

  std::shared_ptr<PixmapRec> pixmap = screen.CreatePixmap(screen, request->width, request->height, request->depth);
  if (!pixmap) return BadAlloc;
  // The id and serial number are set before AddResource, because the move leaves this pointer
  // empty.
  pixmap->id = request->pixmap;
  pixmap->serialNumber = NextSerialNumber();
  AddResource(request->pixmap, RT_PIXMAP, std::move(pixmap));
  return client.noClientException;
}

int ProcFreePixmap(ClientRec& client) { return FreeRequestedResource(client, RT_PIXMAP, BadPixmap); }

int ProcClearArea(ClientRec& client) {
  const auto request = client.request<wire::ClearArea>();
  if (!request) return BadLength;
  WindowRec* window = LookupWindow(request->window, client);
  if (!window) return BadWindow;
  // An InputOnly window has no background to paint.
  if (window->inputOnly()) return client.fail(BadMatch, request->window);
  if (request->exposures > 1) return client.fail(BadValue, request->exposures);
  // A zero width or height is passed on, not refused as in ProcCreatePixmap. In the X protocol it
  // means as far as the window's right or bottom edge.
  TheScreen().ClearToBackground(*window, request->x, request->y, request->width, request->height, request->exposures);
  return client.noClientException;
}

int ProcCopyArea(ClientRec& client) {
  const auto request = client.request<wire::CopyArea>();
  if (!request) return BadLength;
  // The destination and GC are checked before the source, so if both are bad the client hears
  // about the destination.
  const auto target = PrepareDrawing(client, request->destination, request->gc);
  if (!target) return target.error();
  const auto found = CopySource(client, request->source);
  if (!found) return found.error();
  DrawableRec* source = *found;
  // Pixels are copied unconverted, so both depths must agree. ProcCopyPlane has no such test, as
  // it turns one bit into the GC's foreground or background.
  if (source->depth != target->drawable.depth) return client.fail(BadMatch, request->destination);

  GCRec& gc = target->gc;
  // The copy is an argument, so it has run by the time FinishCopy starts, and the region it
  // returns lasts until FinishCopy is done.
  return FinishCopy(client, *request, gc, gc.ops->CopyArea(*source, target->drawable, gc, GeometryOf(*request)));
}

int ProcCopyPlane(ClientRec& client) {
  const auto request = client.request<wire::CopyPlane>();
  if (!request) return BadLength;
  const auto target = PrepareDrawing(client, request->destination, request->gc);
  if (!target) return target.error();
  const auto found = CopySource(client, request->source);
  if (!found) return found.error();
  DrawableRec* source = *found;
  const Mask plane = request->bitPlane;
  // The plane must be one bit inside the source's depth. For depth 8, 0x80 passes (bit 7) and
  // 0x100 fails (bit 8). 0 and 0x3 already fail the single-bit test.
  if (!std::has_single_bit(plane) || std::countr_zero(plane) >= source->depth) return client.fail(BadValue, plane);

  GCRec& gc = target->gc;
  return FinishCopy(client, *request, gc,
                    gc.ops->CopyPlane(*source, target->drawable, gc, GeometryOf(*request), plane));
}

}  // namespace quorix
