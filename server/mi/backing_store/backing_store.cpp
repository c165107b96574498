/*
 * Puts the backing store between the server and the display layer by replacing procedures in the
 * screen record. The replaced ones are kept in `wrapped`, and the procedures here call them for
 * the real work, adding the upkeep of the windows' stores and of the GCs around it. Closing the
 * screen puts them back.
 */
#include "server/mi/backing_store/backing_store.h"

#include <utility>

#include "server/mi/backing_store/backing_gc.h"
#include "server/mi/backing_store/saved_areas.h"
#include "server/mi/backing_store/window_store.h"

namespace quorix {
namespace {

// The display layer's procedures, which the backing store stands in front of.
struct miBSScreenRec {
  decltype(ScreenRec::CloseScreen) CloseScreen;
  decltype(ScreenRec::GetImage) GetImage;
  decltype(ScreenRec::ChangeWindowAttributes) ChangeWindowAttributes;
  decltype(ScreenRec::CreateGC) CreateGC;
  decltype(ScreenRec::DestroyWindow) DestroyWindow;
  miBSFuncRec funcs;
};

// Shared by all the procedures below. The lambdas installed at the end capture nothing and find
// the display layer's functions here.
miBSScreenRec wrapped;

void miBSCloseScreen(ScreenRec& screen) {
  screen.CloseScreen = wrapped.CloseScreen;
  screen.GetImage = wrapped.GetImage;
  screen.ChangeWindowAttributes = wrapped.ChangeWindowAttributes;
  screen.CreateGC = wrapped.CreateGC;
  screen.DestroyWindow = wrapped.DestroyWindow;
  wrapped = {};
  // Called through the screen, since `wrapped` has just been emptied and the display layer's own
  // procedure is back in place.
  screen.CloseScreen(screen);
}

void miBSGetImage(DrawableRec& drawable, int x, int y, int width, int height, uint8_t format, Mask planeMask,
                  std::span<uint8_t> bits) {
  WindowRec* window = AsWindow(drawable);
  if (window && window->visibility != VisibilityUnobscured) {
    // The composed image starts at the requested corner, so it is read from 0, 0. Without one, the
    // read goes to the drawable itself.
    if (const auto image = ImageWithSavedAreas(*window, x, y, width, height)) {
      return wrapped.GetImage(*image, 0, 0, width, height, format, planeMask, bits);
    }
  }
  wrapped.GetImage(drawable, x, y, width, height, format, planeMask, bits);
}

void miBSChangeWindowAttributes(WindowRec& window, Mask mask) {
  wrapped.ChangeWindowAttributes(window, mask);
  if (!(mask & CWBackingStore)) return;
  // A window that no longer asks for backing store keeps its store while save-under still needs
  // it.
  if (IsCounted(window) || window.DIXsaveUnder) {
    miBSAllocate(window);
  } else {
    miBSFree(window);
  }
}

void miBSCreateGC(GCRec& gc) {
  // The display layer must come first: miBSCreateGCPrivate records the functions it finds in the
  // GC as the ones to call through.
  wrapped.CreateGC(gc);
  miBSCreateGCPrivate(gc);
}

void miBSDestroyWindow(WindowRec& window) {
  wrapped.DestroyWindow(window);
  miBSFree(window);
}

}  // namespace

void miInitializeBackingStore(ScreenRec& screen, const miBSFuncRec& funcs) {
  // Each exchange installs a procedure and yields the one it replaces. Run this after the display
  // layer has set its own, and not again before the screen closes: `wrapped` would then hold these
  // procedures, which would call themselves without end.
  wrapped = {
      .CloseScreen = std::exchange(screen.CloseScreen, miBSCloseScreen),
      .GetImage = std::exchange(screen.GetImage, miBSGetImage),
      .ChangeWindowAttributes = std::exchange(screen.ChangeWindowAttributes, miBSChangeWindowAttributes),
      .CreateGC = std::exchange(screen.CreateGC, miBSCreateGC),
      .DestroyWindow = std::exchange(screen.DestroyWindow, miBSDestroyWindow),
      .funcs = funcs,
  };
  screen.SaveDoomedAreas = [](WindowRec& window, RegionRec& obscured, int dx, int dy) {
    miBSSaveDoomedAreas(wrapped.funcs, window, obscured, dx, dy);
  };
  screen.RestoreAreas = [](WindowRec& window, RegionRec& exposed) {
    return miBSRestoreAreas(wrapped.funcs, window, exposed);
  };
  screen.ExposeCopy = miBSExposeCopy;
  screen.TranslateBackingStore = miBSTranslateBackingStore;
  screen.ClearBackingStore = miBSClearBackingStore;
  screen.DrawGuarantee = miBSDrawGuarantee;
}

}  // namespace quorix
