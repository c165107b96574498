// The font families, each rendered in several styles and sizes.

#include <array>
#include <string_view>

#include "platform/kernel/text.h"
#include "tools/fonts/charsets.h"
#include "tools/fonts/outline_face.h"
#include "tools/fonts/text_fonts.h"

namespace quorix::tools {
namespace {

using namespace std::string_view_literals;

// At 75 dots to the inch these are the pixel sizes as well. A pattern opens the first that fits, so 12 leads.
constexpr std::array kPointSizes{12, 14, 10, 18, 8, 24};
using PerSize = std::array<int, kPointSizes.size()>;

struct Style {
  const char* family;
  const char* weight;
  const char* slant;
  const char* spacing;
  const char* file;
  // The family that programs ask for, and the average widths that they spell out in its full names.
  const char* habitualFamily;
  // In tenths of a pixel, one for each entry of kPointSizes and in the same order, so the first is
  // for 12 and the second for 14.
  PerSize habitualWidths;
};

// The four Mono styles share these and so have the same pitch at each size: 7 pixels at 12, 9 at
// 14.
constexpr PerSize kCourierWidths{70, 90, 60, 110, 50, 150};

constexpr Style kStyles[] = {
    {"Sans", "Medium", "R", "P", "LiberationSans-Regular.ttf", "helvetica", {67, 77, 56, 98, 46, 130}},
    {"Sans", "Bold", "R", "P", "LiberationSans-Bold.ttf", "helvetica", {70, 82, 60, 103, 50, 138}},
    {"Sans", "Medium", "O", "P", "LiberationSans-Italic.ttf", "helvetica", {67, 78, 57, 98, 47, 130}},
    {"Sans", "Bold", "O", "P", "LiberationSans-BoldItalic.ttf", "helvetica", {69, 82, 60, 104, 50, 138}},
    {"Serif", "Medium", "R", "P", "LiberationSerif-Regular.ttf", "times", {64, 74, 54, 94, 44, 124}},
    {"Serif", "Bold", "R", "P", "LiberationSerif-Bold.ttf", "times", {67, 77, 57, 99, 47, 132}},
    {"Serif", "Medium", "I", "P", "LiberationSerif-Italic.ttf", "times", {63, 73, 52, 94, 42, 125}},
    {"Serif", "Bold", "I", "P", "LiberationSerif-BoldItalic.ttf", "times", {68, 77, 57, 98, 47, 128}},
    {"Mono", "Medium", "R", "M", "LiberationMono-Regular.ttf", "courier", kCourierWidths},
    {"Mono", "Bold", "R", "M", "LiberationMono-Bold.ttf", "courier", kCourierWidths},
    {"Mono", "Medium", "O", "M", "LiberationMono-Italic.ttf", "courier", kCourierWidths},
    {"Mono", "Bold", "O", "M", "LiberationMono-BoldItalic.ttf", "courier", kCourierWidths},
};
constexpr Style kSymbolStyle{"Symbol", "Medium", "R", "P", "DejaVuSans.ttf", "symbol", {74, 85, 61, 107, 51, 142}};

// Window managers and toolkits build font sets from these by default, so they come in every character set.
bool IsUsedInFontSets(const Style& style, int points) {
  // The sv literals make these comparisons of text; with plain literals they would compare
  // pointers. What passes is 12 in both weights, and 10 in bold.
  if (style.family != "Sans"sv || style.slant != "R"sv) return false;
  return points == 12 || (points == 10 && style.weight == "Bold"sv);
}

// A monospaced font has the pitch that its habitual name spells out.
void RenderGlyphs(BitmapFont& font, const OutlineFace& face, const Charset& charset, int habitualWidth) {
  const bool monospaced = font.description.spacing == "M";
  const int pitch = (habitualWidth + 5) / 10;
  int advanceSum = 0;
  for (const auto& [code, character] : charset.codes) {
    auto glyph = face.render(character);
    // A character that the face lacks gets no glyph and does not count in the average.
    if (!glyph) continue;
    // Replaces what the face's own width rounds to, so that all the glyphs of the font step by the
    // same amount. The picture and its place stay as rendered.
    if (monospaced) glyph->advance = pitch;
    advanceSum += glyph->advance;
    font.glyphs[code] = std::move(*glyph);
  }
  // In tenths of a pixel, cut down to a whole number: advances of 7, 7 and 8 give 220 / 3 = 73. At
  // least one character must have been rendered, since the number of glyphs is the divisor.
  font.description.averageWidth = advanceSum * 10 / static_cast<int>(font.glyphs.size());
}

ShippedFont MakeFont(const std::filesystem::path& folder, const Style& style, size_t sizeIndex, const Charset& charset,
                     const char* notice) {
  const int points = kPointSizes[sizeIndex];
  const OutlineFace face(folder / style.file, points, points);
  BitmapFont font{.description = {.foundry = "Quorix",
                                  .family = style.family,
                                  .weight = style.weight,
                                  .slant = style.slant,
                                  .pixelSize = points,
                                  .decipoints = points * 10,
                                  .spacing = style.spacing,
                                  .registry = charset.registry,
                                  .encoding = charset.encoding},
                  .copyright = notice,
                  .ascent = face.ascent(),
                  .descent = face.descent(),
                  .defaultChar = ' '};
  RenderGlyphs(font, face, charset, style.habitualWidths[sizeIndex]);
  // The name has to wait until here, because RenderGlyphs has just set the average width that
  // belongs in it.
  font.name = font.description.name();

  // Apart from case, the alias differs from the font's own name in these three fields only, so it
  // keeps the size, style and character set. Sans Medium R at 12 answers as an adobe helvetica of
  // width 67, whatever average its glyphs came to.
  FontDescription habitual = font.description;
  habitual.foundry = "adobe";
  habitual.family = style.habitualFamily;
  habitual.averageWidth = style.habitualWidths[sizeIndex];
  const std::string stem =
      std::string(style.family) + "-" + style.weight + "-" + style.slant + "-" + std::to_string(points);
  // Sans, Bold, R and 12 give "sans-bold-r-12" before the suffix. The alias table in
  // render_fonts.cpp looks for that very stem, so the two have to change together.
  return {win16::ToLower(stem) + charset.fileSuffix(), font, {win16::ToLower(habitual.name())}};
}

}  // namespace

std::vector<ShippedFont> MakeFamilyFonts(const std::filesystem::path& dejaVuFolder,
                                         const std::filesystem::path& liberationFolder) {
  std::vector<ShippedFont> fonts;
  for (const Style& style : kStyles) {
    for (size_t size = 0; size < kPointSizes.size(); ++size) {
      const auto add = [&](const Charset& charset) {
        fonts.push_back(MakeFont(liberationFolder, style, size, charset, kLiberationNotice));
      };
      add(Latin1());
      if (!IsUsedInFontSets(style, kPointSizes[size])) continue;
      add(Unicode());
      for (const Charset& charset : FontSetCharsets()) add(charset);
    }
  }
  for (size_t size = 0; size < kPointSizes.size(); ++size) {
    // The symbols come from the other folder, under that face's notice, and in their own character
    // set alone.
    fonts.push_back(MakeFont(dejaVuFolder, kSymbolStyle, size, Symbols(), kDejaVuNotice));
  }
  return fonts;
}

}  // namespace quorix::tools
