/*
 * Draws the shared edges, arrows, focus outlines and labels in the system colours. Bevels, arrows
 * and underlines are built from FillColor rectangles, while the focus outline inverts single
 * pixels. Drawing, measuring and mnemonic lookup of labels go through the same Parse, so they
 * agree on which characters are shown and which one is marked.
 */
#include "platform/user/look.h"

#include <optional>

#include "platform/gdi/gdi.h"
#include "platform/kernel/text.h"

namespace win16 {
namespace {

struct ParsedLabel {
  std::string text;
  std::optional<size_t> mnemonic;
};

ParsedLabel Parse(std::string_view label) {
  ParsedLabel parsed;
  for (size_t i = 0; i < label.size(); ++i) {
    // The increment inside the condition steps over the ampersand, so the append below takes the
    // character after it. "Mi&nimize" gives "Minimize" with mnemonic 2, "A&&B" gives "A&B" with
    // none, and a lone ampersand at the end stays as text. With several marks the last one counts.
    if (label[i] == '&' && i + 1 < label.size() && label[++i] != '&') parsed.mnemonic = parsed.text.size();
    parsed.text += label[i];
  }
  return parsed;
}

void DrawBevel(HDC dc, const RECT& area, SystemColor topLeft, SystemColor bottomRight) {
  // The top and left lines stop a pixel short, which leaves the top right and bottom left corners
  // to the other colour.
  FillColor(dc, {area.left, area.top, area.right - 1, area.top + 1}, topLeft);
  FillColor(dc, {area.left, area.top, area.left + 1, area.bottom - 1}, topLeft);
  FillColor(dc, {area.left, area.bottom - 1, area.right, area.bottom}, bottomRight);
  FillColor(dc, {area.right - 1, area.top, area.right, area.bottom}, bottomRight);
}

}  // namespace

HFONT DesktopFont() { return GetStockObject(SYSTEM_FONT); }

void FillColor(HDC dc, const RECT& area, SystemColor color) {
  if (area.empty()) return;
  const Selected brush(dc, GetSysColorBrush(color));
  PatBlt(dc, area.left, area.top, area.width(), area.height(), PATCOPY);
}

void FrameColor(HDC dc, const RECT& area, SystemColor color) { DrawBevel(dc, area, color, color); }

void DrawEdge(HDC dc, const RECT& area, Edge edge) {
  // The two one-pixel rings, outer and inner, make up kEdgeWidth.
  const RECT inner = Inset(area, 1);
  switch (edge) {
    case Edge::Raised:
      DrawBevel(dc, area, COLOR_BTNSHADOW, COLOR_WINDOWFRAME);
      DrawBevel(dc, inner, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
      break;
    case Edge::Sunken:
      DrawBevel(dc, area, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
      DrawBevel(dc, inner, COLOR_WINDOWFRAME, COLOR_BTNFACE);
      break;
    case Edge::Etched:
      DrawBevel(dc, area, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
      DrawBevel(dc, inner, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
      break;
  }
}

// Inverted dots show on any background.
void DrawFocusRect(HDC dc, const RECT& area) {
  const auto dot = [dc](int x, int y) {
    // The pattern hangs on the coordinates, not on the area's corner, so a second call with the
    // same area inverts the same pixels and removes the outline.
    if ((x + y) % 2 == 0) PatBlt(dc, x, y, 1, 1, DSTINVERT);
  };
  for (int x = area.left; x < area.right; ++x) {
    dot(x, area.top);
    dot(x, area.bottom - 1);
  }
  // The corner rows are left out because the loop above has done them; inverting a corner twice
  // would make it vanish.
  for (int y = area.top + 1; y < area.bottom - 1; ++y) {
    dot(area.left, y);
    dot(area.right - 1, y);
  }
}

void DrawArrow(HDC dc, const RECT& area, Direction direction, SystemColor color) {
  constexpr int kLength = 4;
  const POINT centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
  const bool tipFirst = direction == Direction::Up || direction == Direction::Left;
  const bool upright = direction == Direction::Up || direction == Direction::Down;
  for (int step = 0; step < kLength; ++step) {
    // The triangle is four lines, each 2 * reach + 1 long: 1, 3, 5, 7 for Up and Left, and 7, 5,
    // 3, 1 for Down and Right. They lie at offsets -2 to 1 from the centre.
    const int along = step - kLength / 2, reach = tipFirst ? step : kLength - 1 - step;
    const RECT line = upright ? RECT{-reach, along, reach + 1, along + 1} : RECT{along, -reach, along + 1, reach + 1};
    FillColor(dc, Moved(line, centre.x, centre.y), color);
  }
}

void DrawPlainText(HDC dc, POINT topLeft, std::string_view text, SystemColor color) {
  const SavedDC saved(dc);
  SetTextColor(dc, GetSysColor(color));
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_TOP);
  TextOut(dc, topLeft.x, topLeft.y, text);
}

std::string ShortenedToFit(HDC dc, std::string_view text, int width) {
  if (GetTextExtentPoint(dc, text).cx <= width) return std::string(text);
  constexpr std::string_view kEllipsis = "...";
  const int room = width - GetTextExtentPoint(dc, kEllipsis).cx;
  size_t length = 0;
  for (int used = 0; length < text.size(); ++length) {
    used += GetTextExtentPoint(dc, text.substr(length, 1)).cx;
    // Stops at the first character that does not fit. With a room of 38 and characters 8 wide, the
    // fifth would reach 40, so four are kept.
    if (used > room) break;
  }
  // Where not even the ellipsis fits the result is empty; with a room of exactly 0 it is the
  // ellipsis alone.
  return room < 0 ? std::string() : std::string(text.substr(0, length)).append(kEllipsis);
}

void DrawLabel(HDC dc, POINT topLeft, std::string_view label, SystemColor color) {
  const ParsedLabel parsed = Parse(label);
  DrawPlainText(dc, topLeft, parsed.text, color);
  if (!parsed.mnemonic) return;
  // The underline runs between the widths of two prefixes: for "Mi&nimize", from the end of "Mi"
  // to the end of "Min".
  const auto edge = [&](size_t length) { return topLeft.x + GetTextExtentPoint(dc, parsed.text.substr(0, length)).cx; };
  const int y = topLeft.y + GetTextMetrics(dc).tmAscent + 1;
  FillColor(dc, {edge(*parsed.mnemonic), y, edge(*parsed.mnemonic + 1), y + 1}, color);
}

SIZE LabelSize(HDC dc, std::string_view label) {
  return {GetTextExtentPoint(dc, Parse(label).text).cx, GetTextMetrics(dc).tmHeight};
}

char LabelMnemonic(std::string_view label) {
  const ParsedLabel parsed = Parse(label);
  // The index is within the text, since Parse sets it just before appending the marked character.
  return parsed.mnemonic ? ToUpper(parsed.text[*parsed.mnemonic]) : '\0';
}

}  // namespace win16
