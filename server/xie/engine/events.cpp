/*
 * Builds an event in the byte order of the client that runs the photoflo and writes it to that
 * client.
 */
#include "server/xie/engine/events.h"

#include "server/dix/server_time.h"
#include "server/os/client_output.h"
#include "server/xie/engine/extension_state.h"

namespace quorix::xie {
namespace {

// The header arrives with only the fields that differ between events. The rest is filled in here,
// including the client's sequence number at the time of sending.
template <class Body>
void Send(const PhotofloRec& flo, EventCode code, wire::EventHeader header, const Body& body) {
  ClientRec* client = flo.runClient.get();
  if (!client) return;
  header.code = extension.entry->eventBase + static_cast<uint8_t>(code);
  header.sequence = client->sequence;
  header.time = currentTime.milliseconds;
  header.photospace = flo.photospace;
  header.flo = flo.id;
  WriteToClient(*client, ByteWriter(client->byteOrder()).write(header).write(body).bytes());
}

}  // namespace

void SendFloEvent(const ElementDefRec& element, const ElementEvent& event, size_t band) {
  const wire::EventHeader header{
      .detail = static_cast<uint8_t>(band), .phototag = element.phototag, .elementType = element.type};
  // The alternative held by the variant supplies both the event code and the body.
  std::visit([&]<class Body>(const Body& body) { Send(element.flo, Body::kCode, header, body); }, event);
}

void SendPhotofloDone(const PhotofloRec& flo) {
  Outcome outcome = flo.aborted ? Outcome::Aborted : Outcome::Success;
  // An error outranks an abort, so a run that has both reports Error.
  if (flo.error) outcome = Outcome::Error;
  Send(flo, EventCode::PhotofloDone, {.detail = static_cast<uint8_t>(outcome)}, wire::Pad<12>{});
}

}  // namespace quorix::xie
