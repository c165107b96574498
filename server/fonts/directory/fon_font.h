// An open compiled font. Each row of 256 codes is a Windows font of its own, whose handle is made at first use; all
// open fonts share one limit on those handles.

#ifndef QUORIX_SERVER_FONTS_DIRECTORY_FON_FONT_H
#define QUORIX_SERVER_FONTS_DIRECTORY_FON_FONT_H

#include <filesystem>
#include <memory>

#include "include/font.h"
#include "server/fonts/directory/fon_reader.h"

namespace quorix {

// Windows keeps the file for as long as the font is open. Null when Windows refuses it.
std::shared_ptr<FontRec> AddFonToWindows(const std::filesystem::path& file, const FonIdentity& identity,
                                         FontInfoRec info);

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_DIRECTORY_FON_FONT_H
