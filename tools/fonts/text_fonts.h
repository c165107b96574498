// The text fonts that ship with the server, rendered from the DejaVu and Liberation faces, and the names by which
// programs ask for them out of habit.

#ifndef QUORIX_TOOLS_FONTS_TEXT_FONTS_H
#define QUORIX_TOOLS_FONTS_TEXT_FONTS_H

#include <filesystem>
#include <string>
#include <vector>

#include "tools/fonts/bitmap_font.h"

namespace quorix::tools {

constexpr const char* kDejaVuNotice = "Rendered from the DejaVu fonts, under their licence";
constexpr const char* kLiberationNotice = "Rendered from the Liberation fonts, under the SIL OFL 1.1";

struct ShippedFont {
  std::string fileStem;
  BitmapFont font;
  std::vector<std::string> aliases;
};

// The misc-fixed fonts, whose glyphs all fill one cell. The first is "fixed".
std::vector<ShippedFont> MakeCellFonts(const std::filesystem::path& dejaVuFolder);

// Sans, serif and monospaced in four styles, and the symbols.
std::vector<ShippedFont> MakeFamilyFonts(const std::filesystem::path& dejaVuFolder,
                                         const std::filesystem::path& liberationFolder);

}  // namespace quorix::tools

#endif  // QUORIX_TOOLS_FONTS_TEXT_FONTS_H
