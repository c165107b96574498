// An X colormap: its cells, and which client holds which. The display layer keeps a palette in step with it.

#ifndef QUORIX_INCLUDE_COLORMAP_H
#define QUORIX_INCLUDE_COLORMAP_H

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "include/layer_slot.h"
#include "include/screen.h"

namespace quorix {

enum Primary { kRed, kGreen, kBlue };

struct ColormapEntry {
  static constexpr int kFree = 0, kPrivate = -1;

  int64_t refcnt = kFree;           // Above zero, the number of read-only users.
  std::array<uint16_t, 3> local{};  // By Primary.
  // Set by AllocColorPlanes: cells that differ only in the planes of other primaries have one value between them.
  std::array<std::shared_ptr<uint16_t>, 3> shared;

  uint16_t& value(int primary) { return shared[primary] ? *shared[primary] : local[primary]; }
  uint16_t value(int primary) const { return shared[primary] ? *shared[primary] : local[primary]; }
  wire::Rgb color() const { return {value(kRed), value(kGreen), value(kBlue)}; }
};

// One array of cells, and the bits of a pixel that index it.
struct ColormapChannel {
  Mask mask = ~Mask{0};
  int offset = 0;
  uint8_t primaries = DoRed | DoGreen | DoBlue;  // Those that its cells hold.
  std::vector<ColormapEntry> cells;
  // By client index: how many times the client holds each cell.
  std::map<int, std::map<Pixel, uint64_t>> clientPixels;

  Pixel indexOf(Pixel pixel) const { return (pixel & mask) >> offset; }
};

// Owned by the resource table.
struct ColormapRec {
  XID mid = None;
  const VisualRec* pVisual = nullptr;
  bool isDefault = false;
  bool allAllocated = false;  // Every cell is private to the creator.
  bool beingCreated = false;  // The screen's CreateColormap is running.

  std::vector<ColormapChannel> channels;  // Red, green and blue for TrueColor and DirectColor; otherwise one.
  std::map<int, XID> clientRecords;       // By client index: the resource that frees its cells when it closes.
  LayerSlot displayPrivate;

  uint8_t visualClass() const { return pVisual->visualClass; }
  bool isDynamic() const { return (visualClass() & 1) != 0; }
  bool isDecomposed() const { return visualClass() >= TrueColor; }

  // The bits that a pixel may have.
  Mask pixelBits() const {
    if (isDecomposed()) return pVisual->redMask | pVisual->greenMask | pVisual->blueMask;
    return static_cast<Mask>((uint64_t{1} << pVisual->nplanes) - 1);
  }
};

// A client's hold on cells of a map that it did not create.
struct ColormapClientRec {
  XID mid = None;
  int client = 0;
};

}  // namespace quorix

#endif  // QUORIX_INCLUDE_COLORMAP_H
