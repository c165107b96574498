/*
 * Builds the marker segments around the coded data from a finished Frame. The helpers put each
 * body together in big-endian order, and WriteSegment() adds the marker and the length. The
 * headers end with the scan header, so the coded data must be appended directly after
 * WriteHeaders(), and WriteTrailer() called last. Every table that a component names must be
 * present, as the slots are dereferenced without a test.
 */
#include "server/xie/codecs/jpeg/marker_writer.h"

#include <algorithm>
#include <set>

namespace quorix::xie::jpeg {
namespace {

ByteWriter Body() { return ByteWriter(std::endian::big); }

uint8_t Nibbles(uint8_t high, uint8_t low) { return high << 4 | low; }

void WriteMarker(Marker marker, std::vector<uint8_t>& out) {
  out.insert(out.end(), {kMarkerPrefix, static_cast<uint8_t>(marker)});
}

void WriteSegment(Marker marker, const ByteWriter& body, std::vector<uint8_t>& out) {
  WriteMarker(marker, out);
  // The length includes its own two bytes but not the marker: a quantisation table of 1 + 64 bytes
  // gives 67.
  const auto segment = Body().write<uint16_t>(body.size() + sizeof(uint16_t)).list(body.bytes()).take();
  out.insert(out.end(), segment.begin(), segment.end());
}

// Version 1.01, square pixels of no stated size, no thumbnail.
ByteWriter JFIFHeader() {
  return Body().list(kJFIFName).write<uint16_t>(0x0101).zeros(1).write<uint16_t>(1).write<uint16_t>(1).zeros(2);
}

void WriteQuantTables(const Frame& frame, std::vector<uint8_t>& out) {
  for (uint8_t slot = 0; slot < kTableSlots; ++slot) {
    if (std::ranges::count(frame.components, slot, &JPEGComponent::quantTableSlot) == 0) continue;
    // The slot alone forms the name byte. Its high nibble stays 0, which announces steps of one
    // byte each, so a step above 255 would be cut.
    ByteWriter body = Body().write(slot);
    for (const uint8_t place : kNaturalOrder) body.write<uint8_t>((*frame.quantTables[slot])[place]);
    WriteSegment(Marker::DQT, body, out);
  }
}

ByteWriter FrameHeader(const Frame& frame) {
  ByteWriter body = Body().write(kSamplePrecision).write<uint16_t>(frame.height).write<uint16_t>(frame.width);
  body.write<uint8_t>(frame.components.size());
  for (const JPEGComponent& component : frame.components) {
    body.write(component.identifier).write(Nibbles(component.horizontalFactor, component.verticalFactor));
    body.write(component.quantTableSlot);
  }
  return body;
}

void WriteHuffmanTables(const Frame& frame, std::vector<uint8_t>& out) {
  std::set<uint8_t> written;
  const auto writeOnce = [&](uint8_t name, const HuffmanTable& table) {
    // Components may share tables, and each is written once. The name holds the class as well as
    // the slot, so DC table 0 and AC table 0 do not count as the same.
    if (!written.insert(name).second) return;
    WriteSegment(Marker::DHT, Body().write(name).list(table.bits).list(table.huffval), out);
  };
  for (const JPEGComponent& component : frame.components) {
    writeOnce(component.dcTableSlot, *frame.dcTables[component.dcTableSlot]);
    writeOnce(kACTableClass | component.acTableSlot, *frame.acTables[component.acTableSlot]);
  }
}

ByteWriter ScanHeader(const Frame& frame) {
  ByteWriter body = Body().write<uint8_t>(frame.components.size());
  for (const JPEGComponent& component : frame.components) {
    body.write(component.identifier).write(Nibbles(component.dcTableSlot, component.acTableSlot));
  }
  // All the coefficients, at their full precision.
  return body.write<uint8_t>(0).write<uint8_t>(kBlockSize - 1).write<uint8_t>(0);
}

}  // namespace

void WriteHeaders(const Frame& frame, std::vector<uint8_t>& out) {
  // Decoders need the tables before the scan that uses them, and JFIF wants its APP0 segment right
  // after SOI.
  WriteMarker(Marker::SOI, out);
  WriteSegment(Marker::APP0, JFIFHeader(), out);
  WriteQuantTables(frame, out);
  WriteSegment(Marker::SOF0, FrameHeader(frame), out);
  WriteHuffmanTables(frame, out);
  WriteSegment(Marker::SOS, ScanHeader(frame), out);
}

void WriteTrailer(std::vector<uint8_t>& out) { WriteMarker(Marker::EOI, out); }

}  // namespace quorix::xie::jpeg
