// Making, changing and validating graphics contexts, and the scratch GCs that the server draws with itself.
// The server's own code sets a GC's components directly and then calls its changed().

#ifndef QUORIX_SERVER_DIX_GRAPHICS_GC_H
#define QUORIX_SERVER_DIX_GRAPHICS_GC_H

#include <memory>
#include <span>

#include "include/gc.h"
#include "include/result.h"
#include "include/value_list.h"

namespace quorix {

// Start and end of a generation. Both are freed before the screen closes.
void CreateGCperDepth();
void FreeGCperDepth();
bool CreateDefaultStipple();
void FreeDefaultStipple();

// With the protocol's defaults.
std::unique_ptr<GCRec> CreateGC(uint8_t depth);

// Pixmaps and fonts are given by id. The values before a bad one stay applied.
Status ChangeGC(GCRec& gc, const ValueList& values);

// Goes on after an error.
Status CopyGC(const GCRec& source, GCRec& destination, Mask mask);

Status SetDashes(GCRec& gc, uint16_t offset, Bytes dashes);
Status SetClipRects(GCRec& gc, DDXPointRec origin, std::span<const wire::Rectangle> rectangles, uint8_t ordering);

// Brings the GC up to date for drawing on the drawable.
void ValidateGC(DrawableRec& drawable, GCRec& gc);

// Lends a GC for the length of a scope. It has the protocol's defaults, but for ArcChord and no graphics exposures,
// and counts as wholly changed: set its components, then call ValidateGC.
class ScratchGC {
 public:
  explicit ScratchGC(uint8_t depth);
  ~ScratchGC();
  ScratchGC(const ScratchGC&) = delete;
  ScratchGC& operator=(const ScratchGC&) = delete;

  GCRec& operator*() const { return *gc_; }
  GCRec* operator->() const { return gc_.get(); }

 private:
  std::unique_ptr<GCRec> gc_;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_GRAPHICS_GC_H
