/*
 * Parses JPEG headers from input that may break off at any byte. HeaderReader::read() has the
 * scanner find a marker, gathers that marker's segment by its length and hands the body to the
 * parser for its kind, which checks it and fills the frame. The scanner keeps its marker and the
 * reader its partial segment between calls, so a starved call is simply repeated with the next
 * piece. Both must be cleared before the next marker is sought. Within the scan, find() and
 * readData() share the scanner's state, and no data comes out after a marker until drop().
 */
#include "server/xie/codecs/jpeg/marker_reader.h"

#include <algorithm>

namespace quorix::xie::jpeg {
namespace {

constexpr std::array<uint8_t, 2> kStartOfImage{kMarkerPrefix, static_cast<uint8_t>(Marker::SOI)};
constexpr size_t kLengthSize = sizeof(uint16_t);

// The routines below read on after the end of a segment, which gives zeros and leaves the reader failed().
uint8_t Byte(ByteReader& body) { return body.read<uint8_t>().value_or(0); }
uint16_t Word(ByteReader& body) { return body.read<uint16_t>().value_or(0); }

bool ReadHuffmanTables(ByteReader& body, Frame& frame) {
  while (body.remaining()) {
    const uint8_t name = Byte(body), slot = name & ~kACTableClass;
    auto table = ReadHuffmanTable(body);
    if (!table || slot >= kTableSlots) return false;
    (name & kACTableClass ? frame.acTables : frame.dcTables)[slot] = std::move(table);
  }
  return true;
}

bool ReadQuantTables(ByteReader& body, Frame& frame) {
  // A segment may hold several tables, and a later one replaces an earlier one in the same slot. A
  // table cut short ends the loop with zeros in it; readSegment() then refuses the segment because
  // the reader has failed.
  while (body.remaining() && !body.failed()) {
    const uint8_t name = Byte(body), slot = name & 15;
    if (slot >= kTableSlots) return false;
    QuantTable& table = frame.quantTables[slot].emplace();
    // Steps come in zigzag order and are stored by natural place: the third one read goes to place
    // 8, the start of the second row. A high nibble other than 0 means two bytes for each step.
    for (const uint8_t place : kNaturalOrder) table[place] = name >> 4 ? Word(body) : Byte(body);
  }
  return true;
}

// The values serve arithmetic coding alone, so they are only checked.
bool CheckConditioning(ByteReader& body) {
  while (body.remaining()) {
    const uint8_t index = Byte(body), value = Byte(body);
    // Below 16 the low nibble is a lower bound and the high one an upper bound: 0x10 passes, 0x01
    // is refused. Indices 16 to 31 take any value.
    if (index >= 32 || (index < 16 && value >> 4 < (value & 15))) return false;
  }
  return true;
}

bool CheckJFIFVersion(Bytes body) {
  constexpr size_t kHeaderSize = 14;
  // An APP0 segment that is too short or bears another name is no JFIF header and passes
  // unchecked.
  const bool isJFIF = body.size() >= kHeaderSize && std::ranges::equal(body.first(kJFIFName.size()), kJFIFName);
  return !isJFIF || body[kJFIFName.size()] == 1;
}

bool ReadFrameHeader(ByteReader& body, Frame& frame) {
  // Components already present mean a second frame header, which is refused.
  if (!frame.components.empty() || Byte(body) != kSamplePrecision) return false;
  frame.height = Word(body);
  frame.width = Word(body);
  frame.components.resize(Byte(body));
  for (JPEGComponent& component : frame.components) {
    component.identifier = Byte(body);
    const uint8_t factors = Byte(body);
    component.horizontalFactor = factors >> 4;
    component.verticalFactor = factors & 15;
    component.quantTableSlot = Byte(body);
  }
  return frame.width > 0 && frame.height > 0 && !frame.components.empty() && body.remaining() == 0;
}

bool HasTables(const Frame& frame, const JPEGComponent& component) {
  // The slot numbers are raw nibbles or bytes from the stream, so the range test must come before
  // the lookup.
  const auto has = [](const auto& tables, uint8_t slot) { return slot < kTableSlots && tables[slot]; };
  return has(frame.quantTables, component.quantTableSlot) && has(frame.dcTables, component.dcTableSlot) &&
         has(frame.acTables, component.acTableSlot);
}

bool ReadScanHeader(ByteReader& body, Frame& frame) {
  constexpr size_t kMaxScanComponents = 4;
  constexpr size_t kProgressionSize = 3;  // Means nothing in a sequential frame.
  const size_t count = Byte(body);
  if (count == 0 || count > kMaxScanComponents || count != frame.components.size()) return false;
  while (frame.scanOrder.size() < count) {
    const auto component = std::ranges::find(frame.components, Byte(body), &JPEGComponent::identifier);
    const uint8_t index = component - frame.components.begin(), slots = Byte(body);
    // An unknown identifier makes find() give the end, whose index equals count because the scan
    // must hold as many components as the frame. This test must precede any use of `component`. A
    // component named twice is refused too.
    if (index == count || std::ranges::count(frame.scanOrder, index) != 0) return false;
    component->dcTableSlot = slots >> 4;
    component->acTableSlot = slots & 15;
    if (!HasTables(frame, *component)) return false;
    frame.scanOrder.push_back(index);
  }
  return body.remaining() == kProgressionSize;
}

bool ParseSegment(Marker marker, ByteReader& body, Frame& frame) {
  switch (marker) {
    case Marker::SOF0:
    case Marker::SOF1:
      return ReadFrameHeader(body, frame);
    case Marker::SOS:
      return ReadScanHeader(body, frame);
    case Marker::DHT:
      return ReadHuffmanTables(body, frame);
    case Marker::DQT:
      return ReadQuantTables(body, frame);
    case Marker::DAC:
      return CheckConditioning(body);
    case Marker::APP0:
      return CheckJFIFVersion(body.rest());
    case Marker::DRI:
      frame.restartInterval = Word(body);
      return body.remaining() == 0;
    default:
      // DHT and DAC also lie between SOF0 and SOF15, but their own cases have taken them. Segments
      // outside that range are skipped unread.
      return marker < Marker::SOF0 || marker > Marker::SOF15;  // Any other kind of frame is refused.
  }
}

}  // namespace

std::optional<Marker> MarkerScanner::find(CodedInput& input) {
  while (!found_ && !input.bytes.empty()) {
    const uint8_t byte = input.takeByte();
    // In FF FF C4 the second FF is mere fill and C4 is the marker; in FF 00 the zero marks the FF
    // as data, so the search goes on.
    if (afterPrefix_ && byte != 0 && byte != kMarkerPrefix) found_ = Marker{byte};
    afterPrefix_ = byte == kMarkerPrefix;
  }
  if (found_) isAtMarker_ = true;
  return found_;
}

size_t MarkerScanner::readData(CodedInput& input, std::span<uint8_t> out) {
  size_t size = 0;
  while (!isAtMarker_ && !input.bytes.empty() && size < out.size()) {
    if (!afterPrefix_) {
      const Bytes window = input.bytes.first(std::min(input.bytes.size(), out.size() - size));
      // Bytes up to the next prefix are copied in one run. Without a prefix find() gives npos,
      // which the minimum turns into the whole window.
      const size_t plain = std::min(AsText(window).find(static_cast<char>(kMarkerPrefix)), window.size());
      std::ranges::copy(input.take(plain), &out[size]);
      size += plain;
      afterPrefix_ = plain < window.size();
      input.take(afterPrefix_);
    } else if (input.bytes[0] == 0) {
      input.takeByte();
      out[size++] = kMarkerPrefix;
      afterPrefix_ = false;
    } else {
      // The byte after the prefix stays in the input and afterPrefix_ stays set, so a following
      // find() can complete the marker.
      isAtMarker_ = true;
    }
  }
  return size;
}

bool HeaderReader::gather(CodedInput& input, size_t size) {
  // Only the missing bytes are taken, so repeated calls for the same segment neither lose nor
  // repeat any.
  const Bytes more = input.take(size - std::min(size, segment_.size()));
  segment_.insert(segment_.end(), more.begin(), more.end());
  return segment_.size() >= size;
}

DecodeStatus HeaderReader::readSegment(Marker marker, CodedInput& input) {
  if (marker == Marker::TEM || IsRestart(marker)) return DecodeStatus::Ready;
  if (marker == Marker::SOI || marker == Marker::EOI) return DecodeStatus::Failed;
  if (!gather(input, kLengthSize)) return Starved(input);
  // The length counts its own two bytes, so 00 43 means 67 in all, of which 65 are the body; less
  // than 2 is impossible.
  const size_t length = segment_[0] << 8 | segment_[1];
  if (length < kLengthSize) return DecodeStatus::Failed;
  if (!gather(input, length)) return Starved(input);
  ByteReader body(Bytes(segment_).subspan(kLengthSize), std::endian::big);
  return ParseSegment(marker, body, frame_) && !body.failed() ? DecodeStatus::Ready : DecodeStatus::Failed;
}

DecodeStatus HeaderReader::read(CodedInput& input) {
  if (!hasStarted_) {
    if (!gather(input, kStartOfImage.size())) return Starved(input);
    if (!std::ranges::equal(segment_, kStartOfImage)) return DecodeStatus::Failed;
    segment_.clear();
    hasStarted_ = true;
  }
  while (const auto marker = scanner_.find(input)) {
    const DecodeStatus status = readSegment(*marker, input);
    // After SOS the input stands at the first coded byte. The marker and segment are not dropped,
    // so read() must not be called again once it has given Ready.
    if (status != DecodeStatus::Ready || marker == Marker::SOS) return status;
    segment_.clear();
    scanner_.drop();
  }
  return Starved(input);
}

}  // namespace quorix::xie::jpeg
