// The backing store's place in a GC. Every GC is validated through it. One that draws on a window with saved areas
// also gets operations that repeat each drawing into the backing pixmap, with a second GC.

#ifndef QUORIX_SERVER_MI_BACKING_STORE_BACKING_GC_H
#define QUORIX_SERVER_MI_BACKING_STORE_BACKING_GC_H

#include <memory>

#include "include/screen.h"

namespace quorix {

struct miBSGCRec : LayerData {
  const GCFuncs* wrapFuncs = nullptr;  // The display layer's.
  Guarantee guarantee = Guarantee::Nothing;

  // The rest is in use only while the GC draws twice.
  const GCOps* wrapOps = nullptr;
  std::unique_ptr<GCRec> pBackingGC;
  uint32_t serialNumber = 0;  // The window's, when the backing GC's clip was made.
};

inline miBSGCRec& BackingOf(const GCRec& gc) { return *gc.backingPrivate.get<miBSGCRec>(); }

extern const GCFuncs miBSGCFuncs;
extern const GCOps miBSGCOps;

// Puts the backing store in front of a GC that the display layer has just set up.
void miBSCreateGCPrivate(GCRec& gc);

// While the guarantee is VisibleAndBacking the GC draws on the screen alone.
void miBSDrawGuarantee(WindowRec& window, GCRec& gc, Guarantee guarantee);

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_BACKING_STORE_BACKING_GC_H
