// One installed Windows font as an X font: its name, and its metrics and properties as Windows reports them.

#ifndef QUORIX_SERVER_FONTS_INSTALLED_WINDOWS_FONT_H
#define QUORIX_SERVER_FONTS_INSTALLED_WINDOWS_FONT_H

#include <memory>
#include <string>
#include <string_view>

#include "include/font.h"
#include "platform/gdi/fonts.h"

namespace quorix {

enum class WindowsNameForm {
  Raster,
  RasterVariant,  // With the weight and resolutions rounded to what clients are likelier to ask for.
  TrueType,
  ScalableTrueType,
};

std::string MakeWindowsFontName(const win16::TEXTMETRIC& metrics, std::string_view face, WindowsNameForm form,
                                int screenDpi);

// Null when Windows cannot create it.
std::shared_ptr<FontRec> MakeWinFontRec(std::string_view name, const win16::LOGFONT& logFont);

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_INSTALLED_WINDOWS_FONT_H
