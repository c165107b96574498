// The requests that define, run, feed, drain, wait for and stop photoflos.

#include "server/dix/replies.h"
#include "server/os/client_sleep.h"
#include "server/xie/engine/events.h"
#include "server/xie/engine/extension_state.h"
#include "server/xie/engine/protocol/errors.h"
#include "server/xie/engine/protocol/requests.h"
#include "server/xie/engine/runtime/client_data.h"
#include "server/xie/engine/runtime/pixels.h"
#include "server/xie/engine/runtime/scheduler.h"

namespace quorix::xie {
namespace {

// An immediate photoflo lies by value in its photospace's map, so the pointer is good only until
// the flo is erased. A missing photospace and a missing flo both give null.
PhotofloRec* LookupImmediateFlo(wire::FloName name) {
  PhotospaceRec* photospace = LookupIDByType(name.photospace, extension.types.photospace);
  if (!photospace) return nullptr;
  const auto found = photospace->flos.find(name.flo);
  return found == photospace->flos.end() ? nullptr : &found->second;
}

// The photospace decides where to look: None means a stored photoflo in the resource table,
// anything else a map inside that photospace.
PhotofloRec* LookupPhotoflo(wire::FloName name) {
  return name.photospace == None ? LookupIDByType(name.flo, extension.types.photoflo) : LookupImmediateFlo(name);
}

// The photospace must still exist, as the lookup's result is used unchecked. The name comes by
// value, so it outlives the flo that it was built from.
void FreeImmediateFlo(wire::FloName name) {
  LookupIDByType(name.photospace, extension.types.photospace)->flos.erase(name.flo);
}

// Ends a run, unless the flo is still waiting for its client. An immediate photoflo is gone afterwards.
int PhotofloDone(ClientRec& client, PhotofloRec& flo) {
  // Active with no error and no abort means that the run is waiting for client data, and it stays
  // as it is. An inactive flo has finished or never started, and an active one with an error or an
  // abort has to be stopped.
  if (flo.isActive() && flo.endedWell()) return client.noClientException;
  ShutdownFlo(flo);
  DebriefPhotoflo(flo);
  // Tested after the debrief, so an error recorded while results are stored is reported as well.
  if (flo.error) SendFloErrorToBoth(client, flo);
  if (flo.notify) SendPhotofloDone(flo);
  // Must stay last: it destroys `flo`, and neither this routine nor its callers may touch the
  // reference afterwards.
  if (flo.photospace != None) FreeImmediateFlo({flo.photospace, flo.id});
  return client.noClientException;
}

// Starts a run for both kinds of photoflo. If the definition or the preparation failed, nothing is
// started, and PhotofloDone finds an inactive flo with an error, which it reports and cleans up.
int RunPhotoflo(ClientRec& client, PhotofloRec& flo, uint8_t notify) {
  // Kept for the whole run, because a later request from another client may be the one that makes
  // it fail.
  flo.runClient = RefTo(client);
  flo.notify = notify & 1;
  // A flag left from an earlier abort would make PhotofloDone end the new run at once.
  flo.aborted = false;
  if (!flo.error && PrepPhotoflo(flo)) StartupFlo(flo);
  return PhotofloDone(client, flo);
}

// For a request that finds the flo in the wrong state. The error stays in the flo, so an active one fails with it too.
int RefuseAccess(ClientRec& client, PhotofloRec& flo) {
  flo.error = ElementError(FloErrorCode::Access);
  return SendFloError(client, flo);
}

// Serves a request that needs an inactive stored photoflo.
template <class Work>
int WithIdleFlo(ClientRec& client, XID id, Work work) {
  PhotofloRec* flo = LookupPhotoflo({None, id});
  if (!flo) return SendXieResourceError(client, ErrorCode::Photoflo, id);
  if (flo->isActive()) return RefuseAccess(client, *flo);
  // An error from an earlier run or a refused change would otherwise stop the next run from
  // starting, or be reported as the outcome of this request.
  flo->error.reset();
  return work(*flo);
}

// Serves a request that moves client data; `work` gets the element, and throws its FloError to fail the run.
template <class Request, class Work>
int WithClientElement(ClientRec& client, const Request& request, bool (ElementDefRec::*serves)() const, Work work) {
  // Runs the work under attempt(), so a thrown FloError is recorded against the element named in
  // the request. PhotofloDone then follows either way: it leaves a waiting run alone, finishes a
  // completed one and stops a failed one.
  PhotofloRec* flo = LookupPhotoflo(request.name);
  if (!flo) return SendFloIDError(client, request.name);
  if (!flo->isActive()) return RefuseAccess(client, *flo);
  // Null for phototag 0 or one past the last element. The check waits until attempt() is running,
  // so that a bad tag fails the run like any other error.
  ElementDefRec* element = flo->element(request.element);
  flo->attempt(request.element, element ? element->type : ElementType::None, [&] {
    if (!element || !(element->*serves)()) throw ElementError(FloErrorCode::Element);
    // An element that feeds no export was never prepared, and has no bands.
    if (request.band >= element->inputs[0].bandCount) throw ValueError(request.band);
    // The work may index per-band data by request.band, since the checks above have passed: with
    // three bands, 0 to 2 get here and 3 is refused.
    work(*element);
  });
  return PhotofloDone(client, *flo);
}

// The old photoflo of that id, if any, stays when the new list is refused.
int StorePhotoflo(ClientRec& client, const wire::DefinePhotoflo& request, ByteReader list) {
  client.errorValue = request.flo;
  // Built aside and stored only once the whole list has been accepted. The error of a refused list
  // goes out from this new flo, which is then dropped.
  auto flo = std::make_shared<PhotofloRec>(None, request.flo);
  MakePhotoflo(*flo, request.elementCount, list);
  if (flo->error) return SendFloError(client, *flo);
  // Comes before AddResource, so that the id never names two photoflos.
  FreeResourceByType(request.flo, extension.types.photoflo);
  AddResource(request.flo, extension.types.photoflo, std::move(flo));
  return client.noClientException;
}

// Units of 0 or 1 byte are left alone. Units of 4 bytes or more are swapped as 32-bit words, so
// the two halves of an 8-byte unit are each swapped but keep their places.
void SwapUnits(Line data, size_t unitSize) {
  const auto swapAll = [](auto units) { SwapBytes(units); };
  if (unitSize == 2) swapAll(Pixels<uint16_t>(data));
  if (unitSize >= 4) swapAll(Pixels<uint32_t>(data));
}

void SendClientData(ClientRec& client, const ClientData& data, size_t unitSize) {
  // byteCount is the exact size. The length announced with the reply header further down is the
  // padded one.
  const wire::GetClientDataReply reply{.newState = static_cast<uint8_t>(data.state),
                                       .byteCount = static_cast<uint32_t>(data.size())};
  std::vector<Bytes> pieces;
  // The pieces are views into the strips, so `data` must live until the reply is written.
  for (const StripRec& piece : data.pieces) pieces.push_back(piece.data);
  // Units are swapped as a list, which lies in one piece.
  if (client.swapped && unitSize >= 2) {
    // A unit may straddle two strips, so the pieces are joined before they are read as 16-bit or
    // 32-bit units.
    const std::vector<uint8_t> joined = Joined(pieces);
    if (unitSize >= 4) {
      WriteReply(client, reply, Pixels<uint32_t>(Bytes(joined)));
    } else {
      WriteReply(client, reply, Pixels<uint16_t>(Bytes(joined)));
    }
    return;
  }
  WriteReplyHeader(client, reply, Padded(data.size()));
  WriteReplyData(client, std::span<const Bytes>(pieces));
}

}  // namespace

int ProcXieExecuteImmediate(ClientRec& client) {
  ByteReader reader = client.requestReader();
  const auto request = reader.read<wire::ExecuteImmediate>();
  if (!request) return BadLength;
  const wire::FloName name = request->name;
  PhotospaceRec* photospace = LookupIDByType(name.photospace, extension.types.photospace);
  // An id already running in this photospace is refused, so try_emplace below is sure to make a
  // new flo.
  if (!photospace || photospace->flos.contains(name.flo)) return SendFloIDError(client, name);
  client.errorValue = name.flo;
  PhotofloRec& flo = photospace->flos.try_emplace(name.flo, name.photospace, name.flo).first->second;
  // Guards against running out of memory while the list is parsed. No element is known yet, hence
  // phototag 0 and type None. RunPhotoflo is called even after a failure, because it is what
  // reports the error and removes the flo.
  flo.attempt(0, ElementType::None, [&] { MakePhotoflo(flo, request->elementCount, reader); });
  return RunPhotoflo(client, flo, request->notify);
}

int ProcXieCreatePhotoflo(ClientRec& client) {
  ByteReader reader = client.requestReader();
  const auto request = reader.read<wire::DefinePhotoflo>();
  if (!request) return BadLength;
  if (!LegalNewID(request->flo, client)) return client.fail(BadIDChoice, request->flo);
  return StorePhotoflo(client, *request, reader);
}

int ProcXieRedefinePhotoflo(ClientRec& client) {
  ByteReader reader = client.requestReader();
  const auto request = reader.read<wire::DefinePhotoflo>();
  if (!request) return BadLength;
  // The lookup serves only to check that the flo exists and is idle. StorePhotoflo frees that flo
  // when the new list is accepted, so the reference is left unused.
  return WithIdleFlo(client, request->flo, [&](PhotofloRec&) { return StorePhotoflo(client, *request, reader); });
}

int ProcXieExecutePhotoflo(ClientRec& client) {
  const auto request = client.request<wire::ExecutePhotoflo>();
  if (!request) return BadLength;
  return WithIdleFlo(client, request->flo, [&](PhotofloRec& flo) { return RunPhotoflo(client, flo, request->notify); });
}

int ProcXieModifyPhotoflo(ClientRec& client) {
  ByteReader reader = client.requestReader();
  const auto request = reader.read<wire::ModifyPhotoflo>();
  if (!request) return BadLength;
  return WithIdleFlo(client, request->flo, [&](PhotofloRec& flo) {
    // Definitions ahead of a refused one stay replaced, and the client gets the error for the one
    // that was refused.
    ModifyFloElements(flo, request->first, request->elementCount, reader);
    return flo.error ? SendFloError(client, flo) : client.noClientException;
  });
}

int ProcXiePutClientData(ClientRec& client) {
  const auto request = client.listRequest<wire::PutClientData>();
  // The request may carry padding, so the list can be longer than byteCount but never shorter.
  if (!request || request->byteCount > request.items().size()) return BadLength;
  return WithClientElement(client, *request, &ElementDefRec::importsFromClient, [&](ElementDefRec& element) {
    const size_t unitSize = element.unitSize[request->band];
    // Only whole units are taken: 6 bytes for a unit size of 4 leave 2 over and fail with the
    // value 6. A unit size of 0 sets no rule, and is tested first to avoid a division by zero.
    if (unitSize != 0 && request->byteCount % unitSize != 0) throw ValueError(request->byteCount);
    // The copy drops the padding and gives the run bytes of its own, which can be swapped in place
    // and outlive the request.
    StripRec data = CopyToStrip(request.items().first(request->byteCount));
    if (client.swapped) SwapUnits(data.data, unitSize);
    InputClientData(element, request->band, std::move(data), request->final);
    // Lets the run go on with the new data. It may finish here, which PhotofloDone then notices.
    ExecuteFlo(element.flo);
  });
}

int ProcXieGetClientData(ClientRec& client) {
  const auto request = client.request<wire::GetClientData>();
  if (!request) return BadLength;
  return WithClientElement(client, *request, &ElementDefRec::exportsToClient, [&](ElementDefRec& element) {
    // A client that ends the band wants no more of it than it holds.
    if (!request->terminate) FillFetchedBand(element.flo, {&element, request->band}, request->maxBytes);
    // A run that failed is answered with its error alone.
    if (element.flo.error) return;
    // Taken after the fill, so the reply holds what the run has just produced, up to maxBytes.
    const ClientData data = OutputClientData(element, request->band, request->maxBytes, request->terminate);
    // Sent before the run goes on, so a failure in the later work reaches the client as an error
    // after this reply.
    SendClientData(client, data, element.unitSize[request->band]);
    // A fetch that finds the band empty asks for more of it.
    if (data.size() != 0 || data.state != ExportState::More) ExecuteFlo(element.flo, {{&element, request->band}});
  });
}

int ProcXieQueryPhotoflo(ClientRec& client) {
  const auto request = client.request<wire::FloRequest>();
  if (!request) return BadLength;
  const PhotofloRec* flo = LookupPhotoflo(request->name);
  // A name that matches nothing is no error here: the reply says Nonexistent and both lists are
  // empty.
  const FloDataQuery lists = flo ? QueryFloData(*flo) : FloDataQuery{};
  auto state = wire::FloState::Nonexistent;
  if (flo) state = flo->isActive() ? wire::FloState::Active : wire::FloState::Inactive;
  const wire::QueryPhotofloReply reply{.state = state,
                                       .expectedCount = static_cast<uint16_t>(lists.expected.size()),
                                       .availableCount = static_cast<uint16_t>(lists.available.size())};
  return WriteReply(client, reply, lists.expected, lists.available);
}

// Returns at once when the flo doesn't exist or isn't active, as there is nothing to wait for.
// Otherwise the client is noted in the flo and its further requests are held back.
int ProcXieAwait(ClientRec& client) {
  const auto request = client.request<wire::FloRequest>();
  if (!request) return BadLength;
  if (PhotofloRec* flo = LookupPhotoflo(request->name); flo && flo->isActive()) {
    flo->awaitClients.push_back(RefTo(client));
    IgnoreClient(client);
  }
  return client.noClientException;
}

// Aborting a flo that is missing or idle succeeds and does nothing.
int ProcXieAbort(ClientRec& client) {
  const auto request = client.request<wire::FloRequest>();
  if (!request) return BadLength;
  PhotofloRec* flo = LookupPhotoflo(request->name);
  if (!flo || !flo->isActive()) return client.noClientException;
  // Makes endedWell() false, so PhotofloDone stops the run instead of leaving it to wait. No error
  // is recorded by this, so none is sent for the abort itself.
  flo->aborted = true;
  return PhotofloDone(client, *flo);
}

}  // namespace quorix::xie
