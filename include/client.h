// One X connection as the server knows it, and the checked ways to read the request that it is running.

#ifndef QUORIX_INCLUDE_CLIENT_H
#define QUORIX_INCLUDE_CLIENT_H

#include <optional>
#include <span>
#include <vector>

#include "include/request.h"
#include "include/result.h"
#include "include/save_set.h"
#include "include/wire/constants.h"
#include "include/wire/requests.h"

namespace quorix {

struct ClientRec;
struct DrawableRec;
struct GCRec;
struct OsCommRec;
struct WindowRec;

using RequestProc = int (*)(ClientRec&);

inline constexpr int MAXCLIENTS = 128;

// A resource id holds its client's index above 22 bits of the client's own choosing.
inline constexpr int kClientIdShift = 22;
inline constexpr XID RESOURCE_ID_MASK = (1 << kClientIdShift) - 1;
constexpr int ClientIndexOf(XID id) { return static_cast<int>(id >> kClientIdShift) & (MAXCLIENTS - 1); }

struct ClientRec {
  int index = 0;
  XID clientAsMask = 0;            // The base of its resource ids.
  OsCommRec* osPrivate = nullptr;  // Null for the server's own client and for a retained one.
  bool swapped = false;
  bool setupDone = false;
  bool clientGone = false;
  uint8_t closeDownMode = DestroyAll;
  int noClientException = Success;  // -1 asks the dispatcher to close the client.

  std::span<uint8_t> requestBuffer;  // The running request, whole, in the client's byte order.
  uint16_t sequence = 0;
  uint32_t errorValue = 0;

  // The drawable and GC of the last drawing request. Both are dropped when either is freed.
  DrawableRec* lastDrawable = nullptr;
  XID lastDrawableID = None;
  GCRec* lastGC = nullptr;
  XID lastGCID = None;

  SaveSet saveSet;

  std::endian byteOrder() const { return swapped ? std::endian::big : std::endian::little; }

  // The running request, when it has exactly the record's length.
  template <class Record>
  std::optional<Record> request() const {
    if (requestBuffer.size() != sizeof(Record)) return std::nullopt;
    return requestReader().read<Record>();
  }

  // The running request with its list.
  template <class Record>
  ListRequest<Record> listRequest() {
    return {requestBuffer, byteOrder()};
  }

  // For a request whose tail is more than one list.
  ByteReader requestReader() const { return ByteReader(requestBuffer, byteOrder()); }

  // `return client.fail(BadValue, mode);`
  int fail(int error, uint32_t value) {
    errorValue = value;
    return error;
  }

  // What a handler returns after work that answered `error`.
  int finish(int error) const { return noClientException != Success ? noClientException : error; }
  int finish(Status status) { return finish(status.failed() ? fail(status.error, status.value) : Success); }
};

}  // namespace quorix

#endif  // QUORIX_INCLUDE_CLIENT_H
