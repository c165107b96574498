#include "server/ddx/win/input/clipboard_bridge.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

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

constexpr Atom PRIMARY = PredefinedAtom("PRIMARY"), STRING = PredefinedAtom("STRING"), ATOM = PredefinedAtom("ATOM");

// The clipboard holds Latin-1. What it cannot hold of the owner's text becomes this.
constexpr char kNoLatin1 = '?';

// Text is fetched in two steps: the owner's targets, then its text in the best of them that we know.
enum class Fetch { Nothing, Targets, Text };

struct {
  Selection xOwner;  // The selection that a client set last.
  Fetch fetch = Fetch::Nothing;
  Atom fetched = None;   // The target asked for, which is also the root window's property that takes the answer.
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

std::string Latin1ToUtf8(std::string_view text) {
  std::string converted;
  converted.reserve(text.size());
  for (const uint8_t byte : AsBytes(text)) {
    if (byte < 0x80) {
      converted += static_cast<char>(byte);
    } else {
      converted += static_cast<char>(0xC0 | byte >> 6);
      converted += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return converted;
}

// The length of the well-formed sequence at the start of `bytes`, or of its longest well-formed beginning when
// that is cut short, so that each broken sequence becomes one replacement.
struct Utf8Sequence {
  size_t length = 1;
  char32_t character = 0;
  bool whole = false;
};

Utf8Sequence DecodeUtf8(Bytes bytes) {
  const uint8_t lead = bytes[0];
  if (lead < 0x80) return {1, lead, true};
  const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (length == 0) return {};
  // The second byte's range rules out overlong forms, surrogates and characters past U+10FFFF.
  const uint8_t low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  const uint8_t high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  char32_t character = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const bool fits = i < bytes.size() && bytes[i] >= (i == 1 ? low : 0x80) && bytes[i] <= (i == 1 ? high : 0xBF);
    if (!fits) return {i, 0, false};
    character = character << 6 | (bytes[i] & 0x3F);
  }
  return {length, character, true};
}

std::string Utf8ToLatin1(std::string_view text) {
  std::string converted;
  for (Bytes rest = AsBytes(text); !rest.empty();) {
    const Utf8Sequence sequence = DecodeUtf8(rest);
    converted += sequence.whole && sequence.character <= 0xFF ? static_cast<char>(sequence.character) : kNoLatin1;
    rest = rest.subspan(sequence.length);
  }
  return converted;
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
  std::vector<Atom> targets = {MakeAtom("TARGETS", true)};
  if (withText) {
    for (const char* name : kTextTargets) targets.push_back(MakeAtom(name, true));
    for (const char* name : kTargetsAboutText) targets.push_back(MakeAtom(name, true));
  }
  std::erase_if(targets, [](Atom atom) { return atom == None || atom == kAtomTableFull; });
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

void AskOwner(Atom target) {
  const Selection& owner = bridge.xOwner;
  const wire::SelectionRequestEvent request{.type = SelectionRequest,
                                            .time = currentTime.milliseconds,
                                            .owner = owner.window,
                                            .requestor = RootWindow().id,
                                            .selection = owner.selection,
                                            .target = target,
                                            .property = target};
  const bool asked = SendEventToClient(owner.client, request) > 0;
  bridge.fetch = !asked ? Fetch::Nothing : NameForAtom(target) == "TARGETS" ? Fetch::Targets : Fetch::Text;
  bridge.fetched = asked ? target : None;
}

// UTF8_STRING when the owner lists it: some owners of UTF-8 text serve nothing else, and others lose more of it on
// the way to STRING than our own conversion does.
Atom BestTextTarget(const PropertyRec* targets) {
  const Atom utf8 = MakeAtom("UTF8_STRING", false);
  if (!targets || targets->format != 32 || utf8 == None) return STRING;
  std::vector<Atom> listed(targets->data.size() / sizeof(Atom));
  std::memcpy(listed.data(), targets->data.data(), listed.size() * sizeof(Atom));
  return std::ranges::find(listed, utf8) != listed.end() ? utf8 : STRING;
}

void TakeOwnersText(const PropertyRec& text) {
  const std::string_view bytes = AsText(text.data);
  ClipboardPutText(NameForAtom(bridge.fetched) == "UTF8_STRING" ? Utf8ToLatin1(bytes) : std::string(bytes));
}

}  // namespace

void ClipboardSetXOwner(const Selection& selection) { bridge.xOwner = selection; }

void ClipboardXOwnerGone(const ClientRec& client) {
  if (bridge.xOwner.client != &client) return;
  bridge.xOwner = {};
  bridge.fetch = Fetch::Nothing;
}

void ClipboardRequestSelection() {
  const Selection& owner = bridge.xOwner;
  if (!owner.client || owner.window == None || !HasRootWindow()) return;
  if (owner.selection != PRIMARY && owner.selection != wmAtoms.CLIPBOARD) return;
  const Atom targets = MakeAtom("TARGETS", true);
  AskOwner(targets == None || targets == kAtomTableFull ? STRING : targets);
}

void RootPropertyNotifyHook(WindowRec& window, Atom property) {
  if (window.parent || bridge.fetch == Fetch::Nothing || (property != bridge.fetched && property != None)) return;
  const Fetch step = std::exchange(bridge.fetch, Fetch::Nothing);
  const PropertyRec* answer = property == None ? nullptr : FindProperty(window, property);
  if (step == Fetch::Targets) {
    // An owner that refuses TARGETS may still give STRING.
    const Atom target = BestTextTarget(answer);
    if (answer) DeleteProperty(window, property);
    AskOwner(target);
    return;
  }
  if (!answer) return;
  TakeOwnersText(*answer);
  DeleteProperty(window, property);
}

void ClipboardChanged() {
  if (bridge.writing || !HasRootWindow()) return;
  bridge.xOwner = {};
  bridge.fetch = Fetch::Nothing;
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
