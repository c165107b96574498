// The fixed fonts, whose glyphs are fitted to one cell.

#include <algorithm>
#include <span>

#include "platform/kernel/text.h"
#include "tools/fonts/charsets.h"
#include "tools/fonts/line_drawing.h"
#include "tools/fonts/outline_face.h"
#include "tools/fonts/text_fonts.h"

namespace quorix::tools {
namespace {

struct CellSize {
  int width, height, descent;
  int emWidth, emHeight;  // The outline's scale, chosen by eye.
  int decipoints, resolution;
  const char* setWidth = "Normal";
};

constexpr CellSize kCellSizes[] = {
    {6, 13, 2, 10, 11, 120, 75, "SemiCondensed"},
    {7, 13, 2, 12, 12, 120, 75},
    {8, 13, 2, 13, 12, 120, 75},
    {7, 14, 3, 12, 12, 130, 75},
    {9, 15, 3, 15, 14, 140, 75},
    {8, 16, 4, 14, 14, 120, 100},
    {9, 18, 4, 15, 15, 120, 100},
    {10, 20, 4, 17, 17, 200, 75},
    {6, 12, 2, 10, 10, 110, 75, "SemiCondensed"},
    {6, 10, 2, 10, 10, 100, 75},
    {6, 9, 2, 10, 9, 90, 75},
    {5, 8, 1, 8, 8, 80, 75},
    {5, 7, 1, 8, 7, 70, 75},
};

constexpr const CellSize& kFixedSize = kCellSizes[0];

// In narrower cells the bold face's strokes run together, so the regular face is thickened instead.
constexpr int kNarrowestBoldFace = 7;

// A slim glyph is struck twice. Others widen each stroke toward their middle, wherever that leaves a gap to the next.
void Thicken(Picture& ink) {
  constexpr int kWidestSlimGlyph = 2;
  const Picture thin = ink;
  if (thin.width() <= kWidestSlimGlyph) {
    ink = Picture(thin.width() + 1, thin.height());
    for (const int x : {0, 1}) ink.overlay(thin, x, 0);
    return;
  }
  for (int y = 0; y < thin.height(); ++y) {
    for (int x = 0; x < thin.width(); ++x) {
      const int inward = 2 * x < thin.width() ? 1 : -1;
      if (thin.at(x, y) && !ink.at(x + 2 * inward, y)) ink.set(x + inward, y);
    }
  }
}

// Five columns are too few for the hints of these letters, so "fixed" has them drawn by hand.
struct HandDrawn {
  char32_t character;
  int ascent;
  std::string_view rows;
};

constexpr HandDrawn kFixedLetters[] = {
    {U'0', 8, ".###. #...# #..## #.#.# #.#.# ##..# #...# .###."},
    {U'M', 8, "#...# ##.## ##.## #.#.# #.#.# #...# #...# #...#"},
    {U'Q', 8, ".###. #...# #...# #...# #...# #...# #...# .###. ...##"},
    {U'V', 8, "#...# #...# #...# #...# .#.#. .#.#. ..#.. ..#.."},
    {U'W', 8, "#...# #...# #...# #.#.# #.#.# #.#.# ##.## #...#"},
    {U'w', 6, "#...# #...# #.#.# #.#.# #.#.# .#.#."},
    {U'y', 6, "#...# #...# #...# .#.#. .#.#. ..#.. ..#.. ##..."},
    {U'z', 6, "##### ....# ...#. ..#.. .#... #####"},
    {U'%', 8, "##... ##..# ...#. ..#.. ..#.. .#... #..## ...##"},
    {U'~', 5, ".#... #.#.# ...#."},
};

// Thickening would leave these alike.
constexpr HandDrawn kBoldFixedLetters[] = {
    {U'M', 8, "#...# ##.## ##### ##### ##.## ##.## ##.## ##.##"},
    {U'N', 8, "##..# ##..# ###.# ###.# #.### #.### #..## #..##"},
    {U'W', 8, "##.## ##.## ##.## ##.## ##### ##### ##.## #...#"},
    {U'm', 6, "####. ##### #.#.# #.#.# #.#.# #.#.#"},
    {U'w', 6, "#...# #.#.# #.#.# ##### ##### .#.#."},
    {U'%', 8, "##... ##.## ...## ..##. .##.. ##... ##.## ...##"},
};

std::optional<Glyph> HandDrawnLetter(std::span<const HandDrawn> letters, char32_t character) {
  const auto letter = std::ranges::find(letters, character, &HandDrawn::character);
  if (letter == letters.end()) return std::nullopt;
  const auto rows = win16::SplitWords(letter->rows);
  Picture ink(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < ink.height(); ++y) {
    for (int x = 0; x < ink.width(); ++x) ink.set(x, y, rows[y][x] == '#');
  }
  return Glyph{.picture = ink, .left = 1, .ascent = letter->ascent};
}

// The picture without the row, from `first` up to `last`, that differs least from the one below it.
Picture WithoutDullestRow(const Picture& ink, int first, int last) {
  const auto difference = [&ink](int y) {
    int count = 0;
    for (int x = 0; x < ink.width(); ++x) count += ink.at(x, y) != ink.at(x, y + 1);
    return count;
  };
  int dullest = first;
  for (int y = first; y < last; ++y) {
    if (difference(y) <= difference(dullest)) dullest = y;
  }
  Picture shorter(ink.width(), ink.height() - 1);
  for (int y = 0; y < shorter.height(); ++y) {
    for (int x = 0; x < ink.width(); ++x) shorter.set(x, y, ink.at(x, y + (y >= dullest)));
  }
  return shorter;
}

// Shortens a glyph that is too tall or too deep, so that it keeps its place on the baseline.
void Squeeze(Glyph& glyph, int ascent, int descent) {
  Picture& ink = glyph.picture;
  constexpr int kSolidRows = 3;  // Accents and underscores have nothing to spare, and are moved instead.
  for (; glyph.ascent > ascent && ink.height() > kSolidRows; --glyph.ascent) {
    ink = WithoutDullestRow(ink, 0, std::min(glyph.ascent, ink.height()));
  }
  while (ink.height() - glyph.ascent > descent && ink.height() > kSolidRows) {
    ink = WithoutDullestRow(ink, std::max(glyph.ascent, 0), ink.height());
  }
}

// Draws each character of one size and weight once, for all the character sets that hold it.
class CellRenderer {
 public:
  CellRenderer(const std::filesystem::path& folder, const CellSize& size, bool bold)
      : size_(size),
        bold_(bold),
        thickened_(bold && size.width < kNarrowestBoldFace),
        face_(folder / (bold && !thickened_ ? "DejaVuSansMono-Bold.ttf" : "DejaVuSansMono.ttf"), size.emWidth,
              size.emHeight) {}

  ShippedFont make(const Charset& charset) {
    const FontDescription description{.foundry = "Misc",
                                      .family = "Fixed",
                                      .weight = bold_ ? "Bold" : "Medium",
                                      .setWidth = size_.setWidth,
                                      .pixelSize = size_.height,
                                      .decipoints = size_.decipoints,
                                      .resolution = size_.resolution,
                                      .spacing = "C",
                                      .averageWidth = size_.width * 10,
                                      .registry = charset.registry,
                                      .encoding = charset.encoding};
    BitmapFont font{description.name(), description, kDejaVuNotice, ascent(), size_.descent};
    font.glyphs[font.defaultChar] = glyphOf(missingCharacterBox());
    for (const auto& [code, character] : charset.codes) {
      const auto [entry, isNew] = cells_.try_emplace(character);
      if (isNew) entry->second = draw(character);
      if (entry->second) font.glyphs[code] = glyphOf(*entry->second);
    }
    return {shortName() + charset.fileSuffix(), font};
  }

  std::string shortName() const {
    return std::to_string(size_.width) + "x" + std::to_string(size_.height) + (bold_ ? "bold" : "");
  }

 private:
  int ascent() const { return size_.height - size_.descent; }
  Glyph glyphOf(const Picture& cell) const { return {cell, 0, ascent(), size_.width}; }

  Picture missingCharacterBox() const {
    Picture cell(size_.width, size_.height);
    const int top = ascent() / 4;
    cell.fill(0, top, size_.width - 1, ascent());
    cell.fill(1, top + 1, size_.width - 2, ascent() - 1, false);
    return cell;
  }

  std::optional<Glyph> shapeOf(char32_t character) const {
    const bool isFixed = &size_ == &kFixedSize;
    if (auto bold = isFixed && bold_ ? HandDrawnLetter(kBoldFixedLetters, character) : std::nullopt) return bold;
    auto glyph = isFixed ? HandDrawnLetter(kFixedLetters, character) : std::nullopt;
    if (!glyph) glyph = face_.render(character);
    if (!glyph) return std::nullopt;
    Squeeze(*glyph, ascent(), size_.descent);
    if (thickened_) Thicken(glyph->picture);
    return glyph;
  }

  std::optional<Picture> draw(char32_t character) const {
    if (auto lines = DrawLineCharacter(character, size_.width, size_.height)) return lines;
    const auto glyph = shapeOf(character);
    if (!glyph) return std::nullopt;

    // What still sticks out of the cell is moved in, as far as there is room.
    const Picture& ink = glyph->picture;
    Picture cell(size_.width, size_.height);
    cell.overlay(ink, std::max(std::min(glyph->left, cell.width() - ink.width()), 0),
                 std::min(std::max(ascent() - glyph->ascent, 0), cell.height() - ink.height()));
    return cell;
  }

  const CellSize& size_;
  bool bold_, thickened_;
  OutlineFace face_;
  std::map<char32_t, std::optional<Picture>> cells_;
};

}  // namespace

std::vector<ShippedFont> MakeCellFonts(const std::filesystem::path& dejaVuFolder) {
  std::vector<ShippedFont> fonts;
  for (const CellSize& size : kCellSizes) {
    for (const bool bold : {false, true}) {
      const bool isFixed = fonts.empty();
      CellRenderer renderer(dejaVuFolder, size, bold);
      fonts.push_back(renderer.make(WithTerminalGraphics(Latin1())));
      fonts.back().aliases = {renderer.shortName()};
      fonts.push_back(renderer.make(Unicode()));
      if (!isFixed) continue;
      for (const Charset& charset : FontSetCharsets()) fonts.push_back(renderer.make(charset));
    }
  }
  return fonts;
}

}  // namespace quorix::tools
