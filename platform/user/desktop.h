// Starting the desktop, and the sizes and colours it is drawn with.

#ifndef QUORIX_PLATFORM_USER_DESKTOP_H
#define QUORIX_PLATFORM_USER_DESKTOP_H

#include "platform/handles.h"
#include "platform/kernel/options.h"

namespace win16 {

// Comes after OpenDisplay and before any other USER call. Calling it again forgets every window and starts afresh.
void OpenDesktop(KeyboardLayout layout);

enum SystemMetric {
  SM_CXSCREEN,
  SM_CYSCREEN,
  SM_CXVSCROLL,
  SM_CYHSCROLL,
  SM_CYCAPTION,
  SM_CXBORDER,
  SM_CYBORDER,
  SM_CXICON,
  SM_CYICON,
  SM_CXCURSOR,
  SM_CYCURSOR,
  SM_CXFRAME,
  SM_CYFRAME,
};
int GetSystemMetrics(SystemMetric metric);

enum SystemColor {
  COLOR_SCROLLBAR,
  COLOR_BACKGROUND,
  COLOR_ACTIVECAPTION,
  COLOR_INACTIVECAPTION,
  COLOR_MENU,
  COLOR_WINDOW,
  COLOR_WINDOWFRAME,
  COLOR_MENUTEXT,
  COLOR_WINDOWTEXT,
  COLOR_CAPTIONTEXT,
  COLOR_HIGHLIGHT,
  COLOR_HIGHLIGHTTEXT,
  COLOR_BTNFACE,
  COLOR_BTNSHADOW,
  COLOR_GRAYTEXT,
  COLOR_BTNTEXT,
  COLOR_INACTIVECAPTIONTEXT,
  COLOR_BTNHIGHLIGHT,
};
COLORREF GetSysColor(SystemColor color);

void MessageBeep(unsigned kind);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_DESKTOP_H
