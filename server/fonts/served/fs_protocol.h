// The X Font Service protocol, versions 1 and 2, as far as a client that fetches whole fonts needs it.
// We always ask for the least significant byte first.

#ifndef QUORIX_SERVER_FONTS_SERVED_FS_PROTOCOL_H
#define QUORIX_SERVER_FONTS_SERVED_FS_PROTOCOL_H

#include <array>
#include <cstdint>

#include "include/basics.h"
#include "include/font.h"

namespace quorix::xfs {

constexpr uint16_t kMajorVersion = 2;

enum class Opcode : uint8_t {
  Noop = 0,
  ListCatalogues = 3,
  SetCatalogues = 4,
  CreateAC = 8,
  FreeAC = 9,
  SetAuthorization = 10,
  SetResolution = 11,
  ListFonts = 13,
  ListFontsWithXInfo = 14,
  OpenBitmapFont = 15,
  QueryXInfo = 16,
  QueryXExtents8 = 17,
  QueryXBitmaps8 = 19,
  CloseFont = 21,
};

// Most significant byte and bit first, rows padded to a byte, and each glyph's own rectangle.
constexpr uint32_t kBitmapFormat = 3, kBitmapFormatMask = 31;

struct ClientPrefix {
  char byteOrder = 'l';
  uint8_t authorizations = 0;
  uint16_t major = kMajorVersion, minor = 0, authorizationLength = 0;
};
static_assert(sizeof(ClientPrefix) == 8);

// Followed by the alternates and the authorization data, whose lengths are in units of four bytes.
struct SetupHeader {
  uint16_t status, major, minor;
  uint8_t alternateCount, authorizationIndex;
  uint16_t alternatesLength, authorizationLength;
};
static_assert(sizeof(SetupHeader) == 12);

// Followed by the vendor's name.
struct SetupAccept {
  uint32_t length;
  uint16_t maxRequestLength, vendorLength;
  uint32_t release;
};
static_assert(sizeof(SetupAccept) == 12);

struct RequestHeader {
  Opcode opcode;
  uint8_t data;
  uint16_t length;
};
static_assert(sizeof(RequestHeader) == 4);

// Followed by the pattern.
struct ListRequest {
  uint32_t maxNames;
  uint16_t patternLength, pad;
};
static_assert(sizeof(ListRequest) == 8);

struct Resolution {
  uint16_t x, y, pointSize;
};
static_assert(sizeof(Resolution) == 6);

enum class PacketType : uint8_t { Reply, Error, Event };
constexpr uint8_t kKeepAliveEvent = 0;

struct PacketHeader {
  PacketType type;
  uint8_t data;
  uint16_t sequence;
  uint32_t length;  // In units of four bytes, the header included.
};
static_assert(sizeof(PacketHeader) == 8);

struct Packet {
  PacketHeader header;
  Bytes body;

  bool isReply() const { return header.type == PacketType::Reply; }
};

struct ErrorBody {
  uint32_t timestamp;
  Opcode majorOpcode;
  uint8_t minorOpcode;
  uint16_t pad;
};
static_assert(sizeof(ErrorBody) == 8);

// Version 2 puts the row first, and version 1 the column.
using Character = std::array<uint8_t, 2>;

struct FontHeader {
  uint32_t flags;
  Character firstChar, lastChar;
  uint8_t drawDirection, pad;
  Character defaultChar;
  CharInfoRec minbounds, maxbounds;
  int16_t fontAscent, fontDescent;
};
static_assert(sizeof(FontHeader) == 40);

// In the header's flags.
constexpr uint32_t kAllCharsExist = 1;

// A run of bytes in the data that follows a list of these.
struct Offset {
  uint32_t position, length;
};

constexpr uint8_t kStringProperty = 0;

struct PropertyOffset {
  Offset name, value;  // An integer lies in the value's position.
  uint8_t type;
  std::array<uint8_t, 3> pad;
};
static_assert(sizeof(PropertyOffset) == 20);

struct BitmapsHeader {
  uint32_t repliesHint, glyphCount, byteCount;
};
static_assert(sizeof(BitmapsHeader) == 12);

}  // namespace quorix::xfs

#endif  // QUORIX_SERVER_FONTS_SERVED_FS_PROTOCOL_H
