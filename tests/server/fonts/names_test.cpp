/*
 * Checks how font names are matched against patterns, how font data becomes a private name and is
 * read back, and how alias files are parsed. The tests share no state: literal names or file text
 * go through a matcher or reader and the result is compared, so cases can be added in any order.
 */
#include <gtest/gtest.h>

#include "server/fonts/directory/alias_file.h"
#include "server/fonts/names/font_pattern.h"
#include "server/fonts/names/logical_fonts.h"

namespace quorix {
namespace {

TEST(FontPattern, has_the_protocols_wildcards_and_the_equivalent_fields) {
  constexpr std::string_view kName = "-Misc-Fixed-Medium-I-Normal--13-120-75-75-C-60-ISO8859-1";
  const std::pair<const char*, bool> cases[] = {
      {"*", true},
      {"*fixed*", true},
      {"*abc*", false},
      {"-misc-fi?ed-*", true},
      {"-misc-fi?-*", false},
      {"-misc-fixed", false},
      {"*-1", true},
      {"*-15", false},
      {"*-o-*-13-*", true},
      {"*-r-*", false},
      {"*-m-60-*", true},
      {"*-p-60-*", false},
      {"-*-*-*-*-*-*-*-*-*-*-*-*-ansi-1", true},
      {"*-is08859-1", true},
      {"-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*", false},
  };
  for (const auto& [pattern, matches] : cases) EXPECT_EQ(FontPattern(pattern).matches(kName), matches) << pattern;
}

TEST(FontPattern, a_scalable_name_matches_only_when_scaling_is_asked_for) {
  constexpr std::string_view kScalable = "-a-b-bold-r-normal--0-0-0-0-p-0-ansi-1";
  constexpr std::string_view kSized = "-a-b-bold-r-*-*-17-120-*-*-p-90-iso8859-1";
  EXPECT_FALSE(FontPattern(kSized).matches(kScalable));
  EXPECT_TRUE(FontPattern(kSized, ScalableNames::ForFullNames).matches(kScalable));
  // As plain text this would match, but a pattern that is neither a full name nor a lone star gets
  // no scalable name.
  EXPECT_FALSE(FontPattern("*-b-*", ScalableNames::ForFullNamesAndStar).matches(kScalable));
  EXPECT_TRUE(FontPattern("*", ScalableNames::ForFullNamesAndStar).matches(kScalable));
}

TEST(FontPattern, the_very_name_beats_an_earlier_equivalent) {
  const std::vector<std::string> names{"-a-b-bold-i-x", "-a-b-bold-o-x"};
  EXPECT_EQ(FontPattern("-A-B-Bold-O-x").findBest(names, std::identity()), &names[1]);
  // With a wildcard there is no exact name to prefer, so the first match wins.
  EXPECT_EQ(FontPattern("-a-b-bold-o-*").findBest(names, std::identity()), &names[0]);
}

TEST(LogicalFonts, a_private_name_gives_back_the_font_it_was_made_from) {
  const fon::FntInfo info{.dfItalic = 1, .dfWeight = 700, .dfPixHeight = 13, .dfPitchAndFamily = 0x21, .dfAvgWidth = 8};
  const win16::LOGFONT font = XlfdToLogFont(MakeLogFontName(info, "X sans-serif #123"));
  EXPECT_EQ(std::tuple(font.lfFaceName, font.lfWeight, font.lfItalic, font.lfHeight, font.lfWidth),
            std::tuple("X sans-serif #123", 700, true, 13, 8));
  EXPECT_EQ(font.lfPitchAndFamily, win16::FF_SWISS | win16::VARIABLE_PITCH);
  EXPECT_EQ(font.lfCharSet, win16::ANSI_CHARSET);
}

TEST(LogicalFonts, a_pixel_size_is_a_cell_height_and_a_point_size_a_character_height) {
  const auto heightFor = [](std::string_view name) {
    win16::LOGFONT font;
    MergeXlfdIntoLogFont(name, 96, font);
    return font.lfHeight;
  };
  EXPECT_EQ(heightFor("-*-*-*-*-*-*-17-120-*-*-*-*-*-*"), 17);
  // 120 tenths of a point at 96 dots per inch make 12 * 96 / 72 = 16 pixels, negative for a
  // character height.
  EXPECT_EQ(heightFor("-*-*-*-*-*-*-*-120-*-*-*-*-*-*"), -16);
}

TEST(AliasFile, knows_quotes_escapes_and_comments_and_refuses_a_lone_word) {
  // An exclamation mark inside quotes or within a word is ordinary text, and the last line needs
  // no newline.
  const auto file = ReadFontAliases("! note\r\n\r\nfixed \"a b!\" ! note\nFILE_NAMES_ALIASES\nx\\ y\tz!");
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->fileNamesAreAliases);
  ASSERT_EQ(file->aliases.size(), 2u);
  EXPECT_EQ(file->aliases[0].target, "a b!");
  EXPECT_EQ(file->aliases[1].name + "|" + file->aliases[1].target, "x y|z!");
  EXPECT_FALSE(ReadFontAliases("a b\nlonely\n"));
}

}  // namespace
}  // namespace quorix
