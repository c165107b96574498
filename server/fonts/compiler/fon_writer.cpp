/*
 * Builds a 16-bit Windows module in memory and puts it on disk. BuildFonModule gathers strings,
 * metrics and fonts into resource groups, works out the header offsets from their sizes, and only
 * then writes the bytes in order. Offsets are computed in one place and the bytes appended in
 * another, so a change to a table's size or to the padding must be made in both. The order of the
 * groups and of their items sets where each resource is found and which id it gets.
 */
#include "server/fonts/compiler/fon_writer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/kernel/files.h"
#include "platform/kernel/modules.h"

namespace quorix {
namespace {

using Block = std::vector<uint8_t>;

// The old header's 64 bytes, 16 of stub code and 52 of message make 132, which rounds up to this
// multiple of 16. A longer message can move the new header, and this must follow.
constexpr size_t kNeHeaderOffset = 144;
constexpr size_t kParagraph = 16;
constexpr unsigned kParagraphShift = 4;
constexpr size_t kStringsPerBlock = 16;
// The part of a font's header up to and including dfBitsPointer, which the font directory repeats.
constexpr size_t kFontDirHeaderSize = 113;
// Set in a type or id that is a number; without it the value is the offset of a name.
constexpr uint16_t kIntegerId = 0x8000;
constexpr uint16_t kFontDirFlags = 0x0C50, kFontFlags = 0x1C30;
constexpr std::string_view kModuleName = "FONTRES";
constexpr std::string_view kFontDirName = "FONTDIR";

struct OldStyleHeader {
  std::array<char, 2> magic{'M', 'Z'};
  uint16_t lastPageBytes = 0x50, pages = 2, relocations = 0, headerParagraphs = 4;
  uint16_t minExtraParagraphs = 0x000F, maxExtraParagraphs = 0xFFFF;
  uint16_t ss = 0, sp = 0x00B8, checksum = 0, ip = 0, cs = 0, relocationTable = 0x40, overlay = 0;
  std::array<uint8_t, 32> reserved{};
  uint32_t neHeader = kNeHeaderOffset;
};
static_assert(sizeof(OldStyleHeader) == 64);

// Prints the message that follows it and exits with code 1.
constexpr std::array<uint8_t, 16> kStubCode{0xBA, 0x10, 0x00, 0x0E, 0x1F, 0xB4, 0x09, 0xCD,
                                            0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21, 0x90, 0x90};
constexpr std::string_view kStubMessage = "This program must be run under Microsoft Windows.\r\n$";

// Offsets count from the header, all but the one to the non-resident names.
struct NeHeader {
  std::array<char, 2> magic{'N', 'E'};
  uint8_t linkerVersion = 5, linkerRevision = 10;
  uint16_t entryTable = 0, entryTableSize = 2;
  uint32_t checksum = 0;
  uint16_t moduleFlags = 0x8300;
  std::array<uint16_t, 9> noCodeOrData{};
  uint16_t nonResidentNamesSize = 0;
  // There are no segments, so their empty table and the resource table both start right behind
  // this 64-byte header.
  uint16_t segmentTable = 64, resourceTable = 64, residentNames = 0, moduleReferences = 0, importedNames = 0;
  uint32_t nonResidentNames = 0;
  uint16_t movableEntries = 0, alignmentShift = 0, resourceSegments = 0;
  uint8_t targetSystem = 2;
  std::array<uint8_t, 7> reserved{};
  uint16_t windowsVersion = 0x030A;
};
static_assert(sizeof(NeHeader) == 64);

struct TypeEntry {
  uint16_t type, count;
  uint32_t reserved;
};

struct ResourceEntry {
  uint16_t offset, length, flags, id;
  uint32_t reserved;
};

// The resources of one type, with ids from 1.
struct ResourceGroup {
  int type;
  uint16_t flags;
  std::vector<Block> items;
};

void Align(ByteWriter& out, size_t unit) { out.zeros(RoundUp(out.size(), unit) - out.size()); }

// A property goes in whole or not at all, so that names and values never change places.
std::vector<std::string> CollectFonStrings(const CompiledFont& font, std::string_view marker) {
  // The two blanks hold the places of the count and the kinds, which are known only after the
  // loop.
  std::vector<std::string> strings{std::string(marker), font.fontName, std::string(fon::kPropertiesMarker), "", ""};
  std::string kinds;
  for (const SourceProperty& property : font.props) {
    const auto* text = std::get_if<std::string>(&property.value);
    const std::string value = text ? *text : std::to_string(std::get<int32_t>(property.value));
    if (std::max(property.name.size(), value.size()) > kMaxCountedText) continue;
    // The pair and the end marker must both fit: 5 fixed strings and 61 properties make 127, and
    // the marker is the 128th.
    if (strings.size() + 2 >= fon::kMaxStrings) break;
    strings.insert(strings.end(), {property.name, value});
    kinds += text ? '1' : '0';
  }
  strings[fon::kPropertyCountString] = std::to_string(kinds.size());
  strings[fon::kPropertyKindsString] = kinds;
  strings.emplace_back(kinds.size() == font.props.size() ? fon::kEndMarker : fon::kIncompleteEndMarker);
  return strings;
}

std::vector<Block> StringBlocks(std::vector<std::string> strings) {
  // Windows finds string n in block n / 16 + 1, and a block has 16 entries, so the last one is
  // filled up with empty strings.
  strings.resize(RoundUp(strings.size(), kStringsPerBlock));
  std::vector<Block> blocks;
  for (size_t first = 0; first < strings.size(); first += kStringsPerBlock) {
    ByteWriter out;
    for (const std::string& text : std::span(strings).subspan(first, kStringsPerBlock)) out.countedText<uint8_t>(text);
    blocks.push_back(out.take());
  }
  return blocks;
}

Block FontBlock(const CompiledFont& font) {
  ByteWriter out;
  out.list(Bytes(font.rows.front().font).subspan(fon::kFntInfoOffset, fon::kFntInfoSize));
  out.list(font.copyright).zeros(fon::kCopyrightSize - font.copyright.size());
  out.list(font.faceName).zeros(fon::kBlockFaceSize - font.faceName.size());
  return out.take();
}

Block RowMetrics(const CompiledFont& font, const CompiledRow& row) {
  const fon::RowMetricsHeader header{fon::RowFormat::Present, static_cast<uint16_t>(row.metrics.size()),
                                     font.fontAscent, font.fontDescent};
  return ByteWriter().write(header).list(row.metrics).take();
}

Block FontDirectory(const CompiledFont& font) {
  ByteWriter out;
  out.write(static_cast<uint16_t>(font.rows.size()));
  for (size_t row = 0; row < font.rows.size(); ++row) {
    // The number is the id of the row's RT_FONT resource, and the zero after the header is an
    // empty device name.
    out.write(static_cast<uint16_t>(row + 1)).list(Bytes(font.rows[row].font).first(kFontDirHeaderSize));
    out.zeros(1).list(fon::RowFaceName(font.faceName, static_cast<uint8_t>(row))).zeros(1);
  }
  return out.take();
}

std::vector<ResourceGroup> CollectResources(const CompiledFont& font, std::string_view marker) {
  std::vector<Block> metrics, fonts;
  for (const CompiledRow& row : font.rows) {
    metrics.push_back(RowMetrics(font, row));
    fonts.push_back(row.font);
  }
  return {{win16::RT_STRING, 0, StringBlocks(CollectFonStrings(font, marker))},
          {fon::kFontBlockType, 0, {FontBlock(font)}},
          {fon::kRowMetricsType, 0, metrics},
          {win16::RT_FONTDIR, kFontDirFlags, {FontDirectory(font)}},
          {win16::RT_FONT, kFontFlags, fonts}};
}

// Where the name FONTDIR lies in the resource table: after the shift, the entries and the closing zero.
size_t ResourceNameOffset(const std::vector<ResourceGroup>& groups) {
  // One row and a single string block give five types of one item each: 4 + 5 * 8 + 5 * 12 = 104.
  size_t size = 2 * sizeof(uint16_t);
  for (const ResourceGroup& group : groups) size += sizeof(TypeEntry) + group.items.size() * sizeof(ResourceEntry);
  return size;
}

// Offsets are 16-bit counts of units. Only a file of more than 1 MB needs a unit above the paragraph.
unsigned AlignmentShift(const std::vector<ResourceGroup>& groups, size_t headersEnd) {
  for (unsigned shift = kParagraphShift;; ++shift) {
    // A larger unit also pads more, so the whole size is added up again for each: 1.5 MB is too
    // much for units of 16 bytes, and fits with 32.
    size_t end = RoundUp(headersEnd, size_t{1} << shift);
    for (const ResourceGroup& group : groups) {
      for (const Block& item : group.items) end += RoundUp(item.size(), size_t{1} << shift);
    }
    if (end >> shift <= 0xFFFF) return shift;
  }
}

void WriteResourceTable(ByteWriter& out, const std::vector<ResourceGroup>& groups, size_t headersEnd, unsigned shift) {
  const auto units = [shift](size_t size) { return static_cast<uint16_t>(RoundUp(size, size_t{1} << shift) >> shift); };
  uint16_t offset = units(headersEnd);
  out.write(static_cast<uint16_t>(shift));
  for (const ResourceGroup& group : groups) {
    out.write(TypeEntry{static_cast<uint16_t>(kIntegerId | group.type), static_cast<uint16_t>(group.items.size())});
    for (size_t i = 0; i < group.items.size(); ++i) {
      // The font directory goes by name, so its id is an offset into this table, without the high
      // bit.
      const size_t id = group.type == win16::RT_FONTDIR ? ResourceNameOffset(groups) : kIntegerId + i + 1;
      const uint16_t length = units(group.items[i].size());
      out.write(ResourceEntry{offset, length, group.flags, static_cast<uint16_t>(id)});
      // Resources lie without gaps in the order of this loop, and BuildFonModule must append them
      // in the same one.
      offset += length;
    }
  }
  // A zero type ends the entries, and a zero length the names.
  out.write(uint16_t{0}).countedText<uint8_t>(kFontDirName).zeros(1);
}

std::string ModuleDescription(const CompiledFont& font) {
  const auto aspect = static_cast<int16_t>(font.resolutionY * 100) / font.resolutionX;
  const std::string resolution = std::to_string(font.resolutionY);
  return std::string(kModuleName) + " " + std::to_string(aspect) + ", " + resolution + ", " + resolution + ": " +
         font.faceName + " " + std::to_string(font.pointSize);
}

}  // namespace

std::vector<uint8_t> BuildFonModule(const CompiledFont& font, std::string_view marker) {
  const std::vector<ResourceGroup> groups = CollectResources(font, marker);
  const std::string description = ModuleDescription(font);

  NeHeader header;
  // The 2 are the name's length byte and the zero that closes the names.
  const size_t resourceTableSize = RoundUp(ResourceNameOffset(groups) + kFontDirName.size() + 2, kParagraph);
  header.residentNames = static_cast<uint16_t>(header.resourceTable + resourceTableSize);
  // The module name and its length byte take one paragraph. The entry table follows, and the two
  // empty tables share its offset.
  header.entryTable = header.moduleReferences = header.importedNames = header.residentNames + kParagraph;
  // This one counts from the start of the file; the last paragraph added is the empty entry table.
  header.nonResidentNames = kNeHeaderOffset + header.entryTable + kParagraph;
  header.nonResidentNamesSize = static_cast<uint16_t>(RoundUp(description.size() + 2, kParagraph));
  const size_t headersEnd = header.nonResidentNames + header.nonResidentNamesSize;
  const unsigned shift = AlignmentShift(groups, headersEnd);
  header.alignmentShift = static_cast<uint16_t>(shift);

  ByteWriter out;
  Align(out.write(OldStyleHeader{}).list(kStubCode).list(kStubMessage), kParagraph);
  WriteResourceTable(out.list(BytesOf(header)), groups, headersEnd, shift);
  Align(out, kParagraph);
  Align(out.countedText<uint8_t>(kModuleName), kParagraph);
  out.zeros(kParagraph);  // The empty entry table.
  // Padding to the full unit puts the first resource where WriteResourceTable's first offset
  // points.
  Align(out.countedText<uint8_t>(description).zeros(1), size_t{1} << shift);
  for (const ResourceGroup& group : groups) {
    for (const Block& item : group.items) Align(out.list(item), size_t{1} << shift);
  }
  return out.take();
}

bool ReplaceFontFolderFile(const std::filesystem::path& path, Bytes contents) {
  namespace fs = std::filesystem;
  if (!win16::ReplaceFile(path, contents)) return false;
  std::error_code ignored;
  const fs::perms readers = fs::status(path.parent_path(), ignored).permissions();
  // The file is already in place, so a folder that cannot be examined does not make this a
  // failure.
  if (readers == fs::perms::unknown) return true;
  // Read rights are added and none taken away: a folder of mode 0755 gives the file 0044 more.
  fs::permissions(path, readers & (fs::perms::group_read | fs::perms::others_read), fs::perm_options::add, ignored);
  return true;
}

bool WriteFonFile(const CompiledFont& font, const std::filesystem::path& path, const CompileLog& log,
                  std::string_view marker) {
  if (ReplaceFontFolderFile(path, BuildFonModule(font, marker))) return true;
  // Saved first, because building the message may change errno.
  const int error = errno;
  log("Error writing FON file " + path.string() + ":\n  " + std::strerror(error) + "\n");
  return false;
}

}  // namespace quorix
