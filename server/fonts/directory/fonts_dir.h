// fonts.dir, where a directory's font names are kept so that a start need not read every file. Its first line sums
// the files up, and it is believed only while that still holds.

#ifndef QUORIX_SERVER_FONTS_DIRECTORY_FONTS_DIR_H
#define QUORIX_SERVER_FONTS_DIRECTORY_FONTS_DIR_H

#include <filesystem>
#include <optional>
#include <vector>

#include "server/fonts/directory/font_files.h"

namespace quorix {

// Reads every file.
std::vector<FontFileEntry> ScanFontFiles(const std::filesystem::path& folder, bool internal);

// From a valid fonts.dir; otherwise from a scan, which then goes into a new fonts.dir if it can.
// Nothing when there is a fonts.dir that cannot be read.
std::optional<std::vector<FontFileEntry>> LoadFontFileEntries(const std::filesystem::path& folder);

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_DIRECTORY_FONTS_DIR_H
