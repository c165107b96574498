/*
 * Keeps the window records in one table and links them into a tree whose root is the desktop. A
 * query goes from a handle through the table to its record, and from there to parent, owner or
 * siblings. Adding, removing and moving a record here also tells the sibling index, on which the
 * searches by point and area rely. Screen positions are not stored but worked out up the chain of
 * parents at each call. ResetWindowTree must come first, as it makes the desktop.
 */
#include "platform/user/windows/window_tree.h"

#include <utility>

#include "platform/kernel/text.h"
#include "platform/user/frames/frame_layout.h"
#include "platform/user/handle_table.h"

namespace win16 {
namespace {

struct Tree {
  // A list, because windows hold pointers to their classes, which must stay good when more are
  // registered.
  std::list<WindowClass> classes;
  RotatingTable<HWND, Window> windows;
  Window* desktop = nullptr;
} tree;

HWND HandleAt(const std::list<Window*>& siblings, std::list<Window*>::const_iterator place) {
  return place == siblings.end() ? HWND{} : (*place)->handle;
}

bool Shows(const Window& window, POINT point) {
  return window.has(WS_VISIBLE) && WindowRectOnScreen(window).contains(point);
}

// Visits from the top the children of `parent` whose rectangles hold a point of the screen, until `visit` gives false.
void VisitChildrenAt(const Window& parent, POINT point, const std::function<bool(Window&)>& visit) {
  const RECT client = ClientRectOnScreen(parent);
  // The point becomes a rectangle of one pixel, measured from the client area's corner as the
  // children's are. With that corner at 100,50 the screen point 110,70 gives {10, 20, 11, 21}.
  VisitChildrenMeeting(parent, RectAt({point.x - client.left, point.y - client.top}, {1, 1}), nullptr, visit);
}

void CollectWindowsAt(const Window& window, POINT point, std::vector<HWND>& found) {
  if (!window.has(WS_DISABLED) && !window.has(WS_MINIMIZE) && ClientRectOnScreen(window).contains(point)) {
    // Visiting goes on after a hit, so overlapping children are all listed, the upper one with its
    // descendants first. A disabled or minimized window skips this search but is still added
    // itself.
    VisitChildrenAt(window, point, [&](const Window& child) {
      if (!child.has(WS_DISABLED) && Shows(child, point)) CollectWindowsAt(child, point, found);
      return true;
    });
  }
  found.push_back(window.handle);
}

}  // namespace

void ResetWindowTree(SIZE screen) {
  tree = {};
  RegisterClass({.lpszClassName = "#desktop"});
  const HWND handle = tree.windows.add(
      {.windowClass = &tree.classes.back(), .rect = RectAt({}, screen), .style = WS_VISIBLE | WS_CLIPCHILDREN});
  tree.desktop = tree.windows.find(handle);
  tree.desktop->handle = handle;
}

bool RegisterClass(const WNDCLASS& windowClass) {
  if (FindWindowClass(windowClass.lpszClassName)) return false;
  WindowClass& added = tree.classes.emplace_back(WindowClass{std::string(windowClass.lpszClassName), windowClass});
  // Set only now, since the name must point into the stored copy and not at the caller's text, and
  // a short string's characters move with the string object.
  added.traits.lpszClassName = added.name;
  return true;
}

WindowClass* FindWindowClass(std::string_view name) {
  for (WindowClass& windowClass : tree.classes) {
    if (EqualsIgnoringCase(windowClass.name, name)) return &windowClass;
  }
  return nullptr;
}

Window& DesktopWindow() { return *tree.desktop; }

Window* FindWindowRecord(HWND handle) { return tree.windows.find(handle); }

Window* AddWindowRecord(Window record, Window& parent) {
  const HWND handle = tree.windows.add(std::move(record));
  Window* window = tree.windows.find(handle);
  if (!window) return nullptr;
  window->handle = handle;
  window->parent = &parent;
  window->place = parent.children.insert(parent.children.end(), window);
  // Needs parent and place already set: the index takes the window's key from its neighbours in
  // the list.
  NoteLinked(*window);
  if (Window* owner = tree.windows.find(window->owner)) ++owner->ownedCount;
  return window;
}

void RemoveWindowRecord(Window& window) {
  Disown(window);
  // The index finds its entries by the window's key, cells and parent, so it is told before the
  // unlinking. The record goes last, as the steps above still read it.
  NoteUnlinking(window);
  window.parent->children.erase(window.place);
  tree.windows.remove(window.handle);
}

void MoveWindowRecord(Window& window, const RECT& rect) {
  window.rect = rect;
  NoteNewRect(window);
}

void Disown(Window& owned) {
  // The handle is cleared as the count goes down, so that owner and ownedCount stay in step.
  if (Window* owner = tree.windows.find(std::exchange(owned.owner, {}))) --owner->ownedCount;
}

std::vector<HWND> ChildrenOf(const Window& parent) {
  std::vector<HWND> handles;
  for (const Window* child : parent.children) handles.push_back(child->handle);
  return handles;
}

std::vector<HWND> WindowsOwnedBy(HWND owner) {
  std::vector<HWND> handles;
  const Window* record = tree.windows.find(owner);
  if (!record || record->ownedCount == 0) return handles;
  for (const Window* window : tree.desktop->children) {
    if (window->owner == owner) handles.push_back(window->handle);
  }
  return handles;
}

std::vector<HWND> WindowsAt(POINT point) {
  std::vector<HWND> found;
  VisitChildrenAt(*tree.desktop, point, [&](const Window& window) {
    if (!Shows(window, point)) return true;
    CollectWindowsAt(window, point, found);
    // The foremost showing window ends the search, so nothing beneath it is reported; hidden ones
    // were passed over above.
    return false;
  });
  return found;
}

HWND TopLevelOf(HWND handle) {
  const Window* window = FindWindowRecord(handle);
  while (window && !window->liesOnDesktop()) window = window->parent;
  // The desktop has no parent and so does not lie on itself: the walk runs past it to null, and
  // its own handle gives an empty one.
  return window ? window->handle : HWND{};
}

RECT WindowRectOnScreen(const Window& window) {
  // Ends the recursion between this function and ClientRectOnScreen: these rectangles are in
  // screen coordinates already.
  if (!window.parent || window.liesOnDesktop()) return window.rect;
  const RECT outer = ClientRectOnScreen(*window.parent);
  return Moved(window.rect, outer.left, outer.top);
}

RECT ClientRectOnScreen(const Window& window) {
  return ClientArea(WindowRectOnScreen(window), window.style, window.exStyle);
}

HWND GetDesktopWindow() { return tree.desktop->handle; }

HWND GetWindow(HWND handle, WindowRelation relation) {
  const Window* window = FindWindowRecord(handle);
  if (!window) return {};
  if (relation == GW_OWNER) return window->owner;
  if (relation == GW_CHILD) return HandleAt(window->children, window->children.begin());
  if (!window->parent) return {};

  const auto& siblings = window->parent->children;
  // The list can't be empty here, for it holds at least the window itself.
  if (relation == GW_HWNDFIRST) return siblings.front()->handle;
  if (relation == GW_HWNDLAST) return siblings.back()->handle;
  if (relation == GW_HWNDNEXT) return HandleAt(siblings, std::next(window->place));
  // Every other relation is taken as GW_HWNDPREV. The topmost is told apart first, because nothing
  // may step back from the list's beginning.
  return window == siblings.front() ? HWND{} : HandleAt(siblings, std::prev(window->place));
}

std::vector<HWND> SiblingsAbove(HWND handle, const RECT& area) {
  const Window* window = FindWindowRecord(handle);
  if (!window || !window->parent) return {};
  // The siblings' rectangles lie in the parent's client area, or on the screen for those on the desktop.
  const RECT outer = window->liesOnDesktop() ? RECT{} : ClientRectOnScreen(*window->parent);
  std::vector<HWND> found;
  VisitChildrenMeeting(*window->parent, Moved(area, -outer.left, -outer.top), window, [&](const Window& sibling) {
    found.push_back(sibling.handle);
    return true;
  });
  return found;
}

bool IsSiblingAbove(HWND handle, HWND otherHandle) {
  const Window* window = FindWindowRecord(handle);
  const Window* other = FindWindowRecord(otherHandle);
  // Keys rise from the top down and compare only under one parent. A window is not above itself.
  return window && other && window->parent && window->parent == other->parent &&
         window->sibling.key < other->sibling.key;
}

HWND GetTopWindow(HWND parent) { return GetWindow(parent ? parent : GetDesktopWindow(), GW_CHILD); }

HWND GetParent(HWND handle) {
  const Window* window = FindWindowRecord(handle);
  if (!window) return {};
  if (window->has(WS_CHILD)) return window->parent->handle;
  // For a popup the parent is its owner, not the desktop that it is linked under. A window with
  // neither style has none.
  return window->has(WS_POPUP) ? window->owner : HWND{};
}

bool IsChild(HWND parent, HWND descendant) {
  // Climbs only through windows with WS_CHILD, so one without it ends the search even if it lies
  // under another.
  for (const Window* window = FindWindowRecord(descendant); window && window->has(WS_CHILD); window = window->parent) {
    if (window->parent->handle == parent) return true;
  }
  return false;
}

void EnumWindows(const std::function<bool(HWND)>& visit) {
  for (const HWND window : ChildrenOf(*tree.desktop)) {
    // The list is a copy, and an earlier visit may have destroyed a window that is still in it.
    if (IsWindow(window) && !visit(window)) return;
  }
}

HWND FindWindow(std::string_view className, std::string_view title) {
  for (const Window* window : tree.desktop->children) {
    const bool classMatches = className.empty() || EqualsIgnoringCase(window->windowClass->name, className);
    // The title must match exactly, case included, unlike the class name, which may also be left
    // empty to match any.
    if (classMatches && window->text == title) return window->handle;
  }
  return {};
}

HWND WindowFromPoint(POINT point) {
  const std::vector<HWND> found = WindowsAt(point);
  return found.empty() ? GetDesktopWindow() : found.front();
}

}  // namespace win16
