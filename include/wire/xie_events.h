// The image extension's errors and events. Their codes are counted from the bases that the core gave the extension.

#ifndef QUORIX_INCLUDE_WIRE_XIE_EVENTS_H
#define QUORIX_INCLUDE_WIRE_XIE_EVENTS_H

#include "include/wire/xie_elements.h"

namespace quorix::xie {

enum class ErrorCode : uint8_t { ColorList, LUT, Photoflo, Photomap, Photospace, ROI, Flo };
constexpr int kErrorCount = 7;

enum class FloErrorCode : uint8_t {
  Access = 1,
  Alloc,
  Colormap,
  ColorList,
  Domain,
  Drawable,
  Element,
  GC,
  ID,
  Length,
  LUT,
  Match,
  Operator,
  Photomap,
  ROI,
  Source,
  Technique,
  Value,
  Implementation,
};

enum class EventCode : uint8_t { ColorAlloc, DecodeNotify, ExportAvailable, ImportObscured, PhotofloDone };
constexpr int kEventCount = 5;

enum class Outcome : uint8_t { Success = 1, Aborted, Error };

namespace wire {

// What all errors start with. The fields from floCode on are zero in a resource error; a flo error goes on with
// the id, value, operator, phototag or technique that its code calls for.
struct ErrorHeader {
  uint8_t type, code;
  uint16_t sequence;
  uint32_t id;
  uint16_t minorOpcode;
  uint8_t majorOpcode;
  FloErrorCode floCode;
  uint32_t photospace;
  Phototag phototag;
  ElementType elementType;
};

// What all events start with; one of the four records below follows, or zeros for PhotofloDone.
struct EventHeader {
  uint8_t code;
  uint8_t detail;  // A band number, or PhotofloDone's outcome.
  uint16_t sequence;
  uint32_t time, photospace, flo;
  Phototag phototag;
  ElementType elementType;
};

struct ColorAlloc {
  static constexpr EventCode kCode = EventCode::ColorAlloc;
  uint32_t colorList;
  uint16_t technique;
  Pad<2> pad;
  uint32_t data;
};

struct DecodeNotify {
  static constexpr EventCode kCode = EventCode::DecodeNotify;
  uint16_t technique;
  uint8_t aborted;
  Pad<1> pad;
  uint32_t width, height;
};

struct ExportAvailable {
  static constexpr EventCode kCode = EventCode::ExportAvailable;
  std::array<uint32_t, 3> data;
};

struct ImportObscured {
  static constexpr EventCode kCode = EventCode::ImportObscured;
  uint32_t window;
  int16_t x, y;
  uint16_t width, height;
};

static_assert(sizeof(ErrorHeader) == 20 && sizeof(EventHeader) == 20 && sizeof(ColorAlloc) == 12);
static_assert(sizeof(DecodeNotify) == 12 && sizeof(ExportAvailable) == 12 && sizeof(ImportObscured) == 12);

}  // namespace wire
}  // namespace quorix::xie

#endif  // QUORIX_INCLUDE_WIRE_XIE_EVENTS_H
