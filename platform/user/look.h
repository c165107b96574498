// The desktop's look, shared by frames, menus, dialogs and controls. For use inside the platform only.
// Every call leaves the context's objects and colours as it found them.

#ifndef QUORIX_PLATFORM_USER_LOOK_H
#define QUORIX_PLATFORM_USER_LOOK_H

#include <string>
#include <string_view>

#include "platform/handles.h"
#include "platform/user/desktop.h"

namespace win16 {

// Both are the desktop's own: never delete them. Captions and menus are set in the font.
HBRUSH GetSysColorBrush(SystemColor color);
HFONT DesktopFont();

void FillColor(HDC dc, const RECT& area, SystemColor color);
// A one-pixel outline just inside `area`.
void FrameColor(HDC dc, const RECT& area, SystemColor color);

enum class Edge { Raised, Sunken, Etched };
constexpr int kEdgeWidth = 2;
// Drawn just inside `area`.
void DrawEdge(HDC dc, const RECT& area, Edge edge);
void DrawFocusRect(HDC dc, const RECT& area);

enum class Direction { Up, Down, Left, Right };
// A small solid triangle in the middle of `area`.
void DrawArrow(HDC dc, const RECT& area, Direction direction, SystemColor color);

// These use the context's font.
void DrawPlainText(HDC dc, POINT topLeft, std::string_view text, SystemColor color);
// The text, or as much of it as fits before an ellipsis.
std::string ShortenedToFit(HDC dc, std::string_view text, int width);

// A label is one line of text in which "&x" underlines x and "&&" is an ampersand.
void DrawLabel(HDC dc, POINT topLeft, std::string_view label, SystemColor color);
SIZE LabelSize(HDC dc, std::string_view label);
// In capitals; 0 when there is none.
char LabelMnemonic(std::string_view label);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_LOOK_H
