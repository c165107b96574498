/*
 * Turns a BitmapFont into BDF text and supplies the drawing operations on its pictures. BdfText
 * writes the header, the bounding box, the properties and then each glyph in code order, taking
 * the box from the glyphs but the ascent and descent properties from the font. CoverGlyphs
 * therefore has to run before BdfText if those two are to cover all the ink.
 */
#include "tools/fonts/bitmap_font.h"

#include <algorithm>
#include <sstream>

namespace quorix::tools {
namespace {

// The extremes start at 0, so the box takes in the origin even if no glyph touches it, and a font
// without glyphs gets a box of zeros. One glyph with left 1, width 5, ascent 8 and height 10 gives
// "6 10 0 -2".
void WriteBoundingBox(std::ostream& out, const BitmapFont& font) {
  int left = 0, right = 0, ascent = 0, descent = 0;
  for (const auto& [code, glyph] : font.glyphs) {
    left = std::min(left, glyph.left);
    right = std::max(right, glyph.left + glyph.picture.width());
    ascent = std::max(ascent, glyph.ascent);
    descent = std::max(descent, glyph.picture.height() - glyph.ascent);
  }
  out << "FONTBOUNDINGBOX " << right - left << ' ' << ascent + descent << ' ' << left << ' ' << -descent << '\n';
}

void WriteProperties(std::ostream& out, const BitmapFont& font) {
  const FontDescription& description = font.description;
  std::vector<std::string> lines;
  const auto text = [&](const std::string& name, const std::string& value) {
    lines.push_back(name + " \"" + value + '"');
  };
  const auto number = [&](const std::string& name, int value) { lines.push_back(name + ' ' + std::to_string(value)); };
  text("FOUNDRY", description.foundry);
  text("FAMILY_NAME", description.family);
  text("WEIGHT_NAME", description.weight);
  text("SLANT", description.slant);
  text("SETWIDTH_NAME", description.setWidth);
  text("ADD_STYLE_NAME", "");
  number("PIXEL_SIZE", description.pixelSize);
  number("POINT_SIZE", description.decipoints);
  number("RESOLUTION_X", description.resolution);
  number("RESOLUTION_Y", description.resolution);
  text("SPACING", description.spacing);
  number("AVERAGE_WIDTH", description.averageWidth);
  text("CHARSET_REGISTRY", description.registry);
  text("CHARSET_ENCODING", description.encoding);
  if (!font.copyright.empty()) text("COPYRIGHT", font.copyright);
  number("DEFAULT_CHAR", font.defaultChar);
  number("FONT_ASCENT", font.ascent);
  number("FONT_DESCENT", font.descent);

  out << "STARTPROPERTIES " << lines.size() << '\n';
  for (const std::string& line : lines) out << line << '\n';
  out << "ENDPROPERTIES\n";
}

std::string HexRows(const Picture& picture) {
  std::string rows;
  for (int y = 0; y < picture.height(); ++y) {
    // Rows are padded to whole bytes, with the leftmost pixel in the highest bit. Reading past the
    // right edge gives 0, so a row of five pixels "#.#.#" becomes 10101000, or "A8".
    for (int x = 0; x < (picture.width() + 7) / 8 * 8; x += 4) {
      int digit = 0;
      for (int bit = 0; bit < 4; ++bit) digit = digit << 1 | picture.at(x + bit, y);
      rows += "0123456789ABCDEF"[digit];
    }
    rows += '\n';
  }
  return rows;
}

// Readers take the x-height and the digit width from the glyphs that are named for themselves.
std::string GlyphName(uint16_t code) {
  const bool plain = code == 'x' || (code >= '0' && code <= '9');
  return plain ? std::string(1, static_cast<char>(code)) : "char" + std::to_string(code);
}

}  // namespace

void Picture::fill(int left, int top, int right, int bottom, bool on) {
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) set(x, y, on);
  }
}

void Picture::overlay(const Picture& other, int left, int top) {
  for (int y = 0; y < other.height(); ++y) {
    for (int x = 0; x < other.width(); ++x) {
      // Pixels that are off are skipped, so ink already there stays and several pictures can be
      // combined.
      if (other.at(x, y)) set(left + x, top + y);
    }
  }
}

std::string FontDescription::name() const {
  std::ostringstream out;
  // The double hyphen is the empty style field, which matches ADD_STYLE_NAME. A 6x13 fixed font is
  // named "-Misc-Fixed-Medium-R-SemiCondensed--13-120-75-75-C-60-ISO8859-1".
  out << '-' << foundry << '-' << family << '-' << weight << '-' << slant << '-' << setWidth << "--" << pixelSize << '-'
      << decipoints << '-' << resolution << '-' << resolution << '-' << spacing << '-' << averageWidth << '-'
      << registry << '-' << encoding;
  return out.str();
}

std::string BdfText(const BitmapFont& font) {
  const FontDescription& description = font.description;
  std::ostringstream out;
  out << "STARTFONT 2.1\nFONT " << font.name << "\nSIZE " << description.decipoints / 10 << ' '
      << description.resolution << ' ' << description.resolution << '\n';
  WriteBoundingBox(out, font);
  WriteProperties(out, font);
  out << "CHARS " << font.glyphs.size() << '\n';
  for (const auto& [code, glyph] : font.glyphs) {
    const Picture& picture = glyph.picture;
    // SWIDTH is in thousandths of the pixel size, rounded down: an advance of 6 at 13 pixels gives
    // 461. The pixel size defaults to 0 and must be set before any glyph is written, since it
    // divides here. The last BBX number is the bottom edge, so ascent 8 and height 10 give -2.
    out << "STARTCHAR " << GlyphName(code) << "\nENCODING " << code << "\nSWIDTH "
        << glyph.advance * 1000 / description.pixelSize << " 0\nDWIDTH " << glyph.advance << " 0\nBBX "
        << picture.width() << ' ' << picture.height() << ' ' << glyph.left << ' ' << glyph.ascent - picture.height()
        << "\nBITMAP\n"
        << HexRows(picture) << "ENDCHAR\n";
  }
  out << "ENDFONT\n";
  return out.str();
}

void CoverGlyphs(BitmapFont& font) {
  for (const auto& [code, glyph] : font.glyphs) {
    // A glyph without rows has no ink to cover, so its ascent must not raise the font's.
    if (glyph.picture.height() == 0) continue;
    font.ascent = std::max(font.ascent, glyph.ascent);
    font.descent = std::max(font.descent, glyph.picture.height() - glyph.ascent);
  }
}

}  // namespace quorix::tools
