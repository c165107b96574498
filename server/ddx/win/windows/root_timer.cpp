/*
 * Lets several users share one Windows timer through a bit mask: the first bit set starts it, the
 * last one cleared kills it, and a tick serves the users whose bits are set. Changing the root's
 * mode also starts or stops the work that keeps an opaque root below the other windows.
 */
#include "server/ddx/win/windows/root_timer.h"

#include "platform/user/user.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/ddx/win/input/mouse.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/window_settings.h"
#include "server/ddx/win/windows/carriers.h"

namespace quorix {
namespace {

using namespace win16;

constexpr unsigned kRootTimerId = 1;

unsigned winTimerMask = 0;

bool IsRunning(TimerUser user) { return winTimerMask & static_cast<unsigned>(user); }

void winKeepRootAtBottom() {
  // A root with no window below it is already lowest, so most ticks need no restacking.
  if (GetWindow(winRootHwnd, GW_HWNDNEXT)) RestackHwnd(winRootHwnd, HWND_BOTTOM);
}

void PlaceRoot(UINT showOrHide) {
  SetWindowPos(winRootHwnd, HWND_BOTTOM, 0, 0, 0, 0, showOrHide | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

}  // namespace

void winStartTimer(TimerUser user) {
  // Setting a timer that runs would begin its period anew, so only the first user does it.
  if (winTimerMask == 0) SetTimer(winRootHwnd, kRootTimerId, kTimerTickMs);
  winTimerMask |= static_cast<unsigned>(user);
}

void winStopTimer(TimerUser user) {
  winTimerMask &= ~static_cast<unsigned>(user);
  // With Chord and KeepRootAtBottom the mask is 5; stopping Chord leaves 4, and the timer runs on.
  if (winTimerMask == 0) KillTimer(winRootHwnd, kRootTimerId);
}

void winOnTimer() {
  // Each bit is read just before its call, so a user stopped by an earlier call in the same tick
  // is passed over.
  if (IsRunning(TimerUser::Chord)) winChordTick();
  if (IsRunning(TimerUser::AutoDrag)) AutoDragStep();
  if (IsRunning(TimerUser::KeepRootAtBottom)) winKeepRootAtBottom();
}

void SetRootWindowMode() {
  const uint32_t exStyle = GetWindowLong(winRootHwnd, GWL_EXSTYLE);
  switch (windowSettings.rootWinMode) {
    case RootWinMode::Opaque:
      InvalidateRect(winRootHwnd);
      SetWindowLong(winRootHwnd, GWL_EXSTYLE, exStyle & ~WS_EX_TRANSPARENT);
      PlaceRoot(SWP_SHOWWINDOW);
      return winStartTimer(TimerUser::KeepRootAtBottom);
    case RootWinMode::Transparent:
      // The new style takes effect when the window is shown again.
      ShowWindow(winRootHwnd, SW_HIDE);
      SetWindowLong(winRootHwnd, GWL_EXSTYLE, exStyle | WS_EX_TRANSPARENT);
      PlaceRoot(SWP_SHOWWINDOW);
      return winStopTimer(TimerUser::KeepRootAtBottom);
    case RootWinMode::Hidden:
      PlaceRoot(SWP_HIDEWINDOW);
      return winStopTimer(TimerUser::KeepRootAtBottom);
  }
}

}  // namespace quorix
