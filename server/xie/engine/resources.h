// The stored resources that photoflos read and write: photomaps, lookup tables, regions of interest and colour lists.
// The resource table and the elements share them, so one that is destroyed in the middle of a run lasts until its end.

#ifndef QUORIX_SERVER_XIE_ENGINE_RESOURCES_H
#define QUORIX_SERVER_XIE_ENGINE_RESOURCES_H

#include <memory>
#include <vector>

#include "server/xie/engine/client_ref.h"
#include "server/xie/engine/definitions/coding.h"
#include "server/xie/engine/formats.h"
#include "server/xie/engine/runtime/strips.h"

namespace quorix {
struct ColormapRec;
}

namespace quorix::xie {

struct StoredBands {
  size_t bandCount = 0;  // 0 until an export has filled the resource.
  PerBand<FormatRec> formats;
  PerBand<StripList> strips;
};

struct PhotomapRec {
  StoredBands stored;  // Coded, or canonic rows. Three interleaved bands are stored as one.
  DecodeParams decode;
  size_t imageBandCount = 0;
  PerBand<FormatRec> imageFormats;
};

struct LUTRec {
  StoredBands stored;
};

struct ROIRec {
  StoredBands stored;
};

// A colormap that can be freed at any time, and its id and even its address given to another.
class ColormapRef {
 public:
  ColormapRef() = default;
  explicit ColormapRef(XID id);

  XID id() const { return id_; }
  // Null unless the id still names the colormap that it named at first.
  ColormapRec* get() const;

 private:
  XID id_ = 0;
  std::weak_ptr<ColormapRec> colormap_;
};

struct ColorListRec {
  ColorListRec() = default;
  ColorListRec(const ColorListRec&) = delete;
  ColorListRec& operator=(const ColorListRec&) = delete;
  ~ColorListRec() { reset(); }

  // Gives the cells back, if their colormap and their owner are still there, and empties the list.
  void reset();

  bool inUse = false;  // By a ConvertToIndex.
  ClientRef client;
  ColormapRef colormap;
  std::vector<Pixel> cells;
};

// Null when the id names no resource of the kind.
std::shared_ptr<PhotomapRec> LookupPhotomap(XID id);
std::shared_ptr<LUTRec> LookupLUT(XID id);
std::shared_ptr<ROIRec> LookupROI(XID id);
std::shared_ptr<ColorListRec> LookupColorList(XID id);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_RESOURCES_H
