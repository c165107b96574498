/*
 * Keeps a Windows cursor for each realized X cursor and makes the pictures for cursors taken from
 * font glyphs. winInstallCursorProcs hooks the functions into the screen. winCurrentCursor holds
 * the handle on show, which still belongs to its CursorRec, so whatever destroys a handle must
 * first replace it there. An empty hCursor means not realized, and displaying, recolouring or
 * unrealizing such a cursor does nothing.
 */
#include "server/ddx/win/screen/cursors.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/objects.h"
#include "platform/kernel/clock.h"
#include "platform/user/input.h"
#include "platform/user/pictures.h"
#include "server/ddx/win/drawing/contexts.h"
#include "server/ddx/win/drawing/text_run.h"
#include "server/dix/display_hooks.h"
#include "server/dix/events/input.h"

namespace quorix {
namespace {

win16::HCURSOR winCurrentCursor;

win16::COLORREF ColorOf(wire::Rgb rgb) {
  // X colours have 16 bits a channel and Windows colours 8, so the high byte is kept: 0x80FF
  // becomes 0x80.
  return win16::RGB(static_cast<uint8_t>(rgb.red >> 8), static_cast<uint8_t>(rgb.green >> 8),
                    static_cast<uint8_t>(rgb.blue >> 8));
}

// The planes make the source black and the rest of the mask white.
win16::HCURSOR MakeWindowsCursor(const CursorRec& cursor) {
  const CursorBits& bits = *cursor.bits;
  return win16::CreateCursor({bits.metrics.xhot, bits.metrics.yhot}, {winCursorWidth, winCursorHeight}, bits.andPlane,
                             bits.xorPlane, {.dark = ColorOf(cursor.fore), .light = ColorOf(cursor.back)});
}

bool winRealizeCursor(CursorRec& cursor) {
  cursor.hCursor = MakeWindowsCursor(cursor);
  // On failure hCursor stays empty, which the other functions check for.
  return static_cast<bool>(cursor.hCursor);
}

// A Windows cursor keeps its colours, so the cursor gets a new one. Without one it keeps the old colours.
void winRecolorCursor(CursorRec& cursor) {
  if (!cursor.hCursor) return;
  const win16::HCURSOR recolored = MakeWindowsCursor(cursor);
  if (!recolored) return;
  const win16::HCURSOR old = std::exchange(cursor.hCursor, recolored);
  // The new cursor has to be on show before the old handle is destroyed, since Windows may still
  // be displaying that one.
  if (old == winCurrentCursor) {
    winCurrentCursor = recolored;
    winRestoreCursor();
  }
  DestroyCursor(old);
}

void winUnrealizeCursor(CursorRec& cursor) {
  if (!cursor.hCursor) return;
  if (cursor.hCursor == winCurrentCursor) {
    // Emptied so that winRestoreCursor cannot set the destroyed handle again. The wait cursor
    // stays until another cursor is displayed.
    winCurrentCursor = {};
    SetCursor(LoadCursor(win16::IDC_WAIT));
  }
  DestroyCursor(std::exchange(cursor.hCursor, {}));
}

void winDisplayCursor(CursorRec& cursor) {
  if (!cursor.hCursor) return;
  winCurrentCursor = cursor.hCursor;
  winRestoreCursor();
}

BoxRec winCursorLimits(ScreenRec& screen, BoxRec hotBox) {
  // The box is cut to the screen: on one 1024 wide, x from -10 to 2000 becomes 0 to 1024.
  return ClampedBox(std::max<int>(hotBox.x1, 0), std::max<int>(hotBox.y1, 0), std::min<int>(hotBox.x2, screen.width),
                    std::min<int>(hotBox.y2, screen.height));
}

void winSetCursorPosition(int x, int y, bool generateEvent) {
  win16::SetCursorPos({x, y});
  if (!generateEvent) return;
  // This move comes from the server and not from a message, so it takes the tick count, the clock
  // that message times use too.
  ProcessInputEvent({.type = MotionNotify,
                     .time = win16::GetTickCount(),
                     .rootX = Saturate<int16_t>(x),
                     .rootY = Saturate<int16_t>(y)});
}

wire::Char2B CodeOf(uint16_t character) {
  // The high byte is the row and the low byte the column: 0x2191 gives 0x21 and 0x91.
  return {static_cast<uint8_t>(character >> 8), static_cast<uint8_t>(character)};
}

}  // namespace

// Zero at the start. Both must hold the cursor size before MakeWindowsCursor or
// ServerBitsFromGlyph runs.
int winCursorWidth = 0, winCursorHeight = 0;

void winInstallCursorProcs(ScreenRec& screen) {
  screen.CursorLimits = winCursorLimits;
  screen.DisplayCursor = winDisplayCursor;
  screen.RealizeCursor = winRealizeCursor;
  screen.UnrealizeCursor = winUnrealizeCursor;
  screen.RecolorCursor = winRecolorCursor;
  screen.SetCursorPosition = winSetCursorPosition;
}

void winRestoreCursor() {
  if (winCurrentCursor) SetCursor(winCurrentCursor);
}

// The image reaches from the glyph's ink to its origin, which is the hot spot.
std::optional<CursorMetrics> CursorMetricsFromGlyph(const FontRec& font, uint16_t character) {
  const CharInfoRec* glyph = LookupCharInfo(font.info, CodeOf(character).row, CodeOf(character).column);
  if (!glyph) return std::nullopt;
  // Zero is the origin, so the width includes it even where the ink does not. Bearings of -2 and 9
  // give width 11 and xhot 2; bearings of 3 and 9 give width 9 and xhot 0.
  const int left = std::min<int>(glyph->leftSideBearing, 0), right = std::max<int>(glyph->rightSideBearing, 0);
  return CursorMetrics{
      .width = right - left, .height = glyph->ascent + glyph->descent, .xhot = -left, .yhot = glyph->ascent};
}

Result<std::vector<uint8_t>> ServerBitsFromGlyph(FontRec& font, uint16_t character, const CursorMetrics& metrics) {
  const win16::PixelRows rows{1, PaddedRowBytes(winCursorWidth, 1)};
  // As wide as the padded row, not just the cursor, so that the bitmap and the rows read from it
  // match.
  const win16::RECT whole{0, 0, static_cast<int>(rows.stride * 8), winCursorHeight};
  const ScratchBitmap image(whole.width(), whole.height(), 1);
  IntersectClipRect(image.hdc(), {0, 0, metrics.width, whole.bottom});
  // White is a set bit in a monochrome bitmap, so the ink becomes the ones.
  SetTextColor(image.hdc(), win16::kWhite);

  winTextRun run;
  const wire::Char2B code = CodeOf(character);
  run.layOut(font, std::span(&code, 1));
  // Drawing from the hot spot puts the glyph's origin there; with a left bearing of -2 and xhot 2
  // the ink begins at column 0.
  run.winTextOut(image.hdc(), metrics.xhot, metrics.yhot);

  std::vector<uint8_t> bits(rows.stride * winCursorHeight);
  ReadPixels(image.hdc(), whole, rows, bits);
  return bits;
}

}  // namespace quorix
