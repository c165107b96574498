// Turns the glyphs of a compile record into one Windows raster font for each row of 256 codes.

#ifndef QUORIX_SERVER_FONTS_COMPILER_FONT_COMPILER_H
#define QUORIX_SERVER_FONTS_COMPILER_FONT_COMPILER_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/fonts/compiler/compile_log.h"
#include "server/fonts/compiler/compile_record.h"

namespace quorix {

struct CompiledRow {
  std::vector<uint8_t> font;         // The whole FONT resource, header first.
  std::vector<CharInfoRec> metrics;  // From the first column to the last.
};

struct CompiledFont {
  std::string fontName, faceName, copyright;
  int16_t fontAscent = 0, fontDescent = 0;
  int16_t pointSize = 0, resolutionX = 0, resolutionY = 0;
  int cellHeight = 0;
  std::vector<SourceProperty> props;
  std::vector<CompiledRow> rows;
};

// Windows finds a font by its face and cell height. This answers whether another X font already has the pair.
using FaceIsTaken = std::function<bool(std::string_view face, int cellHeight)>;

// Why a font cannot be compiled, in words that tell its user what to change; nothing when it can. Each row of 256
// codes becomes a Windows font whose glyph images must fit in 64 KB.
std::optional<std::string> CompileObstacle(const FontCompileRec& rec);

// For a font that has a character for every code within its rows and columns: whether its bounds alone show a row
// too large to compile, whatever the characters' own metrics.
bool BoundsRuleOutCompiling(const FontInfoRec& info);

// `sourcePath` names the face of a font without a family. Nothing comes of a font without a name, or with an obstacle,
// which is logged.
std::optional<CompiledFont> CompileFontRows(const FontCompileRec& rec, std::string_view sourcePath,
                                            const CompileLog& log, const FaceIsTaken& faceIsTaken = {});

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_COMPILER_FONT_COMPILER_H
