// Lays a compiled font out as a resource-only Windows module, a .FON file.

#ifndef QUORIX_SERVER_FONTS_COMPILER_FON_WRITER_H
#define QUORIX_SERVER_FONTS_COMPILER_FON_WRITER_H

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "include/basics.h"
#include "server/fonts/compiler/compile_log.h"
#include "server/fonts/compiler/fon_format.h"
#include "server/fonts/compiler/font_compiler.h"

namespace quorix {

std::vector<uint8_t> BuildFonModule(const CompiledFont& font, std::string_view marker = fon::kFontMarker);

// Writes a new file and renames it into place, so that a link someone put at the path is replaced rather than
// written through, and a failure leaves what was there. Whoever may read the folder may read the file.
bool ReplaceFontFolderFile(const std::filesystem::path& path, Bytes contents);

// A failure is logged, and leaves no part of a file behind.
bool WriteFonFile(const CompiledFont& font, const std::filesystem::path& path, const CompileLog& log,
                  std::string_view marker = fon::kFontMarker);

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_COMPILER_FON_WRITER_H
