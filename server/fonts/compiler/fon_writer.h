// Lays a compiled font out as a resource-only Windows module, a .FON file.

#ifndef QUORIX_SERVER_FONTS_COMPILER_FON_WRITER_H
#define QUORIX_SERVER_FONTS_COMPILER_FON_WRITER_H

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "server/fonts/compiler/compile_log.h"
#include "server/fonts/compiler/fon_format.h"
#include "server/fonts/compiler/font_compiler.h"

namespace quorix {

std::vector<uint8_t> BuildFonModule(const CompiledFont& font, std::string_view marker = fon::kFontMarker);

// A failure is logged, and leaves no part of a file behind.
bool WriteFonFile(const CompiledFont& font, const std::filesystem::path& path, const CompileLog& log,
                  std::string_view marker = fon::kFontMarker);

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_COMPILER_FON_WRITER_H
