#include "fuzz/support/user.h"

#include "frontend/control/control_menu.h"
#include "fuzz/support/live_server.h"
#include "fuzz/support/loopback.h"
#include "platform/dde/control_protocol.h"
#include "platform/gdi/display.h"
#include "platform/kernel/clock.h"
#include "platform/user/user.h"

namespace quorix::fuzz {
namespace {

using namespace win16;

// Shift, Control, Alt, AltGr and Caps Lock.
constexpr uint32_t kModifiers[] = {0xFFE1, 0xFFE3, 0xFFE9, 0xFE03, 0xFFE5};
// Return, Escape, Tab, F4, the arrows and the space bar: the keys of menus and frames.
constexpr uint32_t kCommandKeys[] = {0xFF0D, 0xFF1B, 0xFF09, 0xFFC1, 0xFF51, 0xFF52, 0xFF53, 0xFF54, ' '};

constexpr std::string_view kDeskItems[] = {"ManageMode",     "RootWinMode",    "ExtScrEnable", "ClickInterval",
                                           "BigWinRestrict", "AutoDragEnable", "AutoDragSize", "ColorPreallocate"};

std::vector<HWND> VisibleWindows() {
  std::vector<HWND> windows;
  EnumWindows([&](HWND window) {
    if (IsWindowVisible(window)) windows.push_back(window);
    return true;
  });
  return windows;
}

// Near either end, where the borders and buttons are, or anywhere between.
int PlaceBetween(int low, int high, Choices& choices) {
  const int near = static_cast<int>(choices.below(40));
  return choices.among({low + near, high - 1 - near, low + (high - low) * near / 40});
}

void ChangeSetting(Choices& choices) {
  const std::string item(choices.among(kDeskItems));
  const auto value = static_cast<uint16_t>(choices.oneIn(4) ? choices.wild() : choices.below(3));
  const PokeRequest poke{"QuorixCtrl", "SetDesk", item, std::string(AsText(BytesOf(value)))};
  Send(ConnectControlSocket(ServerHome()), EncodeControlRequest(poke));
}

void ChooseMenuCommand(Choices& choices) {
  const WPARAM command = choices.among({kExtendedScreenCommand, kSnapshotCommand, kAboutCommand});
  Send(ConnectControlSocket(ServerHome()),
       EncodeControlRequest(PostRequest{"QuorixCtrlClass", WM_SYSCOMMAND, command}));
}

// The shortcut to what takes several well-aimed clicks.
void CommandWindow(Choices& choices) {
  const auto windows = VisibleWindows();
  if (windows.empty()) return;
  const HWND window = choices.among(windows);
  if (!(GetWindowLong(window, GWL_STYLE) & WS_SYSMENU)) return;
  PostMessage(window, WM_SYSCOMMAND,
              choices.among<WPARAM>({SC_MINIMIZE, SC_RESTORE, SC_MAXIMIZE, SC_MOVE, SC_SIZE, SC_CLOSE}));
}

void LookAtScreen() {
  CurrentPointerShape();
  for (const RECT& area : TakeDisplayDamage()) {
    std::vector<COLORREF> row(area.right - area.left);
    for (const int y : {area.top, area.bottom - 1}) ReadDisplayRow({area.left, y}, row);
  }
}

}  // namespace

void User::act(Choices& choices) {
  switch (choices.below(12)) {
    case 0:
      return aim(choices);
    case 1:
      aim(choices);
      return click();
    case 2:
      return click();
    case 3: {
      bool& button = *choices.among({&buttons_.left, &buttons_.right, &buttons_.middle});
      button = !button;
      return InjectPointer(position_, buttons_);
    }
    case 4:
      return toggleKey(choices.among(kModifiers));
    case 5: {
      const uint32_t key = choices.oneIn(2) ? choices.keysym() : choices.among(kCommandKeys);
      toggleKey(key);
      return toggleKey(key);
    }
    case 6:
      return InjectClipboardText(AsText(choices.bytes(choices.below(16))));
    case 7:
      return ChangeSetting(choices);
    case 8:
      return ChooseMenuCommand(choices);
    case 9:
      return CommandWindow(choices);
    case 10:
      return AdvanceTickCount(choices.among({60, 600, 6'000, 700'000}));
    default:
      return LookAtScreen();
  }
}

void User::leave() {
  while (!keysDown_.empty()) toggleKey(*keysDown_.begin());
  InjectPointer(position_ = {}, buttons_ = {});
}

void User::toggleKey(uint32_t keysym) {
  const bool down = keysDown_.insert(keysym).second;
  if (!down) keysDown_.erase(keysym);
  InjectKey(keysym, down);
}

void User::aim(Choices& choices) {
  const auto windows = VisibleWindows();
  const bool anywhere = choices.oneIn(4) || windows.empty();
  const RECT area = anywhere ? RECT{0, 0, kScreenWidth, kScreenHeight} : GetWindowRect(choices.among(windows));
  position_ = {PlaceBetween(area.left, area.right, choices), PlaceBetween(area.top, area.bottom, choices)};
  InjectPointer(position_, buttons_);
}

void User::click() {
  for (const bool down : {true, false}) {
    buttons_.left = down;
    InjectPointer(position_, buttons_);
  }
}

}  // namespace quorix::fuzz
