// The start and end of the extension in each server generation, its dispatcher, and the requests that describe it.

#include <algorithm>

#include "include/wire/xie_requests.h"
#include "server/dix/extension_hooks.h"
#include "server/dix/replies.h"
#include "server/os/log.h"
#include "server/xie/engine/definitions/techniques.h"
#include "server/xie/engine/extension_state.h"
#include "server/xie/engine/memory.h"
#include "server/xie/engine/protocol/requests.h"
#include "server/xie/engine/runtime/strips.h"
#include "server/xie/engine/runtime/work_budget.h"

namespace quorix::xie {
namespace {

constexpr uint8_t kServiceClassFull = 1;
constexpr uint8_t kAlignmentArbitrary = 2;
// Reported alike for every technique, so a client can't rank them by it.
constexpr uint8_t kTechniqueSpeed = 128;
// Sent as a list behind the reply to ProcXieQueryImageExtension.
constexpr std::array<uint32_t, 4> kPreferredLevels = {2, 1 << 8, 1 << 16, 1 << 24};

// By minor opcode, from 1.
constexpr RequestProc XieRequestTable[] = {
    ProcXieQueryImageExtension,
    ProcXieQueryTechniques,
    ProcXieCreateColorList,
    ProcXieDestroyColorList,
    ProcXiePurgeColorList,
    ProcXieQueryColorList,
    ProcXieCreateLUT,
    ProcXieDestroyLUT,
    ProcXieCreatePhotomap,
    ProcXieDestroyPhotomap,
    ProcXieQueryPhotomap,
    ProcXieCreateROI,
    ProcXieDestroyROI,
    ProcXieCreatePhotospace,
    ProcXieDestroyPhotospace,
    ProcXieExecuteImmediate,
    ProcXieCreatePhotoflo,
    ProcXieDestroyPhotoflo,
    ProcXieExecutePhotoflo,
    ProcXieModifyPhotoflo,
    ProcXieRedefinePhotoflo,
    ProcXiePutClientData,
    ProcXieGetClientData,
    ProcXieQueryPhotoflo,
    ProcXieAwait,
    ProcXieAbort,
};

// When the last client of the extension has gone, the memory kept for strips is no longer worth keeping.
void ForgetClient(XieClientRec* entry) {
  // The table holds weak references, and the count of this entry has already dropped to zero when
  // its deleter runs, so its own slot reads as expired below. Slots never used read as expired
  // too. With two clients, the first to leave finds the other's slot alive and the strip memory
  // stays.
  delete entry;
  if (std::ranges::all_of(extension.clients, [](const auto& other) { return other.expired(); })) {
    ReturnStripMemoryOnceUnused();
  }
}

// The entry is one of the client's resources, so every ClientRef lapses when the client goes.
void XieInitClient(ClientRec& client) {
  // The custom deleter is what makes a client's departure reach ForgetClient.
  auto entry = std::shared_ptr<XieClientRec>(new XieClientRec{&client}, ForgetClient);
  // The weak reference must be taken before the next line moves the only owner into the resource
  // table.
  extension.clients[client.index] = entry;
  AddResource(FakeClientID(client.index), extension.types.client, std::move(entry));
}

// Every request of the extension enters here. A client gets its entry with its first request,
// before the handler runs, because a handler may store a ClientRef that depends on it.
int ProcXieDispatch(ClientRec& client) {
  if (extension.clients[client.index].expired()) XieInitClient(client);
  const size_t minor = client.requestReader().read<wire::RequestHeader>().value().data;
  // A fetch runs the flo both before its reply and after it, on the one budget.
  RenewWorkBudget();
  // Opcode 1 is slot 0 and opcode 26 is slot 25. Opcodes 0 and 27 give BadRequest; testing for 0
  // first also keeps minor - 1 from wrapping round.
  return minor >= 1 && minor <= std::size(XieRequestTable) ? XieRequestTable[minor - 1](client) : BadRequest;
}

// Drops the state of this server generation. The counters are read after the strip cache is freed,
// so that memory kept only for reuse is not reported as a leak. Anything outstanding is logged and
// the reset goes on.
void XieReset(ExtensionEntry&) {
  extension = {};
  FreeStripCache();
  if (xieCounters.blocks) ErrorF("XieReset: %zu allocs still outstanding.\n", xieCounters.blocks);
  if (xieCounters.strips || xieCounters.stripBytes) {
    ErrorF("XieReset: %zu strips with %zu data bytes still outstanding.\n", xieCounters.strips, xieCounters.stripBytes);
  }
}

// Default cuts across the groups and picks by the technique's flag, while All takes everything.
// Any other selector must equal the technique's group.
bool IsListed(const TechniqueRec& technique, TechniqueGroup selector) {
  if (selector == TechniqueGroup::Default) return technique.isDefault;
  return selector == TechniqueGroup::All || selector == technique.group;
}

// The name's length has one byte, so a name may have at most 255 characters. The padding after it
// lets the next record start on an aligned offset.
void WriteTechniqueRec(ByteWriter& out, const TechniqueRec& technique) {
  out.write(wire::TechniqueInfo{.needsParam = technique.rule != ParamRule::Optional,
                                .group = technique.group,
                                .number = technique.number,
                                .speed = kTechniqueSpeed,
                                .nameLength = static_cast<uint8_t>(technique.name.size())});
  out.list(technique.name).pad();
}

}  // namespace

int ProcXieQueryImageExtension(ClientRec& client) {
  if (!client.request<wire::QueryImageExtension>()) return BadLength;
  constexpr wire::QueryImageExtensionReply reply{.majorVersion = 5,
                                                 .minorVersion = 0,
                                                 .serviceClass = kServiceClassFull,
                                                 .alignment = kAlignmentArbitrary,
                                                 .unconstrainedMantissa = 24,
                                                 .unconstrainedMaxExponent = 128,
                                                 .unconstrainedMinExponent = -126};
  return WriteReply(client, reply, kPreferredLevels);
}

// The records are gathered first, because the reply gives their count ahead of them. They are
// written in the client's byte order as they are added.
int ProcXieQueryTechniques(ClientRec& client) {
  const auto request = client.request<wire::QueryTechniques>();
  if (!request) return BadLength;
  ByteWriter list(client.byteOrder());
  uint16_t count = 0;
  for (const TechniqueRec& technique : AllTechniques()) {
    if (!IsListed(technique, request->group)) continue;
    WriteTechniqueRec(list, technique);
    ++count;
  }
  // A selector that matches nothing is answered with BadValue and the selector itself, not with an
  // empty list.
  if (count == 0) return client.fail(BadValue, static_cast<uint8_t>(request->group));
  return WriteReply(client, quorix::wire::CountReply{.count = count}, list.bytes());
}

}  // namespace quorix::xie

namespace quorix {

// Runs at the start of a generation, and must come before any request, since the handlers look
// resources up by the types made here.
void XieInit() {
  using namespace xie;
  // Assigning the whole struct also clears the client table. The types are filled by position, so
  // their order here must follow the order of the fields.
  extension = {.types = {CreateNewResourceType<ColorListRec>(), CreateNewResourceType<LUTRec>(),
                         CreateNewResourceType<PhotofloRec>(), CreateNewResourceType<PhotomapRec>(),
                         CreateNewResourceType<PhotospaceRec>(), CreateNewResourceType<ROIRec>(),
                         CreateNewResourceType<XieClientRec>()}};
  // The entry is kept because Send needs its errorBase.
  extension.entry = AddExtension("XIE", kEventCount, kErrorCount, ProcXieDispatch, XieReset);
  if (!extension.entry) FatalError(" could not add Xie as an extension\n");
}

}  // namespace quorix
