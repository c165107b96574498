#include "platform/dde/ddeml.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/kernel/text.h"
#include "platform/user/handle_table.h"

namespace win16 {
namespace {

struct Instance {
  PFNCALLBACK callback = nullptr;
  bool onlyRegisteredNames = false;
  std::set<HSZ> services;
  unsigned lastError = DMLERR_NO_ERROR;
};

struct String {
  std::string text;
  size_t uses = 0;
};

// Each side of a conversation has a handle of its own.
struct Conversation {
  DdeInstanceId instance;
  HCONV partner;
  HSZ topic;
};

struct Library {
  RotatingTable<DdeInstanceId, Instance> instances;
  RotatingTable<HSZ, String> strings;
  RotatingTable<HCONV, Conversation> conversations;
  RotatingTable<HDDEDATA, std::vector<uint8_t>> data;
};

// Never destroyed, because programs shut their servers down from static destructors.
Library& Dde() {
  static auto* const library = new Library;
  return *library;
}

uint32_t CallBack(DdeInstanceId id, const DdeTransaction& transaction) {
  const Instance* instance = Dde().instances.find(id);
  return instance ? instance->callback(transaction) : 0;
}

// Null, with the error noted, unless both handles are alive.
String* FindString(DdeInstanceId id, HSZ handle) {
  Instance* instance = Dde().instances.find(id);
  if (!instance) return nullptr;
  String* string = Dde().strings.find(handle);
  if (!string) instance->lastError = DMLERR_INVALIDPARAMETER;
  return string;
}

// The service and topic under which `server` agrees to talk.
std::optional<HSZPAIR> Negotiate(DdeInstanceId server, HSZ service, HSZ topic) {
  const Instance* instance = Dde().instances.find(server);
  if (!instance || (instance->onlyRegisteredNames && service && !instance->services.contains(service))) return {};
  if (service && topic) {
    if (!CallBack(server, {.type = XTYP_CONNECT, .topic = topic, .service = service})) return {};
    return HSZPAIR{service, topic};
  }
  const uint32_t answer = CallBack(server, {.type = XTYP_WILD_CONNECT, .topic = topic, .service = service});
  const auto offers = Dde().data.take(HDDEDATA{static_cast<uint16_t>(answer)});
  if (!offers) return {};
  const auto first = ByteReader(*offers).read<HSZPAIR>();
  return first && first->hszSvc ? first : std::nullopt;
}

}  // namespace

DdeInstanceId DdeInitialize(PFNCALLBACK callback, uint32_t flags) {
  return Dde().instances.add({.callback = callback, .onlyRegisteredNames = (flags & APPCMD_FILTERINITS) != 0});
}

bool DdeUninitialize(DdeInstanceId instance) {
  if (!Dde().instances.remove(instance)) return false;
  for (const HCONV handle : Dde().conversations.handles()) {
    const Conversation* conversation = Dde().conversations.find(handle);
    if (conversation && conversation->instance == instance) DdeDisconnect(handle);
  }
  return true;
}

bool DdeNameService(DdeInstanceId instance, HSZ service, unsigned command) {
  if (!FindString(instance, service)) return false;
  std::set<HSZ>& services = Dde().instances.find(instance)->services;
  if (command == DNS_UNREGISTER) return services.erase(service) != 0 && DdeFreeStringHandle(instance, service);
  return !services.insert(service).second || DdeKeepStringHandle(instance, service);
}

unsigned DdeGetLastError(DdeInstanceId id) {
  Instance* instance = Dde().instances.find(id);
  return instance ? std::exchange(instance->lastError, DMLERR_NO_ERROR) : DMLERR_DLL_NOT_INITIALIZED;
}

HSZ DdeCreateStringHandle(DdeInstanceId instance, std::string_view text) {
  if (!Dde().instances.find(instance) || text.empty()) return {};
  for (const HSZ handle : Dde().strings.handles()) {
    String& string = *Dde().strings.find(handle);
    if (!EqualsIgnoringCase(string.text, text)) continue;
    ++string.uses;
    return handle;
  }
  return Dde().strings.add({std::string(text), 1});
}

bool DdeKeepStringHandle(DdeInstanceId instance, HSZ handle) {
  String* string = FindString(instance, handle);
  if (string) ++string->uses;
  return string != nullptr;
}

bool DdeFreeStringHandle(DdeInstanceId instance, HSZ handle) {
  String* string = FindString(instance, handle);
  if (!string) return false;
  if (--string->uses == 0) Dde().strings.remove(handle);
  return true;
}

HDDEDATA DdeCreateDataHandle(DdeInstanceId instance, Bytes bytes) {
  return Dde().instances.find(instance) ? Dde().data.add({bytes.begin(), bytes.end()}) : HDDEDATA{};
}

size_t DdeGetData(HDDEDATA data, std::span<uint8_t> buffer) {
  const std::vector<uint8_t>* bytes = Dde().data.find(data);
  if (!bytes) return 0;
  const size_t count = std::min(bytes->size(), buffer.size());
  std::copy_n(bytes->begin(), count, buffer.begin());
  return count;
}

HCONV DdeConnect(DdeInstanceId instance, HSZ service, HSZ topic) {
  if (!Dde().instances.find(instance)) return {};
  for (const DdeInstanceId server : Dde().instances.handles()) {
    const auto agreed = server == instance ? std::nullopt : Negotiate(server, service, topic);
    if (!agreed) continue;
    const HCONV clientSide = Dde().conversations.add({instance, {}, agreed->hszTopic});
    const HCONV serverSide = Dde().conversations.add({server, clientSide, agreed->hszTopic});
    if (!serverSide) {
      Dde().conversations.remove(clientSide);
      return {};
    }
    Dde().conversations.find(clientSide)->partner = serverSide;
    CallBack(server, {XTYP_CONNECT_CONFIRM, serverSide, agreed->hszTopic, agreed->hszSvc});
    return clientSide;
  }
  return {};
}

bool DdePoke(HCONV conversation, HSZ item, Bytes data) {
  const Conversation* client = Dde().conversations.find(conversation);
  if (!client) return false;
  const DdeInstanceId server = Dde().conversations.find(client->partner)->instance;
  const DdeTransaction poke{.type = XTYP_POKE,
                            .conversation = client->partner,
                            .topic = client->topic,
                            .item = item,
                            .data = DdeCreateDataHandle(server, data)};
  const uint32_t answer = CallBack(server, poke);
  Dde().data.remove(poke.data);
  return (answer & DDE_FACK) != 0;
}

bool DdeDisconnect(HCONV conversation) {
  const auto ours = Dde().conversations.take(conversation);
  if (!ours) return false;
  const auto theirs = Dde().conversations.take(ours->partner);
  CallBack(theirs->instance, {.type = XTYP_DISCONNECT, .conversation = ours->partner});
  return true;
}

}  // namespace win16
