// Fonts and text. The installed faces come from TrueType files, drawn unsmoothed: "System", "Helv", "MS Sans Serif" and
// "Terminal" as raster faces of fixed sizes, "Courier New" and others at any size. Programs add .FON files of their
// own.

#ifndef QUORIX_PLATFORM_GDI_FONTS_H
#define QUORIX_PLATFORM_GDI_FONTS_H

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handles.h"

namespace win16 {

constexpr int FW_DONTCARE = 0, FW_NORMAL = 400, FW_MEDIUM = 500, FW_BOLD = 700;
constexpr uint8_t ANSI_CHARSET = 0, SYMBOL_CHARSET = 2, OEM_CHARSET = 255;
constexpr uint8_t OUT_RASTER_PRECIS = 6, OUT_TT_ONLY_PRECIS = 7, PROOF_QUALITY = 2;
constexpr uint8_t DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2;
constexpr uint8_t FF_DONTCARE = 0, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30, FF_SCRIPT = 0x40,
                  FF_DECORATIVE = 0x50;
// In tmPitchAndFamily the low bit means the opposite of FIXED_PITCH.
constexpr uint8_t TMPF_VARIABLE_PITCH = 1, TMPF_TRUETYPE = 4;
constexpr size_t LF_FACESIZE = 32;

struct LOGFONT {
  int lfHeight = 0;  // A cell height; negative, a character height; 0, any.
  int lfWidth = 0, lfEscapement = 0, lfOrientation = 0, lfWeight = FW_DONTCARE;
  bool lfItalic = false, lfUnderline = false, lfStrikeOut = false;
  uint8_t lfCharSet = ANSI_CHARSET, lfOutPrecision = 0, lfClipPrecision = 0, lfQuality = 0, lfPitchAndFamily = 0;
  std::string lfFaceName;  // The first 31 characters count, without regard to case.
};

struct TEXTMETRIC {
  int tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0;
  int tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 0;
  bool tmItalic = false;
  uint8_t tmFirstChar = 0, tmLastChar = 0, tmDefaultChar = 0, tmBreakChar = 0, tmPitchAndFamily = 0, tmCharSet = 0;
  int tmDigitizedAspectX = 0, tmDigitizedAspectY = 0;
};

// Returns how many fonts the file holds, 0 on failure. Additions are counted for each file.
int AddFontResource(const std::filesystem::path& file);
bool RemoveFontResource(const std::filesystem::path& file);

// Maps by face, then height, average width, weight and slant; among equals, the file added last wins.
// Nothing is scaled, emboldened or slanted.
HFONT CreateFontIndirect(const LOGFONT& wanted);
std::optional<LOGFONT> GetObject(HFONT font);

// The installed fonts: one of each face when `face` is empty, else that face's sizes and styles. The callback returns
// false to stop, and then so does this.
constexpr int RASTER_FONTTYPE = 1, DEVICE_FONTTYPE = 2, TRUETYPE_FONTTYPE = 4;
bool EnumFonts(HDC hdc, std::string_view face,
               const std::function<bool(const LOGFONT&, const TEXTMETRIC&, int fontType)>& visit);

std::string GetTextFace(HDC hdc);
TEXTMETRIC GetTextMetrics(HDC hdc);
std::vector<int> GetCharWidth(HDC hdc, uint8_t first, uint8_t last);
SIZE GetTextExtentPoint(HDC hdc, std::string_view text);

// Text ignores the ROP2. `box` is filled with the background colour for ETO_OPAQUE and limits the text for ETO_CLIPPED.
// `advances`, when given, holds the distance from each character's cell to the next.
constexpr int ETO_OPAQUE = 2, ETO_CLIPPED = 4;
bool ExtTextOut(HDC hdc, int x, int y, int options, const RECT& box, std::string_view text,
                std::span<const int> advances = {});
inline bool TextOut(HDC hdc, int x, int y, std::string_view text) { return ExtTextOut(hdc, x, y, 0, {}, text); }

}  // namespace win16

#endif  // QUORIX_PLATFORM_GDI_FONTS_H
