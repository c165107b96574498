// The protocol's scalar types, and the small tools that the server shares with the platform.

#ifndef QUORIX_INCLUDE_BASICS_H
#define QUORIX_INCLUDE_BASICS_H

#include <cstdint>

#include "platform/byte_reader.h"
#include "platform/rounding.h"
#include "platform/saturate.h"
#include "platform/scoped_value.h"

namespace quorix {

using XID = uint32_t;
using Atom = uint32_t;
using KeySym = uint32_t;
using KeyCode = uint8_t;
using Mask = uint32_t;
using Pixel = uint32_t;
using VisualID = uint32_t;

using win16::AsBytes;
using win16::AsText;
using win16::BitReverseTable;
using win16::ByteReader;
using win16::Bytes;
using win16::BytesOf;
using win16::ByteWriter;
using win16::CeilDiv;
using win16::PadBytes;
using win16::Padded;
using win16::RoundUp;
using win16::Saturate;
using win16::ScopedValue;
using win16::SwapBytes;
using win16::SwapWithinUnits;

}  // namespace quorix

#endif  // QUORIX_INCLUDE_BASICS_H
