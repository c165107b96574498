// Completing a font's description, once an element has read its characters.

#ifndef QUORIX_SERVER_FONTS_FONT_INFO_H
#define QUORIX_SERVER_FONTS_FONT_INFO_H

#include <span>
#include <vector>

#include "include/font.h"
#include "server/fonts/compiler/compile_record.h"

namespace quorix {

// Sets the bounds and the drawing direction from the rows.
void ComputeFontBounds(FontInfoRec& info);

// Makes the atoms of names and strings, so the result lasts for one server generation.
std::vector<wire::FontProp> MakeFontProps(std::span<const SourceProperty> props);

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_FONT_INFO_H
