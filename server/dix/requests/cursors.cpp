// The requests that make and free cursors, and QueryBestSize.

#include "server/dix/graphics/cursors.h"

#include "include/screen.h"
#include "server/dix/lookups.h"
#include "server/dix/replies.h"
#include "server/dix/request_handlers.h"
#include "server/dix/resources.h"

namespace quorix {

int ProcCreateCursor(ClientRec& client) {
  const auto request = client.request<wire::CreateCursor>();
  if (!request) return BadLength;
  if (!LegalNewID(request->cursor, client)) return client.fail(BadIDChoice, request->cursor);
  PixmapRec* source = LookupIDByType(request->source, RT_PIXMAP);
  if (!source) return client.fail(BadPixmap, request->source);
  PixmapRec* mask = LookupIDByType(request->mask, RT_PIXMAP);
  // A mask is optional: None leaves the pointer null, and that null is handed to
  // AllocBitmapCursor. Any other id that finds no pixmap is an error.
  if (!mask && request->mask != None) return client.fail(BadPixmap, request->mask);
  // A mask must cover the source bit for bit, so the sizes must be equal and its depth 1. A 16x16
  // source with a 16x15 mask is a mismatch.
  if (mask && (mask->width != source->width || mask->height != source->height || mask->depth != 1)) return BadMatch;
  if (source->depth != 1 || request->x > source->width || request->y > source->height) return BadMatch;

  auto cursor = AllocBitmapCursor(*source, mask, request->x, request->y, request->fore, request->back);
  if (!cursor) return BadAlloc;
  AddResource(request->cursor, RT_CURSOR, std::move(cursor));
  return client.noClientException;
}

int ProcCreateGlyphCursor(ClientRec& client) {
  const auto request = client.request<wire::CreateGlyphCursor>();
  if (!request) return BadLength;
  if (!LegalNewID(request->cursor, client)) return client.fail(BadIDChoice, request->cursor);
  // Font and character errors come back in the result and are returned unchanged, which is why the
  // client is passed in.
  const auto cursor = AllocGlyphCursor({request->sourceFont, request->sourceChar},
                                       {request->maskFont, request->maskChar}, request->fore, request->back, client);
  if (!cursor) return cursor.error();
  AddResource(request->cursor, RT_CURSOR, *cursor);
  return client.noClientException;
}

int ProcFreeCursor(ClientRec& client) { return FreeRequestedResource(client, RT_CURSOR, BadCursor); }

int ProcQueryBestSize(ClientRec& client) {
  const auto request = client.request<wire::QueryBestSize>();
  if (!request) return BadLength;
  // CursorShape, TileShape and StippleShape are 0, 1 and 2, so this rejects everything above the
  // last.
  if (request->sizeClass > StippleShape) return client.fail(BadValue, request->sizeClass);
  const DrawableRec* drawable = LookupAnyDrawable(request->drawable, client);
  if (!drawable) return client.fail(BadDrawable, request->drawable);
  // An InputOnly window can show a cursor but cannot be painted, so tile and stipple sizes make no
  // sense for it.
  if (drawable->type == DrawableType::InputOnlyWindow && request->sizeClass != CursorShape) {
    return client.fail(BadMatch, request->drawable);
  }
  // The reply starts with the size asked for, and the screen's hook adjusts it in place.
  wire::QueryBestSizeReply reply{.width = request->width, .height = request->height};
  TheScreen().QueryBestSize(request->sizeClass, reply.width, reply.height);
  return WriteReply(client, reply);
}

}  // namespace quorix
