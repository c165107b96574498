// Creating and destroying windows. FreeResource with a window's id destroys it and its inferiors.
// The screen's slots and the window manager's hooks run inside these routines and may call back into them.

#ifndef QUORIX_SERVER_DIX_WINDOWS_WINDOW_TREE_H
#define QUORIX_SERVER_DIX_WINDOWS_WINDOW_TREE_H

#include <vector>

#include "include/client.h"
#include "include/result.h"
#include "include/value_list.h"
#include "include/window.h"
#include "server/dix/resources.h"

namespace quorix {

// Each once a generation: the first after the screen is made, the second once there is a root cursor.
void CreateRootWindow();
void InitRootWindow();

// Gives the root its default background.
void MakeRootTile(WindowRec& root);

struct NewWindow {
  XID id = None;
  int x = 0, y = 0;  // The outer corner in the parent.
  int width = 1, height = 1, borderWidth = 0;
  uint16_t windowClass = CopyFromParent;
  uint8_t depth = 0;  // 0 takes the parent's.
  VisualID visual = CopyFromParent;
  ValueList attributes;
};

// Registers the window under its id, on top of its siblings. On an error the client's error value is set.
Result<WindowRec*> CreateWindow(WindowRec& parent, const NewWindow& description, ClientRec& client);

// Spares the windows that the server cannot do without.
void DestroySubwindows(WindowRec& window);

// The root, the Expose window and the focus sink.
bool IsIndispensable(const WindowRec& window);

// The screen saver's window when it is up and `parent` is the root. It stays above all its siblings.
WindowRec* RealChildHead(const WindowRec& parent);

// The topmost child below RealChildHead.
WindowRec* TopChild(const WindowRec& parent);

enum class StackOrder { TopFirst, BottomFirst };

std::vector<XID> ChildIds(const WindowRec& parent, StackOrder order);

// For work that lets window procedures run, and with them restack, reparent or destroy any of the windows.
template <class Action>
void ForEachChild(const WindowRec& parent, StackOrder order, Action action) {
  const XID parentId = parent.id;
  for (const XID id : ChildIds(parent, order)) {
    WindowRec* child = LookupIDByType(id, RT_WINDOW);
    if (child && child->parent->id == parentId) action(*child);
  }
}

// Takes the window out of its parent's list of children; its parent link stays.
void UnlinkWindow(WindowRec& window);
// Puts it into that list above `nextSib`, or at the bottom.
void LinkWindow(WindowRec& window, WindowRec* nextSib);

// Whether `window` is above its sibling `other`.
inline bool IsAbove(const WindowRec& window, const WindowRec& other) { return window.stackKey < other.stackKey; }

// After the window's border box changed.
void ReindexWindow(WindowRec& window);

// The window became viewable or was marked for validation.
void NoteToSettle(WindowRec& window);

// The parent's children from `first` down (from the top when it is null) that are marked for validation, or are
// viewable and not validated yet, in stacking order.
std::vector<WindowRec*> ChildrenToSettle(WindowRec& parent, WindowRec* first);

// The parent's children whose border box meets `box`, in no particular order.
template <class Visitor>
void ForEachChildMeeting(const WindowRec& parent, BoxRec box, Visitor visit) {
  if (parent.childIndex) return parent.childIndex->forEachMeeting(box, visit);
  for (WindowRec* child = parent.firstChild; child; child = child->nextSib) {
    if (!Intersection(child->borderBox(), box).empty()) visit(*child);
  }
}

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_WINDOWS_WINDOW_TREE_H
