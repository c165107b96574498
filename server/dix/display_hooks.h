// What the core asks of the display layer beyond the screen's slots: its start and end, and whatever only Windows
// windows have. server/ddx/win defines these.

#ifndef QUORIX_SERVER_DIX_DISPLAY_HOOKS_H
#define QUORIX_SERVER_DIX_DISPLAY_HOOKS_H

#include <vector>

#include "include/client.h"
#include "include/cursor.h"
#include "include/font.h"
#include "include/result.h"
#include "include/screen.h"
#include "include/time_stamp.h"

namespace quorix {

// Fills in the formats and makes the screen; `info.screen` stays null when that fails.
void InitOutput(ScreenInfo& info);
// Adds the pointer and the keyboard.
void InitInput();
void winServerReset();
void ddxGiveUp();

// Set while the server itself restacks, shows or hides windows, which Windows reports back to it.
extern bool winSuppressXRestack;
// Set while a paint message is being turned into Expose events.
extern bool ExposeInProgress;

// The Windows window of the window or of its nearest ancestor that has one.
win16::HWND winHwndOfWindow(const WindowRec& window);
// Whether it is a frame of the local window manager.
bool IsFrame(const WindowRec& window);
void winRaiseHwnd(WindowRec& window);
void winLowerHwnd(WindowRec& window);
void winRestackHwndAbove(WindowRec& window, WindowRec& nextSibling);
// Gives or takes the Windows window of one that has become, or stopped being, a child of the root.
void winReparentHwnd(WindowRec& window);
// What other Windows windows and the screen's edges hide of the window's carrier, in root coordinates.
RegionRec winCoveredRegion(WindowRec& window);
// Before the Expose window is shown over a carrier: sends the root's Windows window to the bottom when it is the
// carrier.
void winPrepareForExposeWindow(win16::HWND carrier);
// Cancels Windows' pending paint of an area, in root coordinates, that the server has painted itself.
void ValidateRegionRects(WindowRec& window, const RegionRec& region);

void winSetCapture(WindowRec& window);
void winReleaseCapture();
void winSetFocusToWindow(WindowRec& window);

struct Selection {
  Atom selection = None;
  TimeStamp lastTimeChanged;
  XID window = None;
  WindowRec* pWin = nullptr;
  ClientRec* client = nullptr;
};

void ClipboardSetXOwner(const Selection& selection);
// Answers a conversion whose owner is the root window, SelectionNotify included.
void ClipboardConvertSelection(ClientRec& client, const wire::ConvertSelection& request);
// Hears of every SelectionNotify that a client sends.
void RootPropertyNotifyHook(WindowRec& window, const wire::SelectionNotifyEvent& notice);
// Hears of every new value of a property of a root window.
void ClipboardRootPropertyChanged(WindowRec& window, Atom property);

extern int winCursorWidth, winCursorHeight;
// None when the font lacks the character.
std::optional<CursorMetrics> CursorMetricsFromGlyph(const FontRec& font, uint16_t character);
// A cursor plane with the glyph's pixels set.
Result<std::vector<uint8_t>> ServerBitsFromGlyph(FontRec& font, uint16_t character, const CursorMetrics& metrics);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_DISPLAY_HOOKS_H
