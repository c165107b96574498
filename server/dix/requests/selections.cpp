// The requests that take, ask for and convert selections.

#include "server/dix/windows/selections.h"

#include "server/dix/atoms.h"
#include "server/dix/events/delivery.h"
#include "server/dix/lookups.h"
#include "server/dix/replies.h"
#include "server/dix/request_handlers.h"
#include "server/dix/server_time.h"

namespace quorix {
namespace {

// A null window leaves the selection without an owner.
void ChangeOwner(Selection& record, TimeStamp time, WindowRec* window, ClientRec& client) {
  if (record.client && (!window || record.client != &client)) {
    SendEventToClient(
        record.client,
        wire::SelectionClearEvent{
            .type = SelectionClear, .time = time.milliseconds, .owner = record.window, .selection = record.selection});
  }
  record = {.selection = record.selection,
            .lastTimeChanged = time,
            .window = window ? window->id : None,
            .pWin = window,
            .client = window ? &client : nullptr};
  ClipboardSetXOwner(record);
}

// False when the owner cannot be reached.
bool AskOwner(const Selection& record, const wire::ConvertSelection& request) {
  return SendEventToClient(record.client, wire::SelectionRequestEvent{.type = SelectionRequest,
                                                                      .time = request.time,
                                                                      .owner = record.window,
                                                                      .requestor = request.requestor,
                                                                      .selection = request.selection,
                                                                      .target = request.target,
                                                                      .property = request.property}) > 0;
}

void RefuseConversion(ClientRec& client, const wire::ConvertSelection& request) {
  SendEventToClient(&client, wire::SelectionNotifyEvent{.type = SelectionNotify,
                                                        .time = request.time,
                                                        .requestor = request.requestor,
                                                        .selection = request.selection,
                                                        .target = request.target,
                                                        .property = None});
}

}  // namespace

int ProcSetSelectionOwner(ClientRec& client) {
  const auto request = client.request<wire::SetSelectionOwner>();
  if (!request) return BadLength;
  UpdateCurrentTime();
  const TimeStamp time = ClientTimeToServerTime(request->time);
  // The pump may have closed this client, which must not become an owner then.
  if (client.clientGone || time > currentTime) return Success;

  WindowRec* window = request->window == None ? nullptr : LookupWindow(request->window, client);
  if (!window && request->window != None) return BadWindow;
  if (!ValidAtom(request->selection)) return client.fail(BadAtom, request->selection);
  Selection& record = SelectionRecord(request->selection);
  if (time >= record.lastTimeChanged) ChangeOwner(record, time, window, client);
  return client.noClientException;
}

int ProcGetSelectionOwner(ClientRec& client) {
  const auto request = client.request<wire::ResourceRequest>();
  if (!request) return BadLength;
  if (!ValidAtom(request->id)) return client.fail(BadAtom, request->id);
  const Selection* record = FindSelection(request->id);
  return WriteReply(client, wire::GetSelectionOwnerReply{.owner = record ? record->window : None});
}

int ProcConvertSelection(ClientRec& client) {
  const auto request = client.request<wire::ConvertSelection>();
  if (!request) return BadLength;
  if (!LookupWindow(request->requestor, client)) return BadWindow;
  if (!ValidAtom(request->selection)) return client.fail(BadAtom, request->selection);
  if (!ValidAtom(request->target)) return client.fail(BadAtom, request->target);
  if (request->property != None && !ValidAtom(request->property)) return client.fail(BadAtom, request->property);

  const Selection* record = FindSelection(request->selection);
  const XID owner = record ? record->window : None;
  if (owner == RootWindow().id) {
    ClipboardConvertSelection(client, *request);
  } else if (owner == None || !AskOwner(*record, *request)) {
    RefuseConversion(client, *request);
  }
  return client.noClientException;
}

}  // namespace quorix
