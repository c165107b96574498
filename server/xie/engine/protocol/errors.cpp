/*
 * Builds and sends the extension's own errors, each a fixed 32-byte record. The exported routines
 * differ only in where the name and the details come from, and all of them end in Send. It takes
 * the opcodes from the request being served, but the sequence number and byte order from the
 * client that receives the error, since the two clients may differ. What comes back is the
 * requester's status, so the dispatcher adds no core error of its own.
 */
#include "server/xie/engine/protocol/errors.h"

#include "server/os/client_output.h"
#include "server/os/dispatch_state.h"
#include "server/xie/engine/extension_state.h"

namespace quorix::xie {
namespace {

// Header and details must fit in this: Send fills the rest with zeros and subtracts without a
// check.
constexpr size_t kErrorSize = 32;

// The width written depends on the code: a phototag, a single byte, a technique with its group, or
// the value as it stands. The zeros that Send adds even out the length.
void WriteDetails(ByteWriter& out, const FloError& error) {
  switch (error.code) {
    case FloErrorCode::Domain:
      out.write(static_cast<Phototag>(error.value));
      break;
    case FloErrorCode::Operator:
      out.write(static_cast<uint8_t>(error.value));
      break;
    case FloErrorCode::Technique:
      out.write(error.technique).write(error.group);
      break;
    default:
      out.write(error.value);
  }
}

int Send(ClientRec& to, const ClientRec& requester, ErrorCode code, wire::FloName name, const FloError& error) {
  const auto request = requester.requestReader().read<wire::RequestHeader>().value();
  // An access error is about the flo as a whole, so its phototag goes out as 0 and its element
  // type as None.
  const bool namesElement = error.code != FloErrorCode::Access;
  ByteWriter out(to.byteOrder());
  // The wire code is relative to the base that the server gave the extension: with a base of 140,
  // a code of 1 goes out as 141.
  out.write(wire::ErrorHeader{.code = static_cast<uint8_t>(extension.entry->errorBase + static_cast<uint8_t>(code)),
                              .sequence = to.sequence,
                              .id = name.flo,
                              .minorOpcode = request.data,
                              .majorOpcode = request.opcode,
                              .floCode = error.code,
                              .photospace = name.photospace,
                              .phototag = namesElement ? error.phototag : Phototag{0},
                              .elementType = namesElement ? error.elementType : ElementType::None});
  WriteDetails(out, error);
  WriteToClient(to, out.zeros(kErrorSize - out.size()).bytes());
  // Ends the requester's turn in the dispatch loop.
  isItTimeToYield = true;
  return requester.noClientException;
}

}  // namespace

// The id travels in the flo field, with photospace 0.
int SendXieResourceError(ClientRec& client, ErrorCode code, XID id) { return Send(client, client, code, {0, id}, {}); }

int SendFloIDError(ClientRec& client, wire::FloName name) {
  return Send(client, client, ErrorCode::Flo, name, ElementError(FloErrorCode::ID));
}

// The flo must have an error recorded, since value() throws on an empty optional.
int SendFloError(ClientRec& client, const PhotofloRec& flo) {
  return Send(client, client, ErrorCode::Flo, {flo.photospace, flo.id}, flo.error.value());
}

int SendFloErrorToBoth(ClientRec& client, const PhotofloRec& flo) {
  // The run client may have gone, which gives null, or be the requester itself, which must not get
  // the error twice.
  if (ClientRec* runClient = flo.runClient.get(); runClient && runClient != &client) {
    Send(*runClient, client, ErrorCode::Flo, {flo.photospace, flo.id}, flo.error.value());
  }
  return SendFloError(client, flo);
}

}  // namespace quorix::xie
