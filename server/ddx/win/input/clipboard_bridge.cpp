#include "server/ddx/win/input/clipboard_bridge.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/windows/client_hints.h"
#include "server/dix/atoms.h"
#include "server/dix/clients.h"
#include "server/dix/display_hooks.h"
#include "server/dix/events/delivery.h"
#include "server/dix/resources.h"
#include "server/dix/server_time.h"
#include "server/dix/windows/properties.h"
#include "server/dix/windows/selections.h"

namespace quorix {
namespace {

using namespace win16;

constexpr Atom PRIMARY = PredefinedAtom("PRIMARY"), STRING = PredefinedAtom("STRING");

struct {
  Selection xOwner;  // The selection that a client set last.
  bool awaitingText = false;
  bool writing = false;  // Windows reports our own change of the clipboard back to us.
  uint32_t savedLength = 0;
} bridge;

void ClipboardPutText(std::string_view text) {
  std::string converted;
  for (const char character : text) {
    if (character == '\n') converted += '\r';
    converted += character;
  }
  converted += '\0';
  if (!OpenClipboard(winControlHwnd)) return;
  const ScopedValue quiet(bridge.writing, true);
  if (const HGLOBAL block = GlobalCopy(AsBytes(converted))) {
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
  }
  CloseClipboard();
}

// Without its carriage returns.
std::optional<std::string> ClipboardText() {
  if (!OpenClipboard(winControlHwnd)) return std::nullopt;
  std::optional<std::string> text;
  if (const HGLOBAL block = GetClipboardData(CF_TEXT)) {
    const std::string_view whole = AsText(GlobalLock(block));
    text.emplace(whole.substr(0, whole.find('\0')));
    std::erase(*text, '\r');
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

void ClipboardTakeSelection(Atom name) {
  Selection& selection = SelectionRecord(name);
  if (selection.pWin) {
    SendEventToClient(
        selection.client,
        wire::SelectionClearEvent{
            .type = SelectionClear, .time = currentTime.milliseconds, .owner = selection.window, .selection = name});
  }
  selection = {name, currentTime, RootWindow().id, &RootWindow(), serverClient};
}

// The targets that ask about the text rather than for it.
std::optional<uint32_t> ClipboardAnswerTarget(std::string_view target) {
  if (target == "_SUN_SELN_FIRST") return 0;
  if (target == "_SUN_SELN_LAST") return std::max(bridge.savedLength, 1u) - 1;
  const auto text = target == "LENGTH" ? ClipboardText() : std::nullopt;
  if (!text) return std::nullopt;
  return bridge.savedLength = static_cast<uint32_t>(text->size());
}

// The clipboard holds Latin-1, which is also compound text, and UTF-8 as far as it is ASCII.
bool IsEncodingOf(std::string_view target, std::string_view text) {
  if (target == "UTF8_STRING") return std::ranges::all_of(AsBytes(text), [](uint8_t byte) { return byte < 0x80; });
  return target == "STRING" || target == "TEXT" || target == "COMPOUND_TEXT";
}

bool StoreConversion(const wire::ConvertSelection& request) {
  WindowRec* requestor = LookupIDByType(request.requestor, RT_WINDOW);
  if (!requestor || !ValidAtom(request.property)) return false;
  const auto store = [&](uint8_t format, Bytes data) {
    return ChangeWindowProperty(*requestor, request.property, request.target, format, PropModeReplace, data) == Success;
  };
  const std::string_view target = NameForAtom(request.target).value_or("");
  if (const auto number = ClipboardAnswerTarget(target)) return store(32, BytesOf(*number));
  const auto text = ClipboardText();
  return text && IsEncodingOf(target, *text) && store(8, AsBytes(*text));
}

}  // namespace

void ClipboardSetXOwner(const Selection& selection) { bridge.xOwner = selection; }

void ClipboardXOwnerGone(const ClientRec& client) {
  if (bridge.xOwner.client != &client) return;
  bridge.xOwner = {};
  bridge.awaitingText = false;
}

void ClipboardRequestSelection() {
  const Selection& owner = bridge.xOwner;
  if (!owner.client || owner.window == None || !HasRootWindow()) return;
  if (owner.selection != PRIMARY && owner.selection != wmAtoms.CLIPBOARD) return;
  const wire::SelectionRequestEvent request{.type = SelectionRequest,
                                            .time = currentTime.milliseconds,
                                            .owner = owner.window,
                                            .requestor = RootWindow().id,
                                            .selection = owner.selection,
                                            .target = STRING,
                                            .property = STRING};
  if (SendEventToClient(owner.client, request) > 0) bridge.awaitingText = true;
}

void RootPropertyNotifyHook(WindowRec& window, Atom property) {
  if (window.parent || (property != STRING && property != None)) return;
  if (!std::exchange(bridge.awaitingText, false)) return;
  const PropertyRec* text = FindProperty(window, property);
  if (!text) return;
  ClipboardPutText(AsText(text->data));
  DeleteProperty(window, property);
}

void ClipboardChanged() {
  if (bridge.writing || !HasRootWindow()) return;
  bridge.xOwner = {};
  bridge.awaitingText = false;
  ClipboardTakeSelection(PRIMARY);
  ClipboardTakeSelection(wmAtoms.CLIPBOARD);
}

void ClipboardConvertSelection(ClientRec& client, const wire::ConvertSelection& request) {
  wire::SelectionNotifyEvent answer{.type = SelectionNotify,
                                    .time = request.time,
                                    .requestor = request.requestor,
                                    .selection = request.selection,
                                    .target = request.target};
  if (StoreConversion(request)) {
    // A real owner's answer comes through SendEvent.
    answer.type |= xEvent::kSentByClient;
    answer.property = request.property;
  }
  SendEventToClient(&client, answer);
}

}  // namespace quorix
