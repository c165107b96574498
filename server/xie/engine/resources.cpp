#include "server/xie/engine/resources.h"

#include "server/dix/colormaps/colormaps.h"
#include "server/xie/engine/extension_state.h"

namespace quorix::xie {

ColormapRec* ColorListRec::liveColormap() const {
  ColormapRec* found = LookupIDByType(colormapId, RT_COLORMAP);
  return found == colormap ? found : nullptr;
}

void ColorListRec::reset() {
  if (const ClientRec* owner = client.get(); owner && !cells.empty()) {
    if (ColormapRec* map = liveColormap()) FreeColors(*map, owner->index, cells);
  }
  client = {};
  colormapId = None;
  colormap = nullptr;
  cells.clear();
}

std::shared_ptr<PhotomapRec> LookupPhotomap(XID id) { return ShareResource(id, extension.types.photomap); }

std::shared_ptr<LUTRec> LookupLUT(XID id) { return ShareResource(id, extension.types.lut); }

std::shared_ptr<ROIRec> LookupROI(XID id) { return ShareResource(id, extension.types.roi); }

std::shared_ptr<ColorListRec> LookupColorList(XID id) {
  auto list = ShareResource(id, extension.types.colorList);
  if (list && list->colormap && !list->liveColormap()) list->reset();
  return list;
}

}  // namespace quorix::xie
