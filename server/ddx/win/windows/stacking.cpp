// Keeps the Windows z-order of pop-up carriers in step with X stacking. That of frames is Windows' to decide.

#include <vector>

#include "platform/gdi/region.h"
#include "platform/user/windows.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/windows/carriers.h"
#include "server/dix/display_hooks.h"
#include "server/dix/window_manager_hooks.h"

namespace quorix {

bool winRestackingHwnd = false;
bool winSuppressXRestack = false;

namespace {

using namespace win16;

void RestackPopup(const WindowRec& window, HWND insertAfter) {
  const ScopedValue quiet(winRestackingHwnd, true);
  if (IsPopup(window.hwnd)) RestackHwnd(window.hwnd, insertAfter);
}

// While the focus sink is up, nothing is brought over other programs past a window of ours that shows above.
bool OwnWindowAbove(HWND hwnd) {
  for (HWND other = GetWindow(winRootHwnd, GW_HWNDFIRST); other && other != hwnd;
       other = GetWindow(other, GW_HWNDNEXT)) {
    if (other != PannerHwnd() && IsWindowVisible(other) && IsServerHwnd(other)) return true;
  }
  return false;
}

}  // namespace

void RestackHwnd(HWND hwnd, HWND insertAfter) {
  SetWindowPos(hwnd, insertAfter, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void winRaiseHwnd(WindowRec& window) { RestackPopup(window, HWND_TOP); }

void winLowerHwnd(WindowRec& window) {
  if (!IsPopup(window.hwnd)) return;
  // The root goes first: a moment spent under it would cost the window its picture.
  RestackHwnd(winRootHwnd, HWND_BOTTOM);
  if (const HWND lowest = GetWindow(winRootHwnd, GW_HWNDPREV); lowest != window.hwnd) RestackPopup(window, lowest);
}

void winRestackHwndAbove(WindowRec& window, WindowRec& nextSibling) {
  if (!IsPopup(window.hwnd)) return;
  // The Expose window wanders through the X stacking order without its Windows window.
  const WindowRec* below = &nextSibling == ExposeWindow ? nextSibling.nextSib : &nextSibling;
  if (!below) return winLowerHwnd(window);
  if (below->hwnd) RestackPopup(window, GetWindow(below->hwnd, GW_HWNDPREV));
  if (!LocalWMRunning) winRestackOverlapping(window.hwnd);
}

void winRestackOverlapping(HWND hwnd) {
  if (FocusSinkWindow && OwnWindowAbove(hwnd)) return;
  const RECT area = GetWindowRect(hwnd);
  // The panner's frame comes along from wherever it is above; other programs' windows only when they meet this one.
  const HWND panner = PannerHwnd();
  bool pannerTaken = !panner || (IsWindow(hwnd) && !IsSiblingAbove(panner, hwnd));
  std::vector<HWND> inTheWay;
  for (const HWND other : SiblingsAbove(hwnd, area)) {
    if (!pannerTaken && !IsSiblingAbove(other, panner)) {
      inTheWay.push_back(panner);
      pannerTaken = true;
    }
    if (other != panner && IsWindowVisible(other) && !IsServerHwnd(other)) inTheWay.push_back(other);
  }
  if (!pannerTaken) inTheWay.push_back(panner);
  const ScopedValue quiet(winRestackingHwnd, true);
  for (auto other = inTheWay.rbegin(); other != inTheWay.rend(); ++other) RestackHwnd(*other, hwnd);
}

}  // namespace quorix
