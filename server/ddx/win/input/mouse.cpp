/*
 * Turns mouse messages into X events, which all leave through ProcessInputEvent. With chord
 * emulation on, a lone left or right press waits in heldBack until the other button joins it, the
 * timer runs out, the pointer moves too far or the button is let go. The first case makes a middle
 * press; the others send the waiting press, ahead of the event that ended the wait. downInX
 * records what X believes is down, which during a chord differs from the real buttons.
 */
#include "server/ddx/win/input/mouse.h"

#include <bitset>
#include <cstdlib>
#include <optional>

#include "platform/user/user.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/ddx/win/screen/cursors.h"
#include "server/ddx/win/window_settings.h"
#include "server/ddx/win/windows/root_timer.h"
#include "server/dix/display_hooks.h"
#include "server/dix/events/devices.h"
#include "server/dix/events/input.h"
#include "server/dix/events/sprite.h"

namespace quorix {

bool winLeftButtonDown = false;

namespace {

using namespace win16;
using enum MouseButton;

// A longer wait gives the hand more time to tremble.
constexpr unsigned kShortWaitTicks = 3;
// The largest distance, along either axis, that the pointer may stray while a press is held back.
constexpr int kShortWaitSlack = 6, kLongWaitSlack = 12;

struct HeldBackPress {
  MouseButton button;
  uint32_t time;
  unsigned ticks = 0;
};

std::optional<HeldBackPress> heldBack;
bool chorded = false;    // Left and right are acting as the middle button.
std::bitset<4> downInX;  // By MouseButton.
POINT lastReported;

void EnqueueButton(uint8_t type, MouseButton button, uint32_t time) {
  downInX[static_cast<size_t>(button)] = type == ButtonPress;
  ProcessInputEvent({.type = type, .detail = static_cast<uint8_t>(button), .time = time});
}

void winEnqueueButtonPress(MouseButton button, uint32_t time) {
  // Cleared first, so that the child found after the press comes from this press and not from an
  // earlier one.
  inputInfo.pointer.pressedChild = None;
  EnqueueButton(ButtonPress, button, time);
  if (button == Left) RaiseForRemoteWM(inputInfo.pointer.pressedChild);
}

void winEnqueueButtonRelease(MouseButton button) { EnqueueButton(ButtonRelease, button, GetMessageTime()); }

bool PartnerIsDown(MouseButton button, WPARAM keys) { return keys & (button == Left ? MK_RBUTTON : MK_LBUTTON); }

void winStopChord() {
  heldBack.reset();
  winStopTimer(TimerUser::Chord);
}

// No second button came, so the press goes out as it was.
void winResolveChord() {
  if (!heldBack) return;
  // Copied because winStopChord empties heldBack. The press keeps its own time, not that of the
  // tick or message that released it.
  const HeldBackPress press = *heldBack;
  winStopChord();
  winEnqueueButtonPress(press.button, press.time);
}

void winPointerMotion(POINT position) {
  winRestoreCursor();
  if (heldBack && windowSettings.chordEmulation) {
    // Moves within the slack are dropped without updating lastReported, so a slow drag still adds
    // up. With a slack of 6 and a last report at x = 100, 106 is dropped; 107 sends the press,
    // still at 100, and then the motion.
    const int slack = windowSettings.chordTicks > kShortWaitTicks ? kLongWaitSlack : kShortWaitSlack;
    if (std::abs(position.x - lastReported.x) <= slack && std::abs(position.y - lastReported.y) <= slack) return;
    winResolveChord();
  }
  lastReported = position;
  winEnqueueMotion(position);
}

void winStartChord(MouseButton button) {
  // Must come before heldBack is set, or the slack could swallow this motion and the press would
  // land at an old position.
  winPointerMotion(GetCursorPos());
  heldBack = HeldBackPress{button, GetMessageTime()};
  winStartTimer(TimerUser::Chord);
}

// Without a grab there is no capture, and a release over another window never comes here.
void ReleaseLostButtons() {
  chorded = winLeftButtonDown = false;
  for (const MouseButton button : {Left, Middle, Right}) {
    // A chord is released here as Middle, the only button of it that X has seen go down.
    if (downInX[static_cast<size_t>(button)]) winEnqueueButtonRelease(button);
  }
}

}  // namespace

void winEnqueueMotion(POINT position) {
  ProcessInputEvent({.type = MotionNotify,
                     .time = GetMessageTime(),
                     .rootX = Saturate<int16_t>(position.x),
                     .rootY = Saturate<int16_t>(position.y)});
}

void winEnqueueClick(MouseButton button) {
  EnqueueButton(ButtonPress, button, GetMessageTime());
  winEnqueueButtonRelease(button);
}

void winOnMouseMove(POINT position, WPARAM keys) {
  if (!(keys & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON))) ReleaseLostButtons();
  // Windows also reports the moves that the server makes itself, such as a warp, which the core has been told of.
  if (position.x == sprite.hotPhys.x && position.y == sprite.hotPhys.y) return winRestoreCursor();
  winPointerMotion(position);
}

void winOnButtonDown(MouseButton button, WPARAM keys) {
  if (button == Left) winLeftButtonDown = true;
  // X already has the middle button down, so pressing one half of the chord again adds nothing.
  if (button != Middle && chorded) return;
  if (button == Middle || !windowSettings.chordEmulation) {
    winResolveChord();
  } else if (!PartnerIsDown(button, keys)) {
    if (!heldBack) winStartChord(button);
    return;
  } else if (heldBack) {
    winStopChord();
    chorded = true;
    button = Middle;
  }
  // If the partner is down but its wait is over, nothing is held back and this button goes out as
  // itself.
  winEnqueueButtonPress(button, GetMessageTime());
}

void winOnButtonUp(MouseButton button, WPARAM keys) {
  if (button == Left) winLeftButtonDown = false;
  if (button != Middle && chorded) {
    // The chord lasts until both buttons are up: the first release is dropped, the second releases
    // Middle.
    if (PartnerIsDown(button, keys)) return;
    chorded = false;
    return winEnqueueButtonRelease(Middle);
  }
  // A click shorter than the wait still has its press held back, and that must reach X before the
  // release.
  if (button != Middle) winResolveChord();
  winEnqueueButtonRelease(button);
}

void winChordTick() {
  // With chordTicks at 3 the third tick sends the press. A tick that finds nothing held back does
  // nothing.
  if (heldBack && ++heldBack->ticks >= windowSettings.chordTicks) winResolveChord();
}

void winSetCapture(WindowRec& window) { SetCapture(winHwndOfWindow(window)); }

void winReleaseCapture() { ReleaseCapture(); }

}  // namespace quorix
