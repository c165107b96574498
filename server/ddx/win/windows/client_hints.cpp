#include "server/ddx/win/windows/client_hints.h"

#include <algorithm>

#include "platform/kernel/clock.h"
#include "server/dix/atoms.h"
#include "server/dix/events/delivery.h"
#include "server/dix/resources.h"
#include "server/dix/windows/properties.h"

namespace quorix {

WindowManagerAtoms wmAtoms;

namespace {

constexpr size_t kLongestTitle = 79;

constexpr Atom WM_HINTS = PredefinedAtom("WM_HINTS");
constexpr uint32_t StateHint = 2, IconPixmapHint = 4, IconWindowHint = 8;
constexpr size_t kInitialStateItem = 2, kIconPixmapItem = 3, kIconWindowItem = 4;

constexpr Atom WM_NORMAL_HINTS = PredefinedAtom("WM_NORMAL_HINTS");
constexpr uint32_t PMinSize = 16, PMaxSize = 32, PResizeInc = 64, PBaseSize = 256;
constexpr size_t kMinSizeItem = 5, kMaxSizeItem = 7, kIncrementItem = 9, kBaseSizeItem = 15;

ByteReader ItemsOf(const WindowRec& window, Atom name) {
  const PropertyRec* property = FindProperty(window, name);
  return ByteReader(property && property->format == 32 ? Bytes(property->data) : Bytes());
}

bool PropertyListHasAtom(const WindowRec& window, Atom atom, Atom name) {
  ByteReader items = ItemsOf(window, name);
  while (const auto item = items.read<Atom>()) {
    if (*item == atom) return true;
  }
  return false;
}

std::optional<win16::SIZE> SizeHint(const WindowRec& client, uint32_t flag, size_t index) {
  const auto width = FlaggedItem(client, WM_NORMAL_HINTS, flag, index);
  const auto height = FlaggedItem(client, WM_NORMAL_HINTS, flag, index + 1);
  if (!width || !height) return std::nullopt;
  const auto limited = [](uint32_t value) { return std::clamp(static_cast<int32_t>(value), 0, INT16_MAX); };
  return win16::SIZE{limited(*width), limited(*height)};
}

}  // namespace

void InternWindowManagerAtoms() {
  const auto atom = [](std::string_view name) { return MakeAtom(name, true); };
  wmAtoms = {
      atom("WM_PROTOCOLS"),       atom("WM_DELETE_WINDOW"),  atom("WM_TAKE_FOCUS"),           atom("WM_SAVE_YOURSELF"),
      atom("CLIPBOARD"),          atom("WM_STATE"),          atom("_MOTIF_WM_HINTS"),         atom("_MOTIF_WM_INFO"),
      atom("_MOTIF_DRAG_WINDOW"), atom("_SUN_WM_PROTOCOLS"), atom("_SUN_OLWM_NOFOCUS_WINDOW")};
}

std::optional<uint32_t> PropertyItem(const WindowRec& window, Atom name, size_t index) {
  ByteReader items = ItemsOf(window, name);
  return items.skip(index * sizeof(uint32_t)) ? items.read<uint32_t>() : std::nullopt;
}

std::optional<uint32_t> FlaggedItem(const WindowRec& window, Atom name, uint32_t flag, size_t index) {
  return PropertyItem(window, name, 0).value_or(0) & flag ? PropertyItem(window, name, index) : std::nullopt;
}

std::optional<std::string> TitleProperty(const WindowRec& window, Atom name) {
  const PropertyRec* property = FindProperty(window, name);
  if (!property) return std::nullopt;
  const std::string_view text = AsText(property->data);
  return std::string(text.substr(0, std::min(text.find('\0'), kLongestTitle)));
}

bool StartsIconic(const WindowRec& client) {
  return FlaggedItem(client, WM_HINTS, StateHint, kInitialStateItem) == IconicState;
}

PixmapRec* IconPixmapOf(const WindowRec& client) {
  return LookupIDByType(FlaggedItem(client, WM_HINTS, IconPixmapHint, kIconPixmapItem).value_or(None), RT_PIXMAP);
}

WindowRec* IconWindowOf(const WindowRec& client) {
  WindowRec* icon =
      LookupIDByType(FlaggedItem(client, WM_HINTS, IconWindowHint, kIconWindowItem).value_or(None), RT_WINDOW);
  return icon && icon != &client && ClientIndexOf(icon->id) != 0 && !IsParent(*icon, client) ? icon : nullptr;
}

SizeHints ReadSizeHints(const WindowRec& client) {
  return {SizeHint(client, PMinSize, kMinSizeItem), SizeHint(client, PMaxSize, kMaxSizeItem),
          SizeHint(client, PResizeInc, kIncrementItem), SizeHint(client, PBaseSize, kBaseSizeItem)};
}

void SetWMState(WindowRec& client, WMState state) {
  const std::array<uint32_t, 2> items = {state, client.localWM.iconWindowId};
  ChangeWindowProperty(client, wmAtoms.WM_STATE, wmAtoms.WM_STATE, 32, PropModeReplace, AsBytes(items));
}

bool IsInIconicState(const WindowRec& client) { return PropertyItem(client, wmAtoms.WM_STATE, 0) == IconicState; }

bool SendProtocolMessage(WindowRec& client, Atom protocol) {
  if (!PropertyListHasAtom(client, protocol, wmAtoms.WM_PROTOCOLS)) return false;
  DeliverEvent(client, wire::ClientMessageEvent<uint32_t>{.type = ClientMessage,
                                                          .format = 32,
                                                          .window = client.id,
                                                          .messageType = wmAtoms.WM_PROTOCOLS,
                                                          .data = {protocol, win16::GetTickCount()}});
  return true;
}

}  // namespace quorix
