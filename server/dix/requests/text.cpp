// The requests that draw text.

#include "include/wire/opcodes.h"
#include "server/dix/graphics/gc.h"
#include "server/dix/lookups.h"
#include "server/dix/request_handlers.h"
#include "server/dix/resources.h"

namespace quorix {
namespace {

constexpr uint8_t kFontShift = 255;
constexpr size_t kShortestItem = 3;  // Anything less is padding.

// Handles the font id that follows a kFontShift byte. The change is made to the GC itself, so the
// new font stays in it after the request, even if a later item fails.
int ShiftFont(ClientRec& client, const DrawingTarget& target, ByteReader& items) {
  const auto id = items.read<XID>();
  if (!id) return BadLength;
  // Records are compared, not ids, so another id for the current font also skips the change. An
  // unknown id gives null here and is left for ChangeGC to refuse.
  if (const FontRec* font = LookupIDByType(*id, RT_FONT); font && font == target.gc.font.get()) return Success;
  if (const Status status = ChangeGC(target.gc, {{GCFont, *id}}); status.failed()) return client.finish(status);
  // The GC must be validated again before the next string is drawn, because its font has changed
  // since the last validation.
  ValidateGC(target.drawable, target.gc);
  return Success;
}

// Strings that come before a bad item stay drawn.
template <class Character, auto operation>
int DrawTextItems(ClientRec& client, const DrawingTarget& target, const ListRequest<wire::PolyText>& request) {
  // A font's id comes most significant byte first from every client.
  ByteReader items(request.items(), std::endian::big);
  int x = request->x;
  // A count, an offset and one 8-bit character make 3 bytes. With that many left, the reads of the
  // count and the offset cannot come back empty, so they are dereferenced unchecked.
  while (items.remaining() >= kShortestItem) {
    const uint8_t count = *items.read<uint8_t>();
    if (count == kFontShift) {
      if (const int error = ShiftFont(client, target, items); error != Success) return error;
      continue;
    }
    // The offset is signed and moves the pen before the string is drawn; the drawing operation
    // then returns the new pen position. From x 10, an offset of 5 draws at 15; if that returns
    // 45, an offset of -2 puts the next string at 43.
    x += *items.read<int8_t>();
    const auto bytes = items.bytes(count * sizeof(Character));
    if (!bytes) return BadLength;
    const std::span text(reinterpret_cast<const Character*>(bytes->data()), count);
    if (!text.empty()) x = (target.gc.ops->*operation)(target.drawable, target.gc, x, request->y, text);
  }
  return client.noClientException;
}

// There is a single string here, so its length is checked against count before the drawable and GC
// are looked up, and a bad length draws nothing.
template <class Record, auto operation>
int DrawImageText(ClientRec& client) {
  const auto request = client.listRequest<Record>();
  const auto text = request ? request.exactly(request->count) : std::nullopt;
  if (!text) return BadLength;
  const auto target = PrepareDrawing(client, request->drawable, request->gc);
  if (!target) return target.error();
  if (!text->empty()) (target->gc.ops->*operation)(target->drawable, target->gc, request->x, request->y, *text);
  return client.noClientException;
}

}  // namespace

int ProcPolyText(ClientRec& client) {
  const auto request = client.listRequest<wire::PolyText>();
  if (!request) return BadLength;
  const auto target = PrepareDrawing(client, request->drawable, request->gc);
  if (!target) return target.error();
  // Both opcodes share one record layout, so the opcode alone decides whether the items hold
  // one-byte or two-byte characters.
  if (request->opcode == opcode::PolyText8) return DrawTextItems<uint8_t, &GCOps::PolyText8>(client, *target, request);
  return DrawTextItems<wire::Char2B, &GCOps::PolyText16>(client, *target, request);
}

int ProcImageText8(ClientRec& client) { return DrawImageText<wire::ImageText8, &GCOps::ImageText8>(client); }

int ProcImageText16(ClientRec& client) { return DrawImageText<wire::ImageText16, &GCOps::ImageText16>(client); }

}  // namespace quorix
