// The drawables and GCs that elements name. They can be freed or replaced between two requests of a run, so an
// element looks them up each time that it uses them. A failure throws its FloError.

#ifndef QUORIX_SERVER_XIE_ENGINE_DRAWABLES_H
#define QUORIX_SERVER_XIE_ENGINE_DRAWABLES_H

#include "server/dix/lookups.h"
#include "server/xie/engine/element_definition.h"

namespace quorix::xie {

// Any window or pixmap.
DrawableRec& LookupImportDrawable(const ElementDefRec& definition, XID id);

// The target of an ExportDrawable or ExportDrawablePlane, with its GC validated.
DrawingTarget LookupDrawableAndGC(const ElementDefRec& definition);

// Gives a format the stride and pitch of the screen's images of a drawable.
void SetImageLayout(FormatRec& format, const DrawableRec& drawable);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_DRAWABLES_H
