// The image extension's requests and replies. Those that only name a resource use the core's ResourceRequest.

#ifndef QUORIX_INCLUDE_WIRE_XIE_REQUESTS_H
#define QUORIX_INCLUDE_WIRE_XIE_REQUESTS_H

#include "include/wire/requests.h"
#include "include/wire/xie_techniques.h"

namespace quorix::xie::wire {

using quorix::wire::RequestHeader;
using quorix::wire::ResourceRequest;

// The two version numbers directly follow the four-byte header, so the record needs no Pad to
// reach 8 bytes.
struct QueryImageExtension {
  RequestHeader header;
  uint16_t majorVersion, minorVersion;
};

// An X reply takes at least 32 bytes, and `length` counts the four-byte units beyond those. This
// record ends at byte 24, so a reply with `length` 0 still has 8 bytes after it.
struct QueryImageExtensionReply {
  uint8_t type, pad;
  uint16_t sequence;
  uint32_t length;
  uint16_t majorVersion, minorVersion;
  uint8_t serviceClass, alignment;
  uint16_t unconstrainedMantissa;
  int32_t unconstrainedMaxExponent, unconstrainedMinExponent;
};

struct QueryTechniques {
  RequestHeader header;
  TechniqueGroup group;
  Pad<3> pad;
};

// The name follows, padded.
struct TechniqueInfo {
  uint8_t needsParam;
  TechniqueGroup group;
  uint16_t number;
  // One byte holds the name's length without its padding, so a name has at most 255 bytes. A name
  // of 10 bytes is padded to 12, which makes the whole entry 20 bytes.
  uint8_t speed, nameLength;
  Pad<2> pad;
};

struct QueryColorListReply {
  uint8_t type, pad;
  uint16_t sequence;
  uint32_t length;
  XID colormap;
};

// Counting starts at 1, so a zeroed byte is neither type.
enum class DataType : uint8_t { Constrained = 1, Unconstrained };

struct QueryPhotomapReply {
  uint8_t type, populated;
  uint16_t sequence;
  uint32_t length;
  BandClass bandClass;
  DataType dataType;
  Coding technique;
  // Grouped by quantity and not by band: three widths, three heights, then three levels from byte
  // 36 on. The record has 48 bytes, so `length` is at least (48 - 32) / 4 = 4.
  PerBand<uint32_t> width, height, levels;
};

// Photospace 0 names the stored photoflos.
struct FloName {
  XID photospace, flo;
};

struct ExecuteImmediate {
  RequestHeader header;
  FloName name;
  uint16_t elementCount;
  uint8_t notify;
  Pad<1> pad;
};

// CreatePhotoflo and RedefinePhotoflo.
struct DefinePhotoflo {
  RequestHeader header;
  XID flo;
  uint16_t elementCount;
  Pad<2> pad;
};

struct ExecutePhotoflo {
  RequestHeader header;
  XID flo;
  uint8_t notify;
  Pad<3> pad;
};

struct ModifyPhotoflo {
  RequestHeader header;
  XID flo;
  Phototag first;
  // Together with `first` this fills four bytes, so no Pad follows as it does in DefinePhotoflo.
  uint16_t elementCount;
};

struct PutClientData {
  using Item = uint8_t;
  RequestHeader header;
  FloName name;
  Phototag element;
  uint8_t final, band;
  uint32_t byteCount;
};

struct GetClientData {
  RequestHeader header;
  FloName name;
  uint32_t maxBytes;
  Phototag element;
  uint8_t terminate, band;
};

struct GetClientDataReply {
  uint8_t type, newState;
  uint16_t sequence;
  uint32_t length;
  uint32_t byteCount;
};

// QueryPhotoflo, Await and Abort.
struct FloRequest {
  RequestHeader header;
  FloName name;
};

enum class FloState : uint8_t { Inactive = 1, Active, Nonexistent };

struct QueryPhotofloReply {
  uint8_t type;
  FloState state;
  uint16_t sequence;
  uint32_t length;
  uint16_t expectedCount, availableCount;
};

// ByteReader copies sizeof(T) bytes straight into a record, so a wrong size would shift all that
// is read after it. The checks cannot see two fields of equal size change places, such as
// `terminate` and `band`.
static_assert(sizeof(QueryImageExtension) == 8 && sizeof(QueryImageExtensionReply) == 24);
static_assert(sizeof(QueryTechniques) == 8 && sizeof(TechniqueInfo) == 8 && sizeof(QueryColorListReply) == 12);
static_assert(sizeof(QueryPhotomapReply) == 48 && sizeof(ExecuteImmediate) == 16 && sizeof(DefinePhotoflo) == 12);
static_assert(sizeof(ExecutePhotoflo) == 12 && sizeof(ModifyPhotoflo) == 12 && sizeof(PutClientData) == 20);
static_assert(sizeof(GetClientData) == 20 && sizeof(GetClientDataReply) == 12 && sizeof(FloRequest) == 12);
static_assert(sizeof(QueryPhotofloReply) == 12);

}  // namespace quorix::xie::wire

#endif  // QUORIX_INCLUDE_WIRE_XIE_REQUESTS_H
