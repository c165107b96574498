// The requests that concern the server as a whole: its grab, its screen saver, its hosts and its clients.

#include "server/dix/clients.h"
#include "server/dix/replies.h"
#include "server/dix/request_handlers.h"
#include "server/dix/resources.h"
#include "server/dix/windows/screen_saver.h"
#include "server/os/access/host_access.h"
#include "server/os/dispatch_state.h"

namespace quorix {
namespace {

constexpr int kMsPerSecond = 1000;
constexpr int kDefaultSeconds = -1;

// The mode of a request that carries nothing else.
Result<uint8_t> RequestedMode(ClientRec& client, uint8_t highest) {
  const auto request = client.request<wire::RequestHeader>();
  if (!request) return Failure{BadLength};
  // The highest mode is itself allowed: with ScreenSaverActive as the limit, that value passes and
  // the next one up is refused.
  if (request->data > highest) return Failure{client.fail(BadValue, request->data)};
  return request->data;
}

// Null unless the id names a resource that a connected or retained client made itself.
ClientRec* CreatorOf(XID id) {
  ClientRec* owner = ClientOf(id);
  if (!owner || owner == serverClient || !owner->setupDone) return nullptr;
  // An id from FakeClientID carries SERVER_BIT, so it differs from clientAsMask once the low bits
  // are masked off, even though it lies in the same client's table.
  return (id & ~RESOURCE_ID_MASK) == owner->clientAsMask && ResourceExists(id) ? owner : nullptr;
}

}  // namespace

int ProcGrabServer(ClientRec& client) {
  if (!client.request<wire::RequestHeader>()) return BadLength;
  grabClient = &client;
  // The client's own status is returned rather than a plain Success, so that an exception already
  // marked on the client reaches the dispatcher.
  return client.noClientException;
}

int ProcUngrabServer(ClientRec& client) {
  if (!client.request<wire::RequestHeader>()) return BadLength;
  grabClient = nullptr;
  return client.noClientException;
}

// All four values are checked before anything is stored, so a refused request leaves
// screenSaverSettings as it was.
int ProcSetScreenSaver(ClientRec& client) {
  const auto request = client.request<wire::SetScreenSaver>();
  if (!request) return BadLength;
  if (request->preferBlanking > DefaultBlanking) return client.fail(BadValue, request->preferBlanking);
  if (request->allowExposures > DefaultExposures) return client.fail(BadValue, request->allowExposures);
  // The error value is unsigned, so a timeout of -2 is reported as 4294967294.
  if (request->timeout < kDefaultSeconds) return client.fail(BadValue, static_cast<uint32_t>(request->timeout));
  if (request->interval < kDefaultSeconds) return client.fail(BadValue, static_cast<uint32_t>(request->interval));

  // This starts from a fresh record, not from the current settings. A field sent as its default
  // value therefore returns to what a new ScreenSaverSettings holds, whatever an earlier request
  // had set. A timeout of 600 is stored as 600000 ms.
  ScreenSaverSettings settings;
  if (request->timeout != kDefaultSeconds) settings.timeoutMs = request->timeout * kMsPerSecond;
  if (request->interval != kDefaultSeconds) settings.intervalMs = request->interval * kMsPerSecond;
  if (request->preferBlanking != DefaultBlanking) settings.preferBlanking = request->preferBlanking;
  if (request->allowExposures != DefaultExposures) settings.allowExposures = request->allowExposures;
  screenSaverSettings = settings;
  return client.noClientException;
}

// The one request that is answered whatever its length.
int ProcGetScreenSaver(ClientRec& client) {
  const ScreenSaverSettings& settings = screenSaverSettings;
  // The stored milliseconds go back to whole seconds, so 600000 is reported as 600.
  return WriteReply(client,
                    wire::GetScreenSaverReply{.timeout = static_cast<uint16_t>(settings.timeoutMs / kMsPerSecond),
                                              .interval = static_cast<uint16_t>(settings.intervalMs / kMsPerSecond),
                                              .preferBlanking = settings.preferBlanking,
                                              .allowExposures = settings.allowExposures});
}

int ProcForceScreenSaver(ClientRec& client) {
  const auto mode = RequestedMode(client, ScreenSaverActive);
  if (!mode) return mode.error();
  SaveScreens(*mode);
  return client.noClientException;
}

int ProcChangeHosts(ClientRec& client) {
  const auto request = client.listRequest<wire::ChangeHosts>();
  // A request too short for its fixed part and an address whose size disagrees with addressLength
  // both end up as nullopt, and so as BadLength.
  const auto address = request ? request.exactly(request->addressLength) : std::nullopt;
  if (!address) return BadLength;
  if (request->mode > HostDelete) return client.fail(BadValue, request->mode);
  // The mode has been checked against HostDelete, so whatever is not HostInsert here is a removal.
  const auto change = request->mode == HostInsert ? AddHost : RemoveHost;
  return client.finish(change(client, request->family, *address));
}

int ProcListHosts(ClientRec& client) {
  if (!client.request<wire::RequestHeader>()) return BadLength;
  const std::vector<HostEntry>& hosts = GetHosts();
  ByteWriter entries(client.byteOrder());
  for (const HostEntry& host : hosts) {
    // The length is that of the address alone, without its padding: a 6-byte address is announced
    // as 6 but fills 8 bytes of the list. A reader has to round up to find the next entry.
    entries.write(wire::HostEntry{.family = host.family, .length = static_cast<uint16_t>(host.address.size())});
    entries.list(host.address).pad();
  }
  const wire::ListHostsReply reply{.enabled = AccessControlEnabled(), .count = Saturate<uint16_t>(hosts.size())};
  return WriteReply(client, reply, entries.bytes());
}

int ProcSetAccessControl(ClientRec& client) {
  const auto mode = RequestedMode(client, EnableAccess);
  if (!mode) return mode.error();
  return client.finish(ChangeAccessControl(*mode == EnableAccess));
}

int ProcSetCloseDownMode(ClientRec& client) {
  const auto mode = RequestedMode(client, RetainTemporary);
  if (!mode) return mode.error();
  // Nothing happens until the client's resources are released. ReleaseClientWindows, for one,
  // leaves the windows alone unless this is DestroyAll.
  client.closeDownMode = *mode;
  return client.noClientException;
}

int ProcKillClient(ClientRec& client) {
  const auto request = client.request<wire::ResourceRequest>();
  if (!request) return BadLength;
  // AllTemporary is a special value and not a resource id, so it has to be recognised before
  // CreatorOf would turn it down.
  if (request->id == AllTemporary) {
    CloseDownRetainedResources();
    return client.noClientException;
  }
  ClientRec* victim = CreatorOf(request->id);
  if (!victim) return client.fail(BadValue, request->id);
  // This is settled before the close, because a client that names its own resource must not be
  // used afterwards.
  const bool itself = victim == &client;
  CloseDownClient(*victim);
  if (!itself) return client.noClientException;
  // The requesting client has just been closed, so its noClientException is not read. The flag
  // makes the dispatcher stop serving it.
  isItTimeToYield = true;
  return Success;
}

int ProcNoOperation(ClientRec& client) {
  // For a swapped client the answer is given without reading the header; for the others a length
  // of zero is the one value refused.
  if (client.swapped) return client.noClientException;
  const auto header = client.requestReader().read<wire::RequestHeader>();
  return header && header->length != 0 ? client.noClientException : BadLength;
}

}  // namespace quorix
