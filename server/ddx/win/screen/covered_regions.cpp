// The X window tree knows nothing of other programs' windows, nor of what hangs over the screen's edges. Pixels there
// are not the window's own, and a copy must not read them.

#include "include/screen.h"
#include "platform/gdi/region.h"
#include "platform/user/windows.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/windows/carriers.h"
#include "server/dix/display_hooks.h"

namespace quorix {
namespace {

using win16::RECT;

void winAddRectToRegion(RegionRec& region, const RECT& box) {
  if (!box.empty()) miUnion(region, region, RegionRec(ClampedBox(box.left, box.top, box.right, box.bottom)));
}

bool HidesWhatIsBelow(win16::HWND hwnd) {
  return IsWindowVisible(hwnd) && !(GetWindowLong(hwnd, win16::GWL_EXSTYLE) & win16::WS_EX_TRANSPARENT);
}

// One strip below or else above the root, and one to its left or else its right.
void winAddOutsideRootStrips(RegionRec& region, const RECT& client) {
  const RECT root{0, 0, TheScreen().width, TheScreen().height};
  if (client.bottom > root.bottom) {
    winAddRectToRegion(region, {client.left, root.bottom, client.right, client.bottom});
  } else {
    winAddRectToRegion(region, {client.left, client.top, client.right, root.top});
  }
  if (client.left < root.left) {
    winAddRectToRegion(region, {client.left, client.top, root.left, client.bottom});
  } else {
    winAddRectToRegion(region, {root.right, client.top, client.right, client.bottom});
  }
}

}  // namespace

RegionRec winCoveredRegion(WindowRec& window) {
  const win16::HWND own = winHwndOfWindow(window);
  const RECT client = winClientRectOnScreen(own);
  RegionRec covered;
  // Every carrier lies on the desktop, as the root's does, so its siblings are all the windows that can be above it.
  for (const win16::HWND above : SiblingsAbove(own, client)) {
    if (HidesWhatIsBelow(above)) winAddRectToRegion(covered, Intersection(GetWindowRect(above), client));
  }
  winAddOutsideRootStrips(covered, client);
  return covered;
}

}  // namespace quorix
