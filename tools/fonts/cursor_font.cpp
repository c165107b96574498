/*
 * Turns a text of drawn cursor shapes into a bitmap font in which each shape takes two codes: the
 * picture at an even code and its mask at the next one up. The text is first split into shapes,
 * each a heading and the picture rows below it; then each shape is checked and drawn into both
 * glyphs. A line or shape that does not fit ends the work with an exception that quotes it.
 */
#include "tools/fonts/cursor_font.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/kernel/text.h"

namespace quorix::tools {
namespace {

constexpr int kOutline = 1;
constexpr int kCursorSize = 32;

// The views point into the text given to ParseShapes, so that text has to outlive the shapes.
struct Shape {
  std::string_view heading;
  int code, hotX, hotY;
  std::vector<std::string_view> rows;
};

[[noreturn]] void Refuse(std::string_view line) {
  throw std::runtime_error("bad cursor shape at \"" + std::string(line) + '"');
}

std::vector<Shape> ParseShapes(std::string_view text) {
  std::vector<Shape> shapes;
  for (const std::string_view line : win16::SplitLines(text)) {
    const auto words = win16::SplitWords(line);
    if (words.empty() || line.starts_with(';')) continue;
    // The third word is not read. A picture row before the first heading is refused.
    if (words.size() == 5 && words[0] == "cursor") {
      using win16::LeadingInteger;
      shapes.push_back({line, LeadingInteger(words[1]), LeadingInteger(words[3]), LeadingInteger(words[4])});
    } else if (!shapes.empty() && line.find_first_not_of("#o.") == std::string_view::npos) {
      shapes.back().rows.push_back(line);
    } else {
      Refuse(line);
    }
  }
  return shapes;
}

// The shape and its mask share one box, with the origin at the hot spot.
void AddShape(BitmapFont& font, const Shape& shape) {
  // Having no rows must be ruled out first, as the maximum below is undefined for an empty range.
  if (shape.rows.empty() || shape.code % 2 != 0) Refuse(shape.heading);
  const int width = static_cast<int>(std::ranges::max(shape.rows, {}, &std::string_view::size).size());
  const int height = static_cast<int>(shape.rows.size());
  const bool hotInside = shape.hotX >= 0 && shape.hotX < width && shape.hotY >= 0 && shape.hotY < height;
  // The outline adds a pixel on each side, which leaves at most 30 by 30 for the shape itself.
  if (!hotInside || std::max(width, height) + 2 * kOutline > kCursorSize) Refuse(shape.heading);

  Glyph source{.picture = Picture(width + 2 * kOutline, height + 2 * kOutline),
               .left = -(shape.hotX + kOutline),
               .ascent = shape.hotY + kOutline,
               .advance = width + 2 * kOutline};
  Glyph mask = source;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < std::ssize(shape.rows[y]); ++x) {
      const char pixel = shape.rows[y][x];
      source.picture.set(x + kOutline, y + kOutline, pixel == '#');
      // A '#' at x, y lies at x + 1, y + 1 in the box, so this block of 3 by 3 covers it and its
      // eight neighbours. An 'o' is in the mask alone.
      if (pixel == '#') mask.picture.fill(x, y, x + 2 * kOutline + 1, y + 2 * kOutline + 1);
      if (pixel == 'o') mask.picture.set(x + kOutline, y + kOutline);
    }
  }
  font.glyphs[shape.code] = source;
  font.glyphs[shape.code + 1] = mask;
}

}  // namespace

BitmapFont MakeCursorFont(std::string_view shapes) {
  BitmapFont font{.name = "cursor",
                  .description = {.foundry = "Quorix",
                                  .family = "Cursor",
                                  .pixelSize = kCursorSize,
                                  .decipoints = 310,
                                  .averageWidth = 160,
                                  .registry = "Cursor",
                                  .encoding = "FontSpecific"},
                  .ascent = kCursorSize / 2,
                  .descent = kCursorSize / 2};
  for (const Shape& shape : ParseShapes(shapes)) AddShape(font, shape);
  return font;
}

}  // namespace quorix::tools
