/*
 * Turns a client's hints into Windows styles and rebuilds its frame when the usual window will not
 * do. StyleFromHints starts from the usual style, applies the decorations, then the functions,
 * then the input mode, and settles on a thick, thin or dialog frame. Restyle carries the result
 * out through winReplaceHwnd, which gives the frame a new HWND, so code after it must read
 * frame.hwnd again. A transient client without Motif hints takes a shorter way with a fixed style.
 */
#include "frontend/window_manager/frame_styles.h"

#include "platform/user/user.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/windows/carriers.h"
#include "server/ddx/win/windows/client_hints.h"
#include "server/ddx/win/windows/frames.h"
#include "server/dix/atoms.h"
#include "server/dix/clients.h"
#include "server/dix/display_hooks.h"
#include "server/dix/resources.h"
#include "server/dix/windows/configure.h"

namespace quorix {
namespace {

using namespace win16;

// A list of functions or decorations names those wanted; with kAll it names those not wanted.
constexpr uint32_t kAll = 1;
constexpr uint32_t kResizeFunction = 2, kMinimizeFunction = 8, kMaximizeFunction = 16, kCloseFunction = 32;
constexpr uint32_t kBorder = 2, kResizeHandles = 4, kMenu = 16, kMinimizeButton = 32, kMaximizeButton = 64;
constexpr uint32_t kSystemModal = 2;

constexpr uint32_t kUsualStyle = WS_CLIPSIBLINGS | WS_OVERLAPPEDWINDOW;
constexpr uint32_t kBoxes = WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Each number is the item's index in the property and also gives its flag bit: kInputMode is item
// 3, and its flag is 1 << 2, or 4.
enum HintItem { kFunctions = 1, kDecorations, kInputMode };

std::optional<uint32_t> Hint(const WindowRec& client, HintItem item) {
  return FlaggedItem(client, wmAtoms.MOTIF_WM_HINTS, 1 << (item - 1), item);
}

// kAll inverts the list. With 4, resize handles are wanted and the menu is not; with 5, which is 4
// and kAll, the menu is wanted and the handles are not.
bool Wants(uint32_t list, uint32_t item) { return ((list & item) != 0) != ((list & kAll) != 0); }

struct FrameStyle {
  uint32_t style = kUsualStyle;
  bool dialogFrame = false;
  bool closable = true;
  bool modal = false;
  bool thin = false;

  void forbidResizing() { style = (style & ~WS_THICKFRAME) | WS_BORDER; }
  void set(uint32_t bit, bool on) { style = on ? style | bit : style & ~bit; }
};

void ApplyDecorations(FrameStyle& frame, uint32_t list) {
  // A list without kAll names everything wanted, so the style is built from nothing. A border
  // alone (2) gives a dialog frame; border and handles (6) give a thick one.
  if (!(list & kAll)) {
    frame.dialogFrame = (list & (kResizeHandles | kBorder)) == kBorder;
    frame.style = WS_CLIPSIBLINGS | (frame.dialogFrame ? WS_DLGFRAME : WS_THICKFRAME);
  } else if (!Wants(list, kResizeHandles)) {
    frame.forbidResizing();
  }
  frame.set(WS_SYSMENU, Wants(list, kMenu));
  frame.set(WS_MINIMIZEBOX, Wants(list, kMinimizeButton));
  frame.set(WS_MAXIMIZEBOX, Wants(list, kMaximizeButton));
}

// Only takes away. It runs after ApplyDecorations, so a box that the decorations asked for still
// goes when its function is not wanted.
void ApplyFunctions(FrameStyle& frame, uint32_t list) {
  if (!Wants(list, kResizeFunction)) frame.forbidResizing();
  if (!Wants(list, kMinimizeFunction)) frame.set(WS_MINIMIZEBOX, false);
  if (!Wants(list, kMaximizeFunction)) frame.set(WS_MAXIMIZEBOX, false);
  frame.closable = Wants(list, kCloseFunction);
}

FrameStyle StyleFromHints(const WindowRec& client) {
  FrameStyle frame;
  if (const auto list = Hint(client, kDecorations)) ApplyDecorations(frame, *list);
  if (const auto list = Hint(client, kFunctions)) ApplyFunctions(frame, *list);
  // An absent hint compares unequal. A system-modal client loses all earlier choices but closable,
  // and with style 0 the test for boxes below leaves it a dialog frame.
  if (Hint(client, kInputMode) == kSystemModal)
    frame = {.style = 0, .dialogFrame = true, .closable = frame.closable, .modal = true};
  // A dialog frame has no room for boxes.
  frame.thin = frame.dialogFrame ? (frame.style & kBoxes) != 0 : !(frame.style & WS_THICKFRAME);
  // Decorations of 34, border and minimize button, arrive here as a dialog frame with a box.
  // Adding WS_BORDER to its WS_DLGFRAME makes a WS_CAPTION, which has room for the box.
  if (frame.thin) {
    frame.dialogFrame = false;
    frame.style |= WS_BORDER;
  }
  return frame;
}

// An unknown window, the root and the frame itself all give a null handle. The caller still treats
// the client as transient then, because its optional is set.
HWND OwnerOf(const WindowRec& frame, XID transientFor) {
  const WindowRec* window = LookupIDByType(transientFor, RT_WINDOW);
  const HWND owner = window ? winHwndOfWindow(*window) : HWND{};
  return owner == winRootHwnd || owner == frame.hwnd ? HWND{} : owner;
}

void GrayCommand(HWND hwnd, WPARAM command, bool gray) {
  if (gray) EnableMenuItem(GetSystemMenu(hwnd), command, MF_BYCOMMAND | MF_GRAYED);
}

void Restyle(WindowRec& frame, WindowRec& client, const FrameStyle& wanted, std::optional<HWND> owner) {
  const FrameMetrics metrics = wanted.thin ? FrameMetrics::Thin() : FrameMetrics::Thick();
  // FrameClient placed the client at the thick frame's offset, so a thin frame needs it moved.
  if (wanted.thin) ConfigureWindow(client, {{CWX, metrics.offset.x}, {CWY, metrics.offset.y}}, *serverClient);
  const uint32_t style = owner ? wanted.style & ~kBoxes : wanted.style;
  winReplaceHwnd(frame, style, wanted.dialogFrame ? WS_EX_DLGMODALFRAME : 0,
                 metrics.around({client.width, client.height}));
  if (wanted.modal) return SetKind(frame.hwnd, kModalFrame);

  SetKind(frame.hwnd, (owner ? kTransientFrame : 0) | (wanted.thin ? kThinFrame : 0), owner.value_or(HWND{}));
  GrayCommand(frame.hwnd, SC_SIZE, wanted.dialogFrame);
  GrayCommand(frame.hwnd, SC_MINIMIZE, !(style & WS_MINIMIZEBOX));
  GrayCommand(frame.hwnd, SC_MAXIMIZE, !(style & WS_MAXIMIZEBOX));
}

}  // namespace

void ApplyFrameStyles(WindowRec& frame, WindowRec& client) {
  std::optional<HWND> owner;
  if (const auto id = PropertyItem(client, PredefinedAtom("WM_TRANSIENT_FOR"), 0)) owner = OwnerOf(frame, *id);

  if (owner && !PropertyItem(client, wmAtoms.MOTIF_WM_HINTS, 0)) {
    winReplaceHwnd(frame, WS_CLIPSIBLINGS | WS_SYSMENU | WS_THICKFRAME, 0, {frame.width, frame.height}, *owner);
    SetKind(frame.hwnd, kTransientFrame, *owner);
  } else {
    const FrameStyle wanted = StyleFromHints(client);
    // With the usual style and no WM_TRANSIENT_FOR the frame keeps its window, though Close may
    // still be grayed below.
    if (owner || wanted.style != kUsualStyle) Restyle(frame, client, wanted, owner);
    GrayCommand(frame.hwnd, SC_CLOSE, !wanted.closable);
  }
  EnableWindowsBehind(frame.hwnd, false);
}

void MakeUnframedPopup(WindowRec& window) {
  WindowRec& top = winTopWindowOf(window);
  // The root has no parent and must keep its carrier.
  if (!top.parent) return;
  winReplaceHwnd(top, WS_POPUP | WS_CLIPSIBLINGS, 0, {top.borderBox().width(), top.borderBox().height()});
  SetKind(top.hwnd, kUnframedPopup);
}

}  // namespace quorix
