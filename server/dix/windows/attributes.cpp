#include "server/dix/windows/attributes.h"

#include "include/colormap.h"
#include "server/dix/colormaps/colormaps.h"
#include "server/dix/events/delivery.h"
#include "server/dix/events/event_masks.h"
#include "server/dix/events/sprite.h"
#include "server/dix/graphics/cursors.h"
#include "server/dix/windows/layout/geometry.h"
#include "server/dix/windows/layout/save_unders.h"
#include "server/dix/windows/window_tree.h"

namespace quorix {
namespace {

constexpr Mask kInputOnlyAttributes = CWWinGravity | CWEventMask | CWDontPropagate | CWOverrideRedirect | CWCursor;
constexpr Mask kBorderAttributes = CWBorderPixmap | CWBorderPixel;

// Applies values one by one, and gathers what the display layer is to be told.
class AttributeChange {
 public:
  AttributeChange(WindowRec& window, ClientRec& client) : window_(window), client_(client) {}

  int apply(const ValueList& values) {
    for (Mask rest = values.mask(); rest != 0; rest &= rest - 1) {
      const Mask bit = ValueList::LowestBit(rest);
      if (bit > CWCursor) return client_.fail(BadValue, values.mask());
      if (const int error = set(bit, values[bit]); error != Success) return error;
      applied_ |= bit;
    }
    return Success;
  }

  // A pixel is reported as a pixel, also when it came after a pixmap or was copied from the parent.
  Mask applied() const {
    Mask mask = applied_ & ~kBorderAttributes;
    if (mask & CWBackPixel) mask &= ~CWBackPixmap;
    if (applied_ & kBorderAttributes) mask |= window_.border.isPixel() ? CWBorderPixel : CWBorderPixmap;
    return mask;
  }

 private:
  int set(Mask bit, uint32_t value) {
    switch (bit) {
      case CWBackPixmap:
        return setBackgroundPixmap(value);
      case CWBackPixel:
        return setBackground(BackgroundState::Pixel, {.pixel = value});
      case CWBorderPixmap:
        return setBorderPixmap(value);
      case CWBorderPixel:
        window_.border = {.pixel = value};
        return Success;
      case CWBitGravity:
        return setByte(window_.bitGravity, value, StaticGravity);
      case CWWinGravity:
        return setByte(window_.winGravity, value, StaticGravity);
      case CWBackingStore:
        return setByte(window_.backingStore, value, Always);
      case CWBackingPlanes:
        window_.backingBitPlanes = value;
        return Success;
      case CWBackingPixel:
        window_.backingPixel = value;
        return Success;
      case CWOverrideRedirect:
        return setByte(window_.overrideRedirect, value, true);
      case CWSaveUnder:
        return setSaveUnder(value);
      case CWEventMask:
        return EventSelectForWindow(window_, client_, value);
      case CWDontPropagate:
        EventSuppressForWindow(window_, value);
        return Success;
      case CWColormap:
        return setColormap(value);
      default:
        return setCursor(value);
    }
  }

  template <class Field>
  int setByte(Field& field, uint32_t value, uint8_t highest) {
    const auto byte = static_cast<uint8_t>(value);
    if (byte > highest) return client_.fail(BadValue, byte);
    field = byte;
    return Success;
  }

  Result<PixelOrPixmap> findTile(XID id) {
    std::shared_ptr<PixmapRec> pixmap = ShareResource(id, RT_PIXMAP);
    if (!pixmap) return Failure{client_.fail(BadPixmap, id)};
    if (pixmap->depth != window_.depth) return Failure{BadMatch};
    return PixelOrPixmap{.pixmap = std::move(pixmap)};
  }

  int setBackground(BackgroundState state, PixelOrPixmap background = {}) {
    window_.backgroundState = state;
    window_.background = std::move(background);
    return Success;
  }

  int setBackgroundPixmap(XID id) {
    if (id != None && id != ParentRelative) {
      const auto tile = findTile(id);
      return tile ? setBackground(BackgroundState::Pixmap, *tile) : tile.error();
    }
    if (!window_.parent) {
      MakeRootTile(window_);
      return Success;
    }
    if (id == None) return setBackground(BackgroundState::None);
    return window_.parent->depth == window_.depth ? setBackground(BackgroundState::ParentRelative) : BadMatch;
  }

  int setBorderPixmap(XID id) {
    if (id == CopyFromParent) {
      if (!window_.parent || window_.parent->depth != window_.depth) return BadMatch;
      window_.border = window_.parent->border;
      return Success;
    }
    const auto tile = findTile(id);
    if (tile) window_.border = *tile;
    return tile.error();
  }

  int setSaveUnder(uint32_t value) {
    const bool before = window_.saveUnder;
    const int error = setByte(window_.saveUnder, value, true);
    if (window_.saveUnder == before || !window_.viewable || !window_.parent) return error;
    CountViewableSaveUnder(window_.saveUnder ? 1 : -1);
    if (ChangeSaveUnder(*window_.parent, window_.nextSib)) DoChangeSaveUnder(*window_.parent, window_.nextSib);
    return Success;
  }

  int setColormap(XID id) {
    if (id == CopyFromParent && window_.parent && window_.parent->visual == window_.visual) {
      id = window_.parent->colormap;
    }
    if (id == None) return BadMatch;
    const ColormapRec* map = LookupIDByType(id, RT_COLORMAP);
    if (!map) return client_.fail(BadColor, id);
    if (map->pVisual->vid != window_.visual) return BadMatch;
    if (std::exchange(window_.colormap, id) == id) return Success;
    DeliverEvent(window_,
                 wire::ColormapNotifyEvent{.type = ColormapNotify,
                                           .window = window_.id,
                                           .colormap = id,
                                           .isNew = true,
                                           .state = IsMapInstalled(id) ? ColormapInstalled : ColormapUninstalled});
    return Success;
  }

  int setCursor(XID id) {
    std::shared_ptr<CursorRec> cursor = ShareResource(id, RT_CURSOR);
    if (!cursor && id != None) return client_.fail(BadCursor, id);
    SetWindowCursor(window_, std::move(cursor));
    return Success;
  }

  WindowRec& window_;
  ClientRec& client_;
  Mask applied_ = 0;
};

void PaintBorder(WindowRec& window) {
  if (window.viewable && window.borderWidth != 0) {
    TheScreen().PaintWindowBorder(window, VisibleBorder(window), WindowPart::Border);
  }
}

// A border tile lies as the background's tile does, which a parent-relative background takes from the nearest
// ancestor with a background of its own. When `window` turns to or from parent-relative, that moves for its own tiled
// border and for those of the inferiors whose backgrounds come from it.
void PaintRetiledBorders(WindowRec& window, bool ownPainted) {
  TraverseTree(window, [&](WindowRec& inferior) {
    const bool top = &inferior == &window;
    if (!inferior.viewable || (!top && inferior.backgroundState != BackgroundState::ParentRelative)) {
      return Walk::SkipChildren;
    }
    if (!inferior.border.isPixel() && !(top && ownPainted)) PaintBorder(inferior);
    return Walk::Children;
  });
}

}  // namespace

int ChangeWindowAttributes(WindowRec& window, const ValueList& values, ClientRec& client) {
  if (window.inputOnly() && values.has(~kInputOnlyAttributes)) return BadMatch;
  AttributeChange change(window, client);
  const bool wasRelative = window.backgroundState == BackgroundState::ParentRelative;
  const int error = change.apply(values);

  TheScreen().ChangeWindowAttributes(window, change.applied());
  const bool borderSet = (change.applied() & kBorderAttributes) != 0;
  if (borderSet) PaintBorder(window);
  if (wasRelative != (window.backgroundState == BackgroundState::ParentRelative))
    PaintRetiledBorders(window, borderSet);
  return error;
}

void SetWindowCursor(WindowRec& window, std::shared_ptr<CursorRec> cursor) {
  if (!cursor && !window.parent) cursor = rootCursor;
  if (cursor == window.cursor) return;
  // The old cursor may be the one on show, so it lives until the new one has replaced it.
  window.cursor.swap(cursor);
  if (window.realized) WindowHasNewCursor();
}

}  // namespace quorix
