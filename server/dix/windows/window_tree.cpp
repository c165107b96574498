#include "server/dix/windows/window_tree.h"

#include <algorithm>
#include <new>
#include <utility>

#include "server/dix/display_hooks.h"
#include "server/dix/events/delivery.h"
#include "server/dix/events/event_masks.h"
#include "server/dix/window_manager_hooks.h"
#include "server/dix/windows/attributes.h"
#include "server/dix/windows/layout/geometry.h"
#include "server/dix/windows/layout/save_unders.h"
#include "server/dix/windows/mapping.h"
#include "server/dix/windows/properties.h"
#include "server/dix/windows/save_sets.h"
#include "server/dix/windows/screen_saver.h"
#include "server/dix/windows/selections.h"
#include "server/dix/windows/visibility.h"

namespace quorix {
namespace {

// Depth 0 stands for any.
bool ScreenOffers(uint8_t depth, VisualID visual) {
  return std::ranges::any_of(TheScreen().allowedDepths, [&](const DepthRec& allowed) {
    return (depth == 0 || depth == allowed.depth) && std::ranges::count(allowed.vids, visual) != 0;
  });
}

// Replaces each CopyFromParent with the parent's value, and checks that the window can be a child of that parent.
Status ResolveDescription(NewWindow& window, const WindowRec& parent) {
  if (window.windowClass == CopyFromParent) window.windowClass = parent.inputOnly() ? InputOnly : InputOutput;
  if (window.windowClass != InputOutput && window.windowClass != InputOnly) return {BadValue, window.windowClass};

  const bool drawn = window.windowClass == InputOutput;
  if (drawn ? parent.inputOnly() : window.borderWidth != 0 || window.depth != 0) return {BadMatch, parent.id};
  if (drawn && window.depth == 0) window.depth = parent.depth;
  if (window.visual == CopyFromParent) window.visual = parent.visual;

  const bool ownDepth = window.depth != parent.depth;
  const bool ownVisual = window.visual != parent.visual;
  const bool lacksBorder = ownDepth && !window.attributes.has(CWBorderPixmap | CWBorderPixel);
  const bool lacksColormap = (ownVisual || parent.colormap == None) && !window.attributes.has(CWColormap);
  if ((ownDepth || ownVisual) && !ScreenOffers(window.depth, window.visual)) return {BadMatch, parent.id};
  if (drawn && (lacksBorder || lacksColormap)) return {BadMatch, parent.id};
  return {};
}

std::shared_ptr<WindowRec> MakeWindowRecord(WindowRec& parent, const NewWindow& description) {
  const bool drawn = description.windowClass == InputOutput;
  auto window = std::make_shared<WindowRec>();
  static_cast<DrawableRec&>(*window) = parent;
  window->type = drawn ? DrawableType::Window : DrawableType::InputOnlyWindow;
  window->id = description.id;
  window->depth = description.depth;
  window->serialNumber = NextSerialNumber();
  window->parent = &parent;
  window->width = static_cast<uint16_t>(description.width);
  window->height = static_cast<uint16_t>(description.height);
  window->borderWidth = static_cast<uint16_t>(description.borderWidth);
  window->border = parent.border;
  window->visual = description.visual;
  window->colormap = drawn && description.visual == parent.visual ? parent.colormap : None;
  // The display layer chooses between a pop-up and a frame by this, before the attributes are applied.
  window->overrideRedirect = description.attributes.valueOr<uint8_t>(CWOverrideRedirect, 0) == 1;
  PlaceWindow(*window, description.x, description.y);
  return window;
}

int EquipWindow(WindowRec& window, const ValueList& attributes, ClientRec& client) {
  const ScreenRec& screen = TheScreen();
  if (!screen.CreateWindow(window)) return BadAlloc;
  screen.PositionWindow(window, window.x, window.y);
  if (!attributes.has(CWEventMask)) RecalculateDeliverableEvents(window);
  return attributes.mask() != 0 ? ChangeWindowAttributes(window, attributes, client) : Success;
}

void SendCreateNotify(const WindowRec& window) {
  DeliverEvent(*window.parent, wire::CreateNotifyEvent{.type = CreateNotify,
                                                       .parent = window.parent->id,
                                                       .window = window.id,
                                                       .x = static_cast<int16_t>(window.origin.x - window.borderWidth),
                                                       .y = static_cast<int16_t>(window.origin.y - window.borderWidth),
                                                       .width = window.width,
                                                       .height = window.height,
                                                       .borderWidth = window.borderWidth,
                                                       .overrideRedirect = window.overrideRedirect});
}

void SendDestroyNotify(WindowRec& window) {
  if (std::exchange(window.destroyNotified, true)) return;
  DeliverEvent(window, wire::DestroyNotifyEvent{.type = DestroyNotify, .window = window.id});
}

// A window is placed before it is linked, and stays unlinked once its teardown has unlinked it.
bool IsLinked(const WindowRec& window) {
  return window.prevSib || window.nextSib || (window.parent && window.parent->firstChild == &window);
}

// Removes every reference to a childless window, the tree's last. Unlinked, it keeps no pointer to its parent, which
// may go (with another child of a frame) before a teardown that ran out of memory after the unlinking is tried again.
void FreeWindowResources(WindowRec& window) {
  DeleteWindowFromAnySaveSet(window);
  DeleteWindowFromAnySelections(window);
  DeleteWindowFromAnyEvents(window, true);
  DeleteWindowFromScreenSaver(window);
  DeleteAllWindowProperties(window);
  TheScreen().DestroyWindow(window);
  if (ExposeWindow == &window) ExposeWindow = nullptr;
  if (FocusSinkWindow == &window) FocusSinkWindow = nullptr;
  if (!window.parent) return;
  UnlinkWindow(window);
  window.formerParent = window.parent->id;
  window.parent = nullptr;
}

// The local window manager hears nothing of a window that goes with its ancestor.
// The window stays in the table, which holds its last reference, until it is unlinked: memory running out half way
// leaves it where it was, for the teardown of its ancestor to be tried again, and never frees a window still linked.
void CrushWindow(WindowRec& window) {
  SendDestroyNotify(window);
  // Only the root's inferiors are still on the screen here, since the root cannot be unmapped.
  if (std::exchange(window.viewable, false) && window.saveUnder) CountViewableSaveUnder(-1);
  if (std::exchange(window.realized, false)) {
    if (window.inputOnly()) CountRealizedInputOnly(-1);
    TheScreen().UnrealizeWindow(window);
  }
  FreeWindowResources(window);
  TakeResource(window.id, RT_WINDOW);
}

// Destroys all inferiors, children before their parent and the top sibling first.
void CrushTree(WindowRec& top) {
  for (WindowRec* window = &top; window != &top || top.firstChild;) {
    while (window->firstChild) window = window->firstChild;
    CrushWindow(*std::exchange(window, window->parent));
  }
}

// Keys are spaced so that windows can come in at either end or between two for a long time before the siblings
// need new keys.
constexpr uint64_t kKeyGap = uint64_t{1} << 32;
constexpr uint64_t kMiddleKey = uint64_t{1} << 63;

void RelabelChildren(WindowRec& parent) {
  uint64_t key = kMiddleKey - uint64_t{parent.childCount / 2} * kKeyGap;
  for (WindowRec* child = parent.firstChild; child; child = child->nextSib, key += kKeyGap) child->stackKey = key;
}

// Between the keys of its neighbours, which keep theirs unless there is no room left.
void GiveStackKey(WindowRec& window) {
  const WindowRec* above = window.prevSib;
  const WindowRec* below = window.nextSib;
  if (!above && !below) {
    window.stackKey = kMiddleKey;
  } else if (!above && below->stackKey > kKeyGap) {
    window.stackKey = below->stackKey - kKeyGap;
  } else if (!below && above->stackKey < ~uint64_t{0} - kKeyGap) {
    window.stackKey = above->stackKey + kKeyGap;
  } else if (above && below && below->stackKey - above->stackKey >= 2) {
    window.stackKey = above->stackKey + (below->stackKey - above->stackKey) / 2;
  } else {
    RelabelChildren(*window.parent);
  }
}

// A child that the next validation of its parent must look at.
bool NeedsSettling(const WindowRec& child) {
  return child.valdata || (child.viewable && child.visibility == VisibilityNotViewable);
}

// The index only speeds up searches among many children. Without the memory to keep it up to date it goes, and the
// searches walk the children until the next child linked builds it again.
template <class Change>
void ChangeIndex(WindowRec& parent, Change change) {
  try {
    change();
  } catch (const std::bad_alloc&) {
    if (parent.childIndex) parent.childIndex->forget();
    parent.childIndex.reset();
  }
}

void IndexChildren(WindowRec& parent) {
  parent.childIndex = std::make_unique<ChildIndex>();
  for (WindowRec* child = parent.firstChild; child; child = child->nextSib) {
    parent.childIndex->add(*child);
    if (NeedsSettling(*child)) parent.childIndex->noteToSettle(*child);
  }
}

}  // namespace

Result<WindowRec*> CreateWindow(WindowRec& parent, const NewWindow& description, ClientRec& client) {
  NewWindow resolved = description;
  if (const Status status = ResolveDescription(resolved, parent); status.failed()) {
    return Failure{client.fail(status.error, status.value)};
  }

  const std::shared_ptr<WindowRec> window = MakeWindowRecord(parent, resolved);
  AddResource(window->id, RT_WINDOW, window);
  LinkWindow(*window, TopChild(parent));
  int error = BadAlloc;
  try {
    error = EquipWindow(*window, resolved.attributes, client);
  } catch (const std::bad_alloc&) {
  }
  if (error != Success) {
    // Nobody was told of the window, so nobody is told of its end. It leaves the table, which holds it, only once it
    // is unlinked: memory running out in the undoing leaves it there, for a later destruction to finish.
    FreeWindowResources(*window);
    TakeResource(window->id, RT_WINDOW);
    return Failure{error};
  }
  SendCreateNotify(*window);
  return window.get();
}

void DeleteWindow(WindowRec& window, XID) {
  {
    const ScopedValue quiet(winSuppressXRestack, true);  // Hiding a Windows window activates another.
    UnmapWindow(window);
  }
  CrushTree(window);
  if (window.parent) SendDestroyNotify(window);
  const bool isRoot = !window.parent && window.formerParent == None;
  FreeWindowResources(window);
  WMDestroyHook(window);
  if (isRoot) TheScreen().root = nullptr;
}

void DestroySubwindows(WindowRec& window) {
  UnmapSubwindows(window);
  // A frame of the local window manager goes with its first child, so `window` may not outlast the loop.
  ForEachChild(window, StackOrder::BottomFirst, [](const WindowRec& child) {
    if (!IsIndispensable(child)) FreeResource(child.id);
  });
}

bool IsIndispensable(const WindowRec& window) {
  return !window.parent || &window == ExposeWindow || &window == FocusSinkWindow;
}

WindowRec* RealChildHead(const WindowRec& parent) {
  WindowRec* top = parent.firstChild;
  // The Expose window stays where it last worked, which may be over the saver.
  if (top && top == ExposeWindow) top = top->nextSib;
  return !parent.parent && top == ScreenSaverWindow() ? top : nullptr;
}

WindowRec* TopChild(const WindowRec& parent) {
  const WindowRec* head = RealChildHead(parent);
  return head ? head->nextSib : parent.firstChild;
}

std::vector<XID> ChildIds(const WindowRec& parent, StackOrder order) {
  std::vector<XID> ids;
  for (const WindowRec* child = parent.firstChild; child; child = child->nextSib) ids.push_back(child->id);
  if (order == StackOrder::BottomFirst) std::ranges::reverse(ids);
  return ids;
}

void UnlinkWindow(WindowRec& window) {
  WindowRec& parent = *window.parent;
  if (parent.childIndex) parent.childIndex->remove(window);
  (window.prevSib ? window.prevSib->nextSib : parent.firstChild) = window.nextSib;
  (window.nextSib ? window.nextSib->prevSib : parent.lastChild) = window.prevSib;
  window.prevSib = window.nextSib = nullptr;
  if (--parent.childCount < ChildIndex::kUntilChildren && parent.childIndex) {
    parent.childIndex->forget();
    parent.childIndex.reset();
  }
}

void LinkWindow(WindowRec& window, WindowRec* nextSib) {
  WindowRec& parent = *window.parent;
  window.nextSib = nextSib;
  window.prevSib = std::exchange(nextSib ? nextSib->prevSib : parent.lastChild, &window);
  (window.prevSib ? window.prevSib->nextSib : parent.firstChild) = &window;
  GiveStackKey(window);
  ChangeIndex(parent, [&] {
    if (++parent.childCount >= ChildIndex::kFromChildren && !parent.childIndex) {
      IndexChildren(parent);
    } else if (parent.childIndex) {
      parent.childIndex->add(window);
      if (NeedsSettling(window)) parent.childIndex->noteToSettle(window);
    }
  });
}

void ReindexWindow(WindowRec& window) {
  WindowRec* parent = window.parent;
  if (!parent || !parent->childIndex) return;
  if (IsLinked(window)) {
    ChangeIndex(*parent, [&] { parent->childIndex->update(window); });
  }
}

void NoteToSettle(WindowRec& window) {
  if (window.parent && window.parent->childIndex) {
    ChangeIndex(*window.parent, [&] { window.parent->childIndex->noteToSettle(window); });
  }
}

std::vector<WindowRec*> ChildrenToSettle(WindowRec& parent, WindowRec* first) {
  std::vector<WindowRec*> found;
  if (!parent.childIndex) {
    for (WindowRec* child = first ? first : parent.firstChild; child; child = child->nextSib) {
      if (NeedsSettling(*child)) found.push_back(child);
    }
    return found;
  }
  for (WindowRec* child : parent.childIndex->takeToSettle(NeedsSettling)) {
    if (!first || !IsAbove(*child, *first)) found.push_back(child);
  }
  std::ranges::sort(found, [](const WindowRec* a, const WindowRec* b) { return IsAbove(*a, *b); });
  return found;
}

}  // namespace quorix
