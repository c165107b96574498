// The requests that open, describe and list fonts, and those for the font path.

#include <string>
#include <vector>

#include "server/dix/font_hooks.h"
#include "server/dix/lookups.h"
#include "server/dix/replies.h"
#include "server/dix/request_handlers.h"
#include "server/dix/resources.h"

namespace quorix {
namespace {

// A GC stands for its font.
const FontRec* LookupFontable(XID id) {
  // The id is tried as a font first, then as a GC. The pointer is borrowed, and it is null for an
  // unknown id and for a GC without a font, so callers report both as BadFont.
  if (const FontRec* font = LookupIDByType(id, RT_FONT)) return font;
  const GCRec* gc = LookupIDByType(id, RT_GC);
  return gc ? gc->font.get() : nullptr;
}

// If the minimum and maximum bounds agree in these five metrics, every character has the same
// ones.
bool SameShape(const CharInfoRec& a, const CharInfoRec& b) {
  return a.leftSideBearing == b.leftSideBearing && a.rightSideBearing == b.rightSideBearing &&
         a.characterWidth == b.characterWidth && a.ascent == b.ascent && a.descent == b.descent;
}

// Row by row; empty when the bounds say it all, which they do not while any code lacks a character.
std::vector<CharInfoRec> AllCharInfos(const FontInfoRec& info) {
  std::vector<CharInfoRec> all;
  if (SameShape(info.minbounds, info.maxbounds) && AllCharsExist(info)) return all;
  // Both ends are included, and int counters let a last row or column of 255 end the loop without
  // wrapping. Row 0 with columns 32 to 126 gives 95 entries.
  for (int row = info.firstRow; row <= info.lastRow; ++row) {
    for (int column = info.firstCol; column <= info.lastCol; ++column) {
      const CharInfoRec* metrics = LookupCharInfo(info, static_cast<uint8_t>(row), static_cast<uint8_t>(column));
      // A code without a character still gets an entry, because clients find metrics by position.
      // Leaving it out would shift all that follow.
      all.push_back(metrics ? *metrics : CharInfoRec{});
    }
  }
  return all;
}

// The listing function is a template argument, so the name and plain listings share the parsing
// and must have the same signature.
template <auto list>
int ListMatchingFonts(ClientRec& client) {
  const auto request = client.listRequest<wire::ListFonts>();
  const auto pattern = request ? request.text(request->patternLength) : std::nullopt;
  if (!pattern) return BadLength;
  return client.finish(list(client, *pattern, request->maxNames));
}

// None unless the bytes are that many strings, each led by its length, and their padding.
std::optional<std::vector<std::string>> ReadCountedStrings(Bytes bytes, size_t count) {
  ByteReader reader(bytes);
  std::vector<std::string> strings;
  // The count comes from the client, but reading stops at the first string that does not fit, so a
  // large count with few bytes fails early.
  while (strings.size() < count) {
    const auto text = reader.countedText<uint8_t>();
    if (!text) return std::nullopt;
    strings.emplace_back(*text);
  }
  // What is left must be exactly the padding. "ab" and "cde" with their length bytes take 3 + 4 =
  // 7 bytes, so one byte must remain.
  if (reader.remaining() != PadBytes(reader.position())) return std::nullopt;
  return strings;
}

}  // namespace

int ProcOpenFont(ClientRec& client) {
  const auto request = client.listRequest<wire::OpenFont>();
  const auto name = request ? request.text(request->nameLength) : std::nullopt;
  if (!name) return BadLength;
  if (!LegalNewID(request->font, client)) return client.fail(BadIDChoice, request->font);
  return client.finish(OpenFont(client, request->font, *name, false));
}

int ProcCloseFont(ClientRec& client) { return FreeRequestedResource(client, RT_FONT, BadFont); }

int ProcQueryFont(ClientRec& client) {
  const auto request = client.request<wire::ResourceRequest>();
  if (!request) return BadLength;
  const FontRec* font = LookupFontable(request->id);
  if (!font) return client.fail(BadFont, request->id);
  const std::vector<CharInfoRec> characters = AllCharInfos(font->info);
  // A count of 0 tells the client that the bounds hold for each character.
  wire::QueryFontReply reply{.info = DescribeFont(font->info),
                             .charInfoCount = static_cast<uint32_t>(characters.size())};
  // The properties come before the character metrics, as the protocol lays them out.
  return WriteReply(client, reply, font->info.props, characters);
}

int ProcQueryTextExtents(ClientRec& client) {
  const auto request = client.listRequest<wire::QueryTextExtents>();
  if (!request) return BadLength;
  const FontRec* font = LookupFontable(request->font);
  if (!font) return client.fail(BadFont, request->font);
  const std::span<const wire::Char2B> padded = request.items();
  // An odd length with no items is refused here, which also keeps the subtraction below from going
  // under zero.
  if (request->oddLength && padded.empty()) return BadLength;
  // Requests are padded to four bytes and a character takes two, so an odd string carries one
  // filler. Three characters arrive as four items, and the last is dropped.
  return WriteReply(client, QueryTextExtents(*font, padded.first(padded.size() - (request->oddLength ? 1 : 0))));
}

int ProcListFonts(ClientRec& client) { return ListMatchingFonts<ListFonts>(client); }

int ProcListFontsWithInfo(ClientRec& client) { return ListMatchingFonts<StartListFontsWithInfo>(client); }

int ProcSetFontPath(ClientRec& client) {
  const auto request = client.listRequest<wire::SetFontPath>();
  const auto elements = request ? ReadCountedStrings(request.items(), request->count) : std::nullopt;
  if (!elements) return BadLength;
  return client.finish(SetFontPath(client, *elements));
}

int ProcGetFontPath(ClientRec& client) {
  if (!client.request<wire::RequestHeader>()) return BadLength;
  const std::vector<std::string> elements = GetFontPath();
  ByteWriter strings;
  // The length is sent in one byte, so a longer element is cut to 255 bytes. It is still written,
  // which keeps the count below right.
  for (const std::string_view element : elements) strings.countedText<uint8_t>(element.substr(0, UINT8_MAX));
  return WriteReply(client, wire::CountReply{.count = static_cast<uint16_t>(elements.size())}, strings.bytes());
}

}  // namespace quorix
