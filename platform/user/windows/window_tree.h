// The records behind window handles, and the tree they form under the desktop window.
// Any message may destroy any window: across a send, hold the handle and look the record up again.

#ifndef QUORIX_PLATFORM_USER_WINDOWS_WINDOW_TREE_H
#define QUORIX_PLATFORM_USER_WINDOWS_WINDOW_TREE_H

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/user/windows.h"
#include "platform/user/windows/sibling_index.h"

namespace win16 {

// For the desktop's own menus and icon titles.
constexpr uint32_t kNeverActiveExStyle = 0x08000000;

struct WindowClass {
  std::string name;
  WNDCLASS traits;
  HDC context;  // With CS_CLASSDC, from its first use.
};

struct Window {
  HWND handle;
  WindowClass* windowClass = nullptr;
  Window* parent = nullptr;
  HWND owner;
  int ownedCount = 0;                  // Of the windows whose owner this is, so that most need no search for them.
  std::list<Window*> children;         // Top first.
  std::list<Window*>::iterator place;  // Among the parent's children.
  SiblingPlace sibling;
  std::unique_ptr<SiblingGrid> childGrid;  // Among many children.
  FrameList frames;

  RECT rect;           // In the parent's client area. Changed by MoveWindowRecord only, which keeps the parent's index.
  uint32_t style = 0;  // WS_CAPTION changes through SetWindowLong only, which keeps the parent's list of frames.
  uint32_t exStyle = 0;
  int id = 0;
  std::string text;
  std::vector<uint16_t> words;
  HMENU systemMenu;
  bool owesGeometry = false;  // WM_SIZE and WM_MOVE are due at the first showing.
  bool dying = false;
  bool destroySent = false;  // WM_DESTROY was dealt with, by a teardown that memory may have run out for later.

  RECT normalRect;  // While minimized or maximized.
  bool restoresToMaximized = false;
  std::optional<POINT> chosenIconPosition;
  HWND iconTitle;

  Region update;  // In the client area.
  bool eraseDue = false;
  bool frameDue = false;
  bool paintBegun = false;
  bool listedAsDue = false;  // Among those that the painting looks at.
  Region drawable;           // A cache, good while drawableLayout is the present layout.
  uint64_t drawableLayout = 0;

  const WNDCLASS& traits() const { return windowClass->traits; }
  bool has(uint32_t styleBits) const { return (style & styleBits) == styleBits; }
  bool hasEx(uint32_t styleBits) const { return (exStyle & styleBits) == styleBits; }
  bool liesOnDesktop() const { return parent && !parent->parent; }
};

void ResetWindowTree(SIZE screen);

WindowClass* FindWindowClass(std::string_view name);

Window& DesktopWindow();
Window* FindWindowRecord(HWND handle);
// Links the record in below its siblings. Null when every handle is in use.
Window* AddWindowRecord(Window record, Window& parent);
// The window must have no children left.
void RemoveWindowRecord(Window& window);
void MoveWindowRecord(Window& window, const RECT& rect);
// The window is no longer owned by anyone.
void Disown(Window& owned);

// These are copies, safe to walk while sending messages. Top first.
std::vector<HWND> ChildrenOf(const Window& parent);
std::vector<HWND> WindowsOwnedBy(HWND owner);
// The foremost window of the desktop at a point, after its enabled descendants there, innermost first.
std::vector<HWND> WindowsAt(POINT point);

// The ancestor that lies on the desktop.
HWND TopLevelOf(HWND window);

RECT WindowRectOnScreen(const Window& window);
RECT ClientRectOnScreen(const Window& window);

constexpr RECT RectAt(POINT corner, SIZE size) { return {corner.x, corner.y, corner.x + size.cx, corner.y + size.cy}; }
constexpr SIZE SizeOf(const RECT& rect) { return {rect.width(), rect.height()}; }
constexpr POINT CornerOf(const RECT& rect) { return {rect.left, rect.top}; }

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_WINDOWS_WINDOW_TREE_H
