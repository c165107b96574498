#include "server/dix/extensions.h"

#include <deque>

#include "server/dix/replies.h"
#include "server/dix/request_handlers.h"

namespace quorix {
namespace {

constexpr size_t kFirstOpcode = 128;
constexpr int kEventLimit = 128;
constexpr int kFirstError = 128, kErrorLimit = 255;

struct FreeCodes {
  int lastEvent = kFirstExtensionEvent;
  int lastError = kFirstError;
};

struct Registry {
  std::deque<ExtensionEntry> extensions;  // Entries never move.
  FreeCodes codes;
};

Registry registry;

void TakeCodes(int count, int& next, uint8_t& base, uint8_t& last) {
  if (count == 0) return;
  base = static_cast<uint8_t>(next);
  next += count;
  last = static_cast<uint8_t>(next);
}

}  // namespace

ExtensionEntry* AddExtension(std::string_view name, int events, int errors, RequestProc dispatch,
                             void (*closeDown)(ExtensionEntry&)) {
  const size_t opcode = kFirstOpcode + registry.extensions.size();
  if (!dispatch || !closeDown || opcode == ProcVector.size()) return nullptr;
  if (registry.codes.lastEvent + events > kEventLimit || registry.codes.lastError + errors > kErrorLimit)
    return nullptr;

  ExtensionEntry& entry = registry.extensions.emplace_back(
      ExtensionEntry{.name = std::string(name), .base = static_cast<uint8_t>(opcode), .CloseDown = closeDown});
  TakeCodes(events, registry.codes.lastEvent, entry.eventBase, entry.eventLast);
  TakeCodes(errors, registry.codes.lastError, entry.errorBase, entry.errorLast);
  ProcVector[opcode] = dispatch;
  return &entry;
}

void CloseDownExtensions() {
  for (; !registry.extensions.empty(); registry.extensions.pop_back()) {
    ExtensionEntry& entry = registry.extensions.back();
    entry.CloseDown(entry);
    ProcVector[entry.base] = ProcBadRequest;
  }
  // Not the whole registry, since a new deque takes memory, which a reset must not need.
  registry.codes = {};
}

bool IsExtensionEvent(uint8_t code) { return code >= kFirstExtensionEvent && code < registry.codes.lastEvent; }

uint16_t MinorOpcodeOfRequest(const ClientRec& client) {
  if (client.requestBuffer.empty()) return 0;
  const size_t major = client.requestBuffer[0];
  return major >= kFirstOpcode && major < kFirstOpcode + registry.extensions.size() ? client.requestBuffer[1] : 0;
}

int ProcQueryExtension(ClientRec& client) {
  const auto request = client.listRequest<wire::QueryExtension>();
  if (!request || request->nameLength > request.items().size()) return BadLength;
  const std::string_view name(request.items().data(), request->nameLength);
  const auto entry = std::ranges::find(registry.extensions, name, &ExtensionEntry::name);
  if (entry == registry.extensions.end()) return WriteReply(client, wire::QueryExtensionReply{});
  return WriteReply(
      client,
      wire::QueryExtensionReply{
          .present = true, .majorOpcode = entry->base, .firstEvent = entry->eventBase, .firstError = entry->errorBase});
}

int ProcListExtensions(ClientRec& client) {
  if (!client.request<wire::RequestHeader>()) return BadLength;
  ByteWriter names;
  for (const ExtensionEntry& entry : registry.extensions) {
    names.countedText<uint8_t>(entry.name);
  }
  return WriteReply(client, wire::ByteReply{.value = static_cast<uint8_t>(registry.extensions.size())}, names.bytes());
}

}  // namespace quorix
