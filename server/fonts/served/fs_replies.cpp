/*
 * Turns the bytes of font server replies into a setup result, font information and, glyph by
 * glyph, a record ready for compiling. The free functions read setup and information replies. The
 * information then starts a ServedFontBuilder, which needs the extents before the bitmaps, because
 * each bitmap is paired with the next extent not yet used. Several reads are often made in a row
 * and checked once through the reader's failed(), before their results are dereferenced.
 */
#include "server/fonts/served/fs_replies.h"

#include <algorithm>
#include <utility>

namespace quorix {
namespace {

std::optional<Bytes> Slice(Bytes data, xfs::Offset offset) {
  ByteReader in(data);
  return in.seek(offset.position) ? in.bytes(offset.length) : std::nullopt;
}

std::optional<std::string> ReadCountedText(ByteReader& in) {
  const auto text = in.countedText<uint8_t>();
  return in.failed() ? std::nullopt : std::optional<std::string>(*text);
}

// The two bytes of a character change places between versions: 0x30 0x21 is row 0x30, column 0x21
// in version 2, but column 0x30, row 0x21 in version 1.
bool ReadFontHeader(ByteReader& in, int major, ServedFontInfo& font) {
  const auto header = in.read<xfs::FontHeader>();
  if (!header) return false;
  const size_t row = major > 1 ? 0 : 1;
  const size_t column = 1 - row;
  font.allCharsExist = header->flags & xfs::kAllCharsExist;
  FontInfoRec& info = font.info;
  info = {.firstCol = header->firstChar[column],
          .lastCol = header->lastChar[column],
          .firstRow = header->firstChar[row],
          .lastRow = header->lastChar[row],
          .defaultCh = {header->defaultChar[row], header->defaultChar[column]},
          .drawDirection = header->drawDirection != 0,
          .maxbounds = header->maxbounds,
          .minbounds = header->minbounds,
          .fontAscent = header->fontAscent,
          .fontDescent = header->fontDescent};
  // Refusing an inverted range gives the builder at least one row and one column, so that
  // addGlyph() can divide by columns_.
  return info.firstCol <= info.lastCol && info.firstRow <= info.lastRow;
}

bool ReadProperties(ByteReader& in, std::vector<SourceProperty>& props) {
  const size_t count = in.read<uint32_t>().value_or(0);
  const size_t dataSize = in.read<uint32_t>().value_or(0);
  const auto offsets = in.list<xfs::PropertyOffset>(count);
  const auto data = in.bytes(dataSize);
  // A count that could not be read became 0 above, but the failure still shows here, before either
  // optional is dereferenced.
  if (in.failed() || !FitsInBlock(*offsets) || !FitsInBlock(*data)) return false;

  const auto textOf = [](Bytes bytes) { return std::string(AsText(bytes).substr(0, kMaxCountedText)); };
  for (const xfs::PropertyOffset& offset : *offsets) {
    const bool isString = offset.type == xfs::kStringProperty;
    const auto name = Slice(*data, offset.name);
    // An integer's position is the number itself and not a place in the data, so it must not be
    // sliced or held to the data's bounds.
    const auto text = isString ? Slice(*data, offset.value) : Bytes();
    if (!name || !text) return false;
    props.push_back(isString ? SourceProperty{textOf(*name), textOf(*text)}
                             : SourceProperty{textOf(*name), static_cast<int32_t>(offset.value.position)});
  }
  return true;
}

// A font whose glyphs all lie within one character cell gets that cell.
GlyphBox StartingBox(const FontInfoRec& info) {
  const CharInfoRec& least = info.minbounds;
  const CharInfoRec& most = info.maxbounds;
  const bool fitsCell = least.leftSideBearing >= 0 && most.rightSideBearing <= most.characterWidth &&
                        least.characterWidth == most.characterWidth && most.ascent <= info.fontAscent &&
                        most.descent <= info.fontDescent;
  if (!fitsCell) return BoxOfBounds(least, most);
  // With width 8, ascent 11 and descent 3, the cell is 8 wide and 14 high, and its bottom lies at
  // -3.
  return {least.characterWidth, info.fontAscent + info.fontDescent, 0, -info.fontDescent};
}

}  // namespace

// Nothing means that more bytes are needed. A setup with accepted left false means that the server
// refused, speaks a newer major version or sent a bad list of alternates.
std::optional<FsSetup> FsReadSetupReply(Bytes received) {
  ByteReader in(received);
  const auto header = in.read<xfs::SetupHeader>();
  if (!header) return std::nullopt;
  if (header->status != 0 || header->major > xfs::kMajorVersion) return FsSetup{};

  // The alternates get a reader of their own, so a wrong count or name length cannot run on into
  // the authorization data.
  auto alternates = in.section(header->alternatesLength * size_t{4});
  in.skip(header->authorizationLength * size_t{4});
  const auto accept = in.read<xfs::SetupAccept>();
  if (in.failed() || !in.skip(Padded(accept->vendorLength))) return std::nullopt;

  FsSetup setup{.accepted = true, .major = header->major, .size = in.position()};
  for (int i = 0; i < header->alternateCount; ++i) {
    alternates->skip(1);  // Whether it has only some of the fonts.
    const auto name = ReadCountedText(*alternates);
    // The whole reply has arrived by now, so waiting for more bytes could not mend a name that
    // does not fit.
    if (!name || !alternates->skipPadding()) return FsSetup{};
    setup.alternates.push_back(*name);
  }
  return setup;
}

std::optional<ServedFontInfo> FsReadInfoReply(Bytes body, int major) {
  ByteReader in(body);
  ServedFontInfo font;
  if (!ReadFontHeader(in, major, font) || !ReadProperties(in, font.props)) return std::nullopt;
  return font;
}

// Version 1 has the name before the properties, and version 2 after them.
std::optional<ServedFontInfo> FsReadListInfoReply(Bytes body, size_t nameLength, int major) {
  ByteReader in(body);
  ServedFontInfo font{.repliesHint = in.read<uint32_t>().value_or(0)};
  if (!ReadFontHeader(in, major, font)) return std::nullopt;
  // The padding is read with the name and then cut off, so that the properties start at the right
  // place: a name of 5 bytes takes up 8.
  if (major <= 1) font.name = in.text(Padded(nameLength)).value_or("").substr(0, nameLength);
  if (!ReadProperties(in, font.props)) return std::nullopt;
  if (major > 1) font.name = in.text(nameLength).value_or("");
  return in.failed() ? std::nullopt : std::optional(std::move(font));
}

// rows_ and columns_ are computed from firstRow_ and firstCol_, which must therefore stay declared
// before them.
ServedFontBuilder::ServedFontBuilder(ServedFontInfo font)
    : firstRow_(font.info.firstRow),
      firstCol_(font.info.firstCol),
      rows_(font.info.lastRow - firstRow_ + 1),
      columns_(font.info.lastCol - firstCol_ + 1),
      rec_{.bbox = StartingBox(font.info),
           .fontAscent = font.info.fontAscent,
           .fontDescent = font.info.fontDescent,
           .defaultChar = static_cast<uint16_t>(font.info.defaultCh.row << 8 | font.info.defaultCh.column),
           .props = std::move(font.props)} {
  DecodeStandardProperties(rec_);
}

bool ServedFontBuilder::readExtentsReply(Bytes body) {
  ByteReader in(body);
  auto extents = in.list<CharInfoRec>(in.read<uint32_t>().value_or(0));
  // Fewer extents than codes are accepted, but more would give addGlyph() codes past the last row.
  if (in.failed() || std::ssize(*extents) > rows_ * columns_) return false;
  extents_ = std::move(*extents);
  return true;
}

bool ServedFontBuilder::readBitmapsReply(Bytes body) {
  ByteReader in(body);
  const auto header = in.read<xfs::BitmapsHeader>();
  // nextGlyph_ never passes the number of extents, so the subtraction cannot wrap. Bitmaps that
  // come before the extents are refused here unless they hold no glyphs.
  if (!header || header->glyphCount > extents_.size() - nextGlyph_) return false;
  const auto offsets = in.list<xfs::Offset>(header->glyphCount);
  if (!offsets) return false;
  for (const xfs::Offset offset : *offsets) {
    // An empty bitmap may carry any position, so only the others are looked up in the data after
    // the offsets.
    const auto bitmap = offset.length == 0 ? Bytes() : Slice(in.rest(), offset);
    if (!bitmap || !addGlyph(*bitmap)) return false;
  }
  // An unfinished font is fine only if the server announces more replies and this one brought at
  // least one glyph. Otherwise the request could wait without getting any further.
  return complete() || (header->repliesHint != 0 && header->glyphCount != 0);
}

bool ServedFontBuilder::addGlyph(Bytes bitmap) {
  const size_t index = nextGlyph_++;
  const CharInfoRec& metrics = extents_[index];
  // Extents run along each row in turn. With first row 0x30, first column 0x21 and 94 columns,
  // index 95 is row 0x31, column 0x22.
  const size_t code = (firstRow_ + index / columns_) * kCodesPerRow + firstCol_ + index % columns_;
  // At least 1, since a glyph without height would otherwise divide by zero below. A bitmap of 26
  // bytes and 13 rows has 2 bytes to a row.
  const size_t height = std::max(metrics.ascent + metrics.descent, 1);
  return AddGlyphFromRows(rec_, static_cast<uint16_t>(code), metrics, bitmap, bitmap.size() / height);
}

}  // namespace quorix
