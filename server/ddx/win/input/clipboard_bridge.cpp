#include "server/ddx/win/input/clipboard_bridge.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "server/ddx/win/input/latin1_text.h"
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

constexpr Atom PRIMARY = PredefinedAtom("PRIMARY"), STRING = PredefinedAtom("STRING"), ATOM = PredefinedAtom("ATOM");

// The most text that we take from an owner, which is also the most that a viewer may give us.
constexpr size_t kLargestOwnersText = 1 << 20;

// A value that an owner gave us, whole or gathered from its chunks.
struct Answer {
  Atom type = None;
  uint8_t format = 0;
  std::vector<uint8_t> data;
};

// Text is fetched in two steps: the owner's targets, then its text in the best of them that we know. Each answer may
// come whole or, when large, in chunks.
enum class Step { Targets, Text };

struct Fetch {
  Selection owner;    // Whom we asked, for which selection.
  uint32_t time = 0;  // Of the first request; the owner's answers repeat it.
  Step step = Step::Targets;
  Atom target = None;  // The target asked for, which is also the root window's property that takes the answer.
  std::optional<Answer> chunks;  // While an answer comes in chunks.
  bool spoiled = false;          // Its chunks went wrong: it is drained to the end, then dropped.
};

struct {
  Selection xOwner;  // The selection that a client set last.
  std::optional<Fetch> fetch;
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

// None when the atom does not exist and cannot be made.
Atom UsableAtom(std::string_view name, bool make) {
  const Atom atom = MakeAtom(name, make);
  return atom == kAtomTableFull ? None : atom;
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

constexpr std::array kTextTargets = {"STRING", "UTF8_STRING", "TEXT", "COMPOUND_TEXT"};
constexpr std::array kTargetsAboutText = {"LENGTH", "_SUN_SELN_FIRST", "_SUN_SELN_LAST"};

// What the clipboard's text is sent as. Latin-1 is also compound text.
std::optional<std::string> EncodeAs(std::string_view target, std::string text) {
  if (target == "UTF8_STRING") return Latin1ToUtf8(text);
  if (std::ranges::find(kTextTargets, target) != kTextTargets.end()) return text;
  return std::nullopt;
}

std::vector<Atom> ServedTargets(bool withText) {
  std::vector<Atom> targets = {UsableAtom("TARGETS", true)};
  if (withText) {
    for (const char* name : kTextTargets) targets.push_back(UsableAtom(name, true));
    for (const char* name : kTargetsAboutText) targets.push_back(UsableAtom(name, true));
  }
  std::erase(targets, None);
  return targets;
}

bool StoreConversion(const wire::ConvertSelection& request) {
  WindowRec* requestor = LookupIDByType(request.requestor, RT_WINDOW);
  if (!requestor || !ValidAtom(request.property)) return false;
  const auto store = [&](Atom type, uint8_t format, Bytes data) {
    return ChangeWindowProperty(*requestor, request.property, type, format, PropModeReplace, data) == Success;
  };
  const std::string_view target = NameForAtom(request.target).value_or("");
  if (target == "TARGETS") return store(ATOM, 32, AsBytes(ServedTargets(ClipboardText().has_value())));
  if (const auto number = ClipboardAnswerTarget(target)) return store(request.target, 32, BytesOf(*number));
  auto text = ClipboardText();
  if (!text) return false;
  const auto encoded = EncodeAs(target, *std::move(text));
  return encoded && store(request.target, 8, AsBytes(*encoded));
}

void AskOwner(Fetch& fetch, Step step, Atom target) {
  const wire::SelectionRequestEvent request{.type = SelectionRequest,
                                            .time = fetch.time,
                                            .owner = fetch.owner.window,
                                            .requestor = RootWindow().id,
                                            .selection = fetch.owner.selection,
                                            .target = target,
                                            .property = target};
  fetch.step = step;
  fetch.target = target;
  if (SendEventToClient(fetch.owner.client, request) <= 0) bridge.fetch.reset();
}

// UTF8_STRING when the owner lists it: some owners of UTF-8 text serve nothing else, and others lose more of it on
// the way to STRING than our own conversion does.
Atom BestTextTarget(const Answer* targets) {
  const Atom utf8 = UsableAtom("UTF8_STRING", false);
  if (!targets || targets->type != ATOM || targets->format != 32 || utf8 == None) return STRING;
  std::vector<Atom> listed(targets->data.size() / sizeof(Atom));
  std::memcpy(listed.data(), targets->data.data(), listed.size() * sizeof(Atom));
  return std::ranges::find(listed, utf8) != listed.end() ? utf8 : STRING;
}

// Text by the type that the owner gave it; anything else leaves the clipboard as it was.
void TakeOwnersText(const Answer& answer) {
  if (answer.format != 8) return;
  const std::string_view text = AsText(answer.data);
  if (answer.type == STRING) return ClipboardPutText(text);
  const Atom utf8 = UsableAtom("UTF8_STRING", false);
  if (utf8 != None && answer.type == utf8) ClipboardPutText(Utf8ToLatin1(text));
}

// The owner's answer to the fetch's present step; null when it refused. An owner that refuses TARGETS may still give
// STRING.
void TakeAnswer(const Answer* answer) {
  Fetch& fetch = *bridge.fetch;
  if (fetch.step == Step::Targets) return AskOwner(fetch, Step::Text, BestTextTarget(answer));
  bridge.fetch.reset();
  if (answer) TakeOwnersText(*answer);
}

// Its value, the least size of the text, may be missing, and we have no need of it.
bool IsChunkHeader(const PropertyRec& answer) { return answer.type == UsableAtom("INCR", false); }

}  // namespace

void ClipboardSetXOwner(const Selection& selection) {
  bridge.xOwner = selection;
  if (!bridge.fetch || bridge.fetch->owner.selection != selection.selection) return;
  // The text that the user turned away from is the new owner's.
  bridge.fetch.reset();
  ClipboardRequestSelection();
}

void ClipboardXOwnerGone(const ClientRec& client) {
  if (bridge.xOwner.client == &client) bridge.xOwner = {};
  if (bridge.fetch && bridge.fetch->owner.client == &client) bridge.fetch.reset();
}

void ClipboardRequestSelection() {
  const Selection& owner = bridge.xOwner;
  if (!owner.client || owner.window == None || !HasRootWindow()) return;
  if (owner.selection != PRIMARY && owner.selection != wmAtoms.CLIPBOARD) return;
  // Afresh, even while the owner keeps us waiting for an earlier answer.
  Fetch& fetch = bridge.fetch.emplace(Fetch{.owner = owner, .time = currentTime.milliseconds});
  const Atom targets = UsableAtom("TARGETS", true);
  if (targets == None) return AskOwner(fetch, Step::Text, STRING);
  AskOwner(fetch, Step::Targets, targets);
}

void RootPropertyNotifyHook(WindowRec& window, const wire::SelectionNotifyEvent& notice) {
  if (window.parent || !bridge.fetch || bridge.fetch->chunks) return;
  const Fetch& fetch = *bridge.fetch;
  if (notice.selection != fetch.owner.selection || notice.target != fetch.target || notice.time != fetch.time) return;
  if (notice.property != fetch.target && notice.property != None) return;
  const PropertyRec* property = notice.property == None ? nullptr : FindProperty(window, notice.property);
  if (!property) return TakeAnswer(nullptr);
  // Large text comes in chunks, each once we have deleted the one before.
  if (IsChunkHeader(*property)) {
    bridge.fetch->chunks.emplace();
    return DeleteProperty(window, notice.property);
  }
  const Answer answer{property->type, property->format, property->data};
  DeleteProperty(window, notice.property);
  TakeAnswer(&answer);
}

void ClipboardRootPropertyChanged(WindowRec& window, Atom property) {
  if (window.parent || !bridge.fetch || !bridge.fetch->chunks || property != bridge.fetch->target) return;
  Fetch& fetch = *bridge.fetch;
  const PropertyRec* chunk = FindProperty(window, property);
  if (!chunk) return;
  Answer& gathered = *fetch.chunks;
  if (chunk->data.empty()) {
    DeleteProperty(window, property);
    if (fetch.spoiled) return bridge.fetch.reset();
    const Answer answer = std::move(gathered);
    fetch.chunks.reset();
    return TakeAnswer(&answer);
  }
  if (gathered.type == None) {
    gathered.type = chunk->type;
    gathered.format = chunk->format;
  }
  fetch.spoiled |= chunk->type != gathered.type || chunk->format != gathered.format ||
                   gathered.data.size() + chunk->data.size() > kLargestOwnersText;
  if (fetch.spoiled) {
    gathered.data = {};
  } else {
    gathered.data.insert(gathered.data.end(), chunk->data.begin(), chunk->data.end());
  }
  // The owner then sends its next chunk.
  DeleteProperty(window, property);
}

void ClipboardChanged() {
  if (bridge.writing || !HasRootWindow()) return;
  bridge.xOwner = {};
  bridge.fetch.reset();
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
