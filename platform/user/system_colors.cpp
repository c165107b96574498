/*
 * Fills one table of colours and one of solid brushes, both indexed by role, from a fixed scheme
 * with two variants. ChooseSystemColors has to run before the getters, which only look up what it
 * stored.
 */
#include "platform/user/system_colors.h"

#include <array>

#include "platform/gdi/gdi.h"
#include "platform/user/look.h"

namespace win16 {
namespace {

constexpr COLORREF kSilver = RGB(192, 192, 192), kGray = RGB(128, 128, 128), kNavy = RGB(0, 0, 128),
                   kTeal = RGB(0, 128, 128);
constexpr COLORREF kInk = RGB(24, 28, 34);

struct SchemeEntry {
  SystemColor role;
  COLORREF trueColor, fewColors;
};
// The rows may stand in any order, but the tables below have one slot per row and are indexed by
// role, so a role's value must be less than the number of rows.
constexpr SchemeEntry kScheme[] = {
    {COLOR_SCROLLBAR, RGB(234, 236, 239), kSilver},
    {COLOR_BACKGROUND, RGB(92, 124, 138), kTeal},
    {COLOR_ACTIVECAPTION, RGB(40, 72, 112), kNavy},
    {COLOR_INACTIVECAPTION, RGB(196, 203, 212), kSilver},
    {COLOR_MENU, RGB(248, 249, 251), kWhite},
    {COLOR_WINDOW, kWhite, kWhite},
    {COLOR_WINDOWFRAME, RGB(36, 44, 56), kBlack},
    {COLOR_MENUTEXT, kInk, kBlack},
    {COLOR_WINDOWTEXT, kInk, kBlack},
    {COLOR_CAPTIONTEXT, kWhite, kWhite},
    {COLOR_HIGHLIGHT, RGB(52, 101, 164), kNavy},
    {COLOR_HIGHLIGHTTEXT, kWhite, kWhite},
    {COLOR_BTNFACE, RGB(220, 223, 228), kSilver},
    {COLOR_BTNSHADOW, RGB(140, 147, 158), kGray},
    {COLOR_GRAYTEXT, RGB(134, 140, 150), kGray},
    {COLOR_BTNTEXT, kInk, kBlack},
    {COLOR_INACTIVECAPTIONTEXT, RGB(66, 74, 86), kBlack},
    {COLOR_BTNHIGHLIGHT, kWhite, kWhite},
};

std::array<COLORREF, std::size(kScheme)> colors;
std::array<HBRUSH, std::size(kScheme)> brushes;

}  // namespace

void ChooseSystemColors() {
  // At 8 bits a pixel or fewer, COLOR_BACKGROUND becomes kTeal; at 16 it is RGB(92, 124, 138).
  const bool trueColor = GetDeviceCaps(Owned(CreateDC("DISPLAY")), BITSPIXEL) > 8;
  for (const SchemeEntry& entry : kScheme) {
    colors[entry.role] = trueColor ? entry.trueColor : entry.fewColors;
    brushes[entry.role] = CreateSolidBrush(colors[entry.role]);
  }
}

COLORREF GetSysColor(SystemColor color) { return colors[color]; }

// This is the shared handle from the table, so a caller must not delete it.
HBRUSH GetSysColorBrush(SystemColor color) { return brushes[color]; }

}  // namespace win16
