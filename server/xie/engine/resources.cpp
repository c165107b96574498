/*
 * Looks up resources as shared pointers, so a caller keeps what it found even if the id is
 * destroyed, and returns colour cells to their colormap.
 */
#include "server/xie/engine/resources.h"

#include "server/dix/colormaps/colormaps.h"
#include "server/xie/engine/extension_state.h"

namespace quorix::xie {

ColormapRef::ColormapRef(XID id) : id_(id), colormap_(ShareResource(id, RT_COLORMAP)) {}

ColormapRec* ColormapRef::get() const {
  // If the id was freed and given to a new colormap, the weak reference has expired and locks to
  // null, which differs from what the id finds, even at the same address.
  ColormapRec* found = LookupIDByType(id_, RT_COLORMAP);
  return found == colormap_.lock().get() ? found : nullptr;
}

void ColorListRec::reset() {
  // Cells are freed in the owner's name, so this must come before the references are cleared.
  if (const ClientRec* owner = client.get(); owner && !cells.empty()) {
    if (ColormapRec* map = colormap.get()) FreeColors(*map, owner->index, cells);
  }
  client = {};
  colormap = {};
  cells.clear();
}

std::shared_ptr<PhotomapRec> LookupPhotomap(XID id) { return ShareResource(id, extension.types.photomap); }

std::shared_ptr<LUTRec> LookupLUT(XID id) { return ShareResource(id, extension.types.lut); }

std::shared_ptr<ROIRec> LookupROI(XID id) { return ShareResource(id, extension.types.roi); }

std::shared_ptr<ColorListRec> LookupColorList(XID id) {
  auto list = ShareResource(id, extension.types.colorList);
  // Cells of a vanished colormap mean nothing, so callers get an emptied list.
  if (list && !list->colormap.get()) list->reset();
  return list;
}

}  // namespace quorix::xie
