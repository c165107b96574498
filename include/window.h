// An X window: its place in the tree, its clipping, its attributes and what clients have hung on it.

#ifndef QUORIX_INCLUDE_WINDOW_H
#define QUORIX_INCLUDE_WINDOW_H

#include <memory>
#include <optional>
#include <vector>

#include "include/child_index.h"
#include "include/drawable.h"
#include "include/layer_slot.h"
#include "include/wire/constants.h"

namespace quorix {

struct CursorRec;
struct GrabRec;

enum class BackgroundState : uint8_t { None, ParentRelative, Pixel, Pixmap };

// Why the clip tree is being validated.
enum ValidateKind { VTOther, VTStack, VTMove, VTUnmap, VTMap };

// The mark of a window whose clipping is about to be recomputed, and afterwards what that exposed.
struct ValidateRec {
  DDXPointRec oldAbsCorner{};
  std::optional<RegionRec> borderVisible;  // The old visible border, when the border changed shape.
  bool resized = false;

  RegionRec exposed;
  RegionRec borderExposed;
};

struct PropertyRec {
  Atom propertyName = None;
  Atom type = None;
  uint8_t format = 8;
  std::vector<uint8_t> data;  // In the server's byte order.
};

// The event selection of a client that does not own the window.
struct OtherClients {
  XID resource = None;  // In the selecting client's range, so that the selection goes when the client does.
  Mask mask = 0;
};

// What the local window manager remembers of a window.
struct LocalWMWindowPriv {
  enum class IconKind : uint8_t { None, IsIconWindow, HasIconWindow };
  uint16_t savedBorderWidth = 0;
  IconKind iconKind = IconKind::None;
  XID iconWindowId = None;
  bool frameDressed = false;  // Its frame has its styles, title and state, and has been shown once.
};

// Owned by the resource table. Every attribute is held in the window itself: those that are copied from the parent
// are copied when they are set.
struct WindowRec : DrawableRec {
  WindowRec* parent = nullptr;
  WindowRec* nextSib = nullptr;  // The sibling below.
  WindowRec* prevSib = nullptr;
  WindowRec* firstChild = nullptr;  // The topmost child.
  WindowRec* lastChild = nullptr;
  uint64_t stackKey = 0;  // Its place among its siblings: the keys grow from the top sibling down.
  uint32_t childCount = 0;
  std::unique_ptr<ChildIndex> childIndex;  // Only while it has many children.
  BoxRec indexedBox{};                     // Its border box as its parent's index has it.
  bool listedToSettle = false;             // In its parent's index's list of children to settle.

  DDXPointRec origin{};  // The inside, relative to the parent's inside.
  uint16_t borderWidth = 0;

  // All in root coordinates.
  RegionRec clipList;    // The visible inside.
  RegionRec borderClip;  // The visible inside and border, children included.
  RegionRec winSize;     // The inside, cut to the ancestors.
  RegionRec borderSize;  // The inside and border, cut likewise.
  std::unique_ptr<ValidateRec> valdata;

  bool mapped = false;
  bool realized = false;  // It and all its ancestors are mapped.
  bool viewable = false;  // Realized and InputOutput.
  uint8_t visibility = VisibilityNotViewable;
  bool destroyNotified = false;  // A teardown that ran out of memory and is tried again must not tell of it twice.
  // Once its teardown has unlinked it, the parent is named by id alone, for the parent may go before a teardown that
  // ran out of memory is tried again.
  XID formerParent = None;

  BackgroundState backgroundState = BackgroundState::None;
  PixelOrPixmap background;
  PixelOrPixmap border;
  uint8_t bitGravity = ForgetGravity;
  uint8_t winGravity = NorthWestGravity;
  uint8_t backingStore = NotUseful;
  Mask backingBitPlanes = ~Mask{0};
  Pixel backingPixel = 0;
  bool overrideRedirect = false;
  bool saveUnder = false;
  bool DIXsaveUnder = false;  // It has backing store because a save-under window covers it.
  VisualID visual = None;
  XID colormap = None;
  std::shared_ptr<CursorRec> cursor;  // Null shows the parent's.

  Mask eventMask = 0;  // The owner's selection.
  Mask otherEventMasks = 0;
  Mask dontPropagateMask = 0;
  uint16_t deliverableEvents = 0;
  std::vector<OtherClients> otherClients;  // Newest first.
  std::vector<GrabRec*> passiveGrabs;      // Newest first; the resource table owns them.
  std::vector<PropertyRec> userProps;      // Oldest first.

  win16::HWND hwnd;  // Only the root and its children have a Windows window.
  LayerSlot backStorage;
  LocalWMWindowPriv localWM;

  bool inputOnly() const { return type == DrawableType::InputOnlyWindow; }
  Mask allEventMasks() const { return eventMask | otherEventMasks; }
  BoxRec insideBox() const { return ClampedBox(x, y, x + width, y + height); }
  BoxRec borderBox() const {
    return ClampedBox(x - borderWidth, y - borderWidth, x + width + borderWidth, y + height + borderWidth);
  }
};

// Null for a pixmap.
inline WindowRec* AsWindow(DrawableRec& drawable) {
  return drawable.isPixmap() ? nullptr : static_cast<WindowRec*>(&drawable);
}

enum class Walk { Stop, Children, SkipChildren };

// Visits `top` and its inferiors, parents first and topmost first. False when the visitor stopped the walk.
template <class Visitor>
bool TraverseTree(WindowRec& top, Visitor visit) {
  for (WindowRec* window = &top;;) {
    const Walk next = visit(*window);
    if (next == Walk::Stop) return false;
    if (next == Walk::Children && window->firstChild) {
      window = window->firstChild;
      continue;
    }
    while (window != &top && !window->nextSib) window = window->parent;
    if (window == &top) return true;
    window = window->nextSib;
  }
}

// Whether `ancestor` is a proper ancestor of `window`.
inline bool IsParent(const WindowRec& ancestor, const WindowRec& window) {
  for (const WindowRec* above = window.parent; above; above = above->parent) {
    if (above == &ancestor) return true;
  }
  return false;
}

}  // namespace quorix

#endif  // QUORIX_INCLUDE_WINDOW_H
