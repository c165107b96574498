// Making cursors, from bitmaps and from glyphs. Every cursor has the system's cursor size; a plane is
// winCursorHeight rows of winCursorWidth pixels, padded to 32 bits.

#ifndef QUORIX_SERVER_DIX_GRAPHICS_CURSORS_H
#define QUORIX_SERVER_DIX_GRAPHICS_CURSORS_H

#include <memory>
#include <string_view>
#include <vector>

#include "include/client.h"
#include "include/cursor.h"
#include "include/drawable.h"
#include "include/result.h"

namespace quorix {

using CursorPlane = std::vector<uint8_t>;

// The server's own reference, which no client can take away. Null between generations.
extern std::shared_ptr<CursorRec> rootCursor;

// Sets rootCursor from the glyph and the one after it, and has the frame cursor made. False when that fails.
bool CreateRootCursor(std::string_view fontName, uint16_t glyph);
// At the end of a generation, before the screen closes.
void FreeRootCursor();

CursorPlane BlankCursorPlane();

// Null when the screen cannot realize it.
std::shared_ptr<CursorRec> AllocCursor(const CursorPlane& source, const CursorPlane& mask, int xhot, int yhot,
                                       wire::Rgb fore, wire::Rgb back);

// From two bitmaps of one size, cut around the hot spot to the system's size. No mask shows the whole source.
std::shared_ptr<CursorRec> AllocBitmapCursor(PixmapRec& source, PixmapRec* mask, int xhot, int yhot, wire::Rgb fore,
                                             wire::Rgb back);

struct CursorGlyph {
  XID font = None;
  uint16_t character = 0;
};

// The mask's font may be None. On an error the client's error value is set.
Result<std::shared_ptr<CursorRec>> AllocGlyphCursor(CursorGlyph source, CursorGlyph mask, wire::Rgb fore,
                                                    wire::Rgb back, ClientRec& client);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_GRAPHICS_CURSORS_H
