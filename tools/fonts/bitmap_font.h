// A font as the build draws it, pixel by pixel, and its BDF text.

#ifndef QUORIX_TOOLS_FONTS_BITMAP_FONT_H
#define QUORIX_TOOLS_FONTS_BITMAP_FONT_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorix::tools {

// A rectangle of pixels. Reading outside it gives "off", and writing there does nothing.
class Picture {
 public:
  Picture(int width = 0, int height = 0)
      : width_(width), height_(height), pixels_(static_cast<size_t>(width * height)) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool at(int x, int y) const { return contains(x, y) && pixels_[y * width_ + x]; }
  void set(int x, int y, bool on = true) {
    if (contains(x, y)) pixels_[y * width_ + x] = on;
  }

  // The right and bottom edges are exclusive.
  void fill(int left, int top, int right, int bottom, bool on = true);
  void overlay(const Picture& other, int left, int top);

 private:
  bool contains(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }

  int width_, height_;
  std::vector<uint8_t> pixels_;
};

struct Glyph {
  Picture picture;
  int left = 0;    // From the origin to the picture's left edge.
  int ascent = 0;  // The picture's rows above the baseline.
  int advance = 0;
};

// The fields of an X logical font description.
struct FontDescription {
  std::string foundry, family, weight = "Medium", slant = "R", setWidth = "Normal";
  int pixelSize = 0, decipoints = 0, resolution = 75;
  std::string spacing = "P";
  int averageWidth = 0;
  std::string registry = "ISO8859", encoding = "1";

  std::string name() const;
};

struct BitmapFont {
  std::string name;
  FontDescription description;
  std::string copyright;
  int ascent = 0, descent = 0;
  uint16_t defaultChar = 0;
  std::map<uint16_t, Glyph> glyphs;
};

std::string BdfText(const BitmapFont& font);

// Text is drawn within the font's ascent and descent, so these grow to cover every glyph.
void CoverGlyphs(BitmapFont& font);

}  // namespace quorix::tools

#endif  // QUORIX_TOOLS_FONTS_BITMAP_FONT_H
