// Painting the backgrounds and borders of windows.

#include "server/dix/graphics/gc.h"
#include "server/mi/region_fill.h"
#include "server/mi/windows/exposures.h"

namespace quorix {
namespace {

// Lets a window be painted where its clip list would not allow, for the length of a scope.
class BorrowedClip {
 public:
  BorrowedClip(WindowRec& window, RegionRec clip) : window_(window), clip_(window.clipList, std::move(clip)) {
    window_.serialNumber = NextSerialNumber();
  }
  ~BorrowedClip() { window_.serialNumber = NextSerialNumber(); }

 private:
  WindowRec& window_;
  ScopedValue<RegionRec> clip_;
};

// Only the screen is painted: the backing store keeps its own account of backgrounds. A tile's corner lies on the
// corner of `origin`.
void Paint(WindowRec& window, const RegionRec& region, const PixelOrPixmap& paint, const WindowRec& origin) {
  const ScratchGC gc(window.depth);
  SetPaint(*gc, paint, origin.x - window.x, origin.y - window.y);
  if (window.backStorage) window.pScreen->DrawGuarantee(window, *gc, Guarantee::VisibleAndBacking);
  ValidateGC(window, *gc);
  FillRegion(window, *gc, region, -window.x, -window.y);
  if (window.backStorage) window.pScreen->DrawGuarantee(window, *gc, Guarantee::Nothing);
}

}  // namespace

void miPaintWindow(WindowRec& window, const RegionRec& region, WindowPart part) {
  if (region.empty()) return;
  ScreenRec& screen = *window.pScreen;
  if (part == WindowPart::Border) {
    // The border's tile lies as the background's does, which a parent-relative background takes from its owner.
    const BorrowedClip wholeScreen(window, RegionRec(ClampedBox(0, 0, screen.width, screen.height)));
    Paint(window, region, window.border, BackgroundOwner(window));
  } else if (WindowRec& owner = BackgroundOwner(window); &owner != &window) {
    const BorrowedClip childArea(owner, region);
    screen.PaintWindowBackground(owner, region, part);
  } else if (const auto background = OwnBackground(window)) {
    Paint(window, region, *background, window);
  }
}

void miClearToBackground(WindowRec& window, int x, int y, int width, int height, bool generateExposures) {
  ScreenRec& screen = *window.pScreen;
  RegionRec clearedInStore;
  if (window.backStorage) clearedInStore = screen.ClearBackingStore(window, x, y, width, height, generateExposures);

  const int right = width != 0 ? x + width : window.width;
  const int bottom = height != 0 ? y + height : window.height;
  const BoxRec box = ClampedBox(window.x + x, window.y + y, window.x + right, window.y + bottom);
  RegionRec visible = Intersection(RegionRec(box), window.clipList);
  if (generateExposures) {
    screen.WindowExposures(window, visible, clearedInStore.empty() ? nullptr : &clearedInStore);
  } else if (window.backgroundState != BackgroundState::None) {
    screen.PaintWindowBackground(window, visible, WindowPart::Background);
  }
}

}  // namespace quorix
