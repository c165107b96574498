#include "platform/user/desktop.h"

#include "platform/gdi/display.h"
#include "platform/user/clipboard_sharing.h"
#include "platform/user/dialogs/controls.h"
#include "platform/user/frames/frame_layout.h"
#include "platform/user/frames/icon_titles.h"
#include "platform/user/input/keyboard.h"
#include "platform/user/input/keysym_typing.h"
#include "platform/user/input/mouse.h"
#include "platform/user/menus/menu_window.h"
#include "platform/user/pictures/cursors.h"
#include "platform/user/queue/hooks.h"
#include "platform/user/queue/message_queue.h"
#include "platform/user/queue/timers.h"
#include "platform/user/system_colors.h"
#include "platform/user/windows/activation.h"
#include "platform/user/windows/contexts.h"
#include "platform/user/windows/lifetime.h"
#include "platform/user/windows/painting.h"

namespace win16 {
namespace {

constexpr int kScrollBarWidth = 16;

void ResetWindows() {
  ResetWindowTree(DisplaySize());
  ResetContexts();
  ResetActivation();
  ResetCascade();
}

void ResetInput(KeyboardLayout layout) {
  SelectKeyboardLayout(layout);
  ResetInputQueue();
  ResetKeysymTyping();
  ResetKeyboard();
  ResetMouse();
}

}  // namespace

void OpenDesktop(KeyboardLayout layout) {
  ChooseSystemColors();
  ResetWindows();
  ResetInput(layout);
  ResetMessageQueue();
  ResetTimers();
  ResetHooks();
  ResetClipboard();
  ResetCursors();

  RegisterIconTitleClass();
  RegisterMenuClass();
  RegisterControlClasses();
  ExposeArea(DesktopWindow(), DesktopWindow().rect);
}

int GetSystemMetrics(SystemMetric metric) {
  switch (metric) {
    case SM_CXSCREEN:
      return DisplaySize().cx;
    case SM_CYSCREEN:
      return DisplaySize().cy;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return kScrollBarWidth;
    case SM_CYCAPTION:
      return kCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return kBorderWidth;
    case SM_CXICON:
    case SM_CYICON:
      return kIconSize;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return kCursorSize;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return kFrameWidth;
  }
  return 0;
}

}  // namespace win16
