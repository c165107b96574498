#include "server/ddx/win/windows/icon_windows.h"

#include <algorithm>
#include <vector>

#include "platform/user/windows.h"
#include "server/dix/clients.h"
#include "server/dix/windows/configure.h"
#include "server/dix/windows/mapping.h"

namespace quorix {
namespace {

using namespace win16;

constexpr size_t kIconSlots = 128;

struct IconSlot {
  WindowRec* iconicWindow;
  WindowRec* iconWindow;
  HWND savedHwnd;
  SIZE savedSize;
};

std::vector<IconSlot> winIconTable;

auto FindSlot(const WindowRec& window) {
  return std::ranges::find_if(
      winIconTable, [&](const IconSlot& slot) { return slot.iconicWindow == &window || slot.iconWindow == &window; });
}

IconSlot winFreeIconSlot(std::vector<IconSlot>::iterator place) {
  const IconSlot slot = *place;
  winIconTable.erase(place);
  slot.iconWindow->hwnd = slot.savedHwnd;
  return slot;
}

}  // namespace

bool winBorrowIconWindow(WindowRec& frame, WindowRec& icon) {
  if (icon.hwnd == frame.hwnd) return true;
  winReturnIconWindow(frame);
  if (winIconTable.size() == kIconSlots || FindSlot(icon) != winIconTable.end()) return false;

  UnmapWindow(icon);
  winIconTable.push_back({&frame, &icon, icon.hwnd, {icon.width, icon.height}});
  icon.hwnd = frame.hwnd;
  const POINT origin = ClientToScreen(frame.hwnd, {});
  const RECT area = GetClientRect(frame.hwnd);
  ConfigureWindow(icon, {{CWX, origin.x}, {CWY, origin.y}, {CWWidth, area.width()}, {CWHeight, area.height()}},
                  *serverClient);
  MapWindow(icon, *serverClient);
  return true;
}

WindowRec* winBorrowedIconWindow(const WindowRec& frame) {
  const auto slot = FindSlot(frame);
  return slot == winIconTable.end() ? nullptr : slot->iconWindow;
}

void winReturnIconWindow(WindowRec& frame) {
  const auto place = FindSlot(frame);
  if (place == winIconTable.end()) return;
  const IconSlot slot = winFreeIconSlot(place);
  UnmapWindow(*slot.iconWindow);
  ConfigureWindow(*slot.iconWindow, {{CWWidth, slot.savedSize.cx}, {CWHeight, slot.savedSize.cy}}, *serverClient);
}

void winRestoreIconWindows() {
  while (!winIconTable.empty()) winReturnIconWindow(*winIconTable.front().iconicWindow);
}

void winForgetIconWindow(WindowRec& window) {
  const auto place = FindSlot(window);
  if (place == winIconTable.end()) return;
  // Left mapped, the icon window would be out of sight and still cover others.
  if (place->iconicWindow == &window) return winReturnIconWindow(window);
  InvalidateRect(winFreeIconSlot(place).iconicWindow->hwnd);
}

}  // namespace quorix
