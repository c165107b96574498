/*
 * Finds hosts by name through the driver and reads the table of known hosts. A lookup that cannot
 * be answered at once leaves its callback in lookupHandlers under the driver's handle, where
 * NetDispatchLookupEvent finds it when the event arrives.
 */
#include "server/os/network/hosts.h"

#include <map>

#include "platform/kernel/files.h"
#include "server/os/log.h"

namespace quorix {
namespace {

using win16::NetEntry;

struct LookupHandler {
  LookupCallback callback;
  const void* context;
};

std::map<int, LookupHandler> lookupHandlers;  // By the driver's handle.

}  // namespace

std::optional<HostLookup> NetDrvInitConnection(std::string_view name, LookupCallback callback, const void* context) {
  // The driver gets a pointer to a terminated text, which a string_view does not promise.
  std::string text(name);
  IpAddress address{};
  win16::NetParamBlock values{.buffer = text.data(), .buffer2 = &address};
  const int outcome = CallDriver(NetEntry::InitConnection, values);
  const auto host = static_cast<int32_t>(values.result);
  if (outcome == win16::kHostNotFound || host == 0) return std::nullopt;
  if (outcome == win16::kHostKnown) return HostLookup{host, address};
  // Any other outcome is the handle under which the answer will come.
  lookupHandlers[outcome] = {std::move(callback), context};
  return HostLookup{host};
}

void NetRemoveLookupHandlersFor(const void* context) {
  // The context is only compared, never followed. Events for a removed lookup are ignored later.
  std::erase_if(lookupHandlers, [context](const auto& entry) { return entry.second.context == context; });
}

void NetDispatchLookupEvent(NetEvent event, const win16::LookupEvent& lookup) {
  const auto entry = lookupHandlers.find(lookup.handle);
  if (lookup.handle < 1 || entry == lookupHandlers.end()) return;
  // The callback is copied because the entry may be erased before the call, and the callback may
  // itself change the map. A LookupMessage keeps the entry, as the final answer is still to come.
  const LookupCallback callback = entry->second.callback;
  if (event != NetEvent::LookupMessage) lookupHandlers.erase(entry);
  if (callback) callback(event, lookup.address);
}

std::vector<NamedHost> ReadHostTable() {
  return HostTablePath().empty() ? ReadDriverHostTable() : ReadHostFile(HostTablePath());
}

std::vector<NamedHost> ReadHostFile(const std::filesystem::path& path) {
  const auto text = win16::ReadFile(path);
  if (!text) ErrorF("Cannot open %s\n", path.c_str());
  // A file that cannot be read is logged and then parsed as empty text.
  return win16::ParseHostFile(text.value_or(""));
}

std::vector<NamedHost> ReadDriverHostTable() {
  win16::HostRecord record;
  win16::NetText name{};
  const auto take = [&](win16::HostTableStep step) {
    return CallDriver(NetEntry::GetAllHostData, {.count = step, .buffer = &record, .buffer2 = &name}) == 1;
  };
  std::vector<NamedHost> hosts;
  for (bool more = take(win16::kFirstHost); more; more = take(win16::kNextHost)) {
    if (name[0] != '\0') hosts.push_back({record.address, TextOf(name)});
  }
  // The walk is closed even when the first step found nothing.
  take(win16::kEndHosts);
  return hosts;
}

}  // namespace quorix
