/*
 * Resolves the drawables and the GC that an element names, on behalf of the client that runs the
 * photoflo, and turns a failed lookup into a thrown FloError.
 */
#include "server/xie/engine/drawables.h"

#include "include/screen.h"
#include "server/xie/engine/photoflo.h"

namespace quorix::xie {
namespace {

ClientRec& RunClient(const ElementDefRec& definition) {
  // Null once the client that runs the photoflo has gone.
  ClientRec* client = definition.flo.runClient.get();
  if (!client) throw ElementError(FloErrorCode::Access);
  return *client;
}

}  // namespace

DrawableRec& LookupImportDrawable(const ElementDefRec& definition, XID id) {
  DrawableRec* drawable = LookupAnyDrawable(id, RunClient(definition));
  if (!drawable) throw ResourceError(FloErrorCode::Drawable, id);
  return *drawable;
}

DrawingTarget LookupDrawableAndGC(const ElementDefRec& definition) {
  const auto& raw = definition.raw<wire::ExportDrawable>();
  const auto target = PrepareDrawing(RunClient(definition), raw.drawable, raw.gc);
  if (target.error() == BadDrawable) throw ResourceError(FloErrorCode::Drawable, raw.drawable);
  if (target.error() == BadGC) throw ResourceError(FloErrorCode::GC, raw.gc);
  // The failures that have an id to report are tested first; what remains becomes Match.
  if (!target) throw ElementError(FloErrorCode::Match);
  return *target;
}

void SetImageLayout(FormatRec& format, const DrawableRec& drawable) {
  // Zero bits per pixel is refused before the pitch is derived. The format's width must already be
  // set.
  format.stride = screenInfo.bitsPerPixel(drawable.depth);
  if (format.stride == 0) throw ResourceError(FloErrorCode::Drawable, drawable.id);
  format.pitch = PaddedRowBytes(format.width, format.stride) * 8;
}

}  // namespace quorix::xie
