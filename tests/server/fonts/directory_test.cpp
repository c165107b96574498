/*
 * Runs a font directory element over real files in a temporary folder and looks at the fonts it
 * opens, the names it lists and the files it leaves behind. A test writes its sources, calls
 * start() to build the element and scan the folder, and only then calls open() or list(). Calling
 * start() again over the same folder shows what fonts.dir and the compiled files carry over from
 * one run to the next. Widths and handle counts are taken through the GDI layer, so the display
 * and desktop are opened once before the first test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <tuple>

#include "platform/gdi/display.h"
#include "platform/gdi/fonts.h"
#include "platform/kernel/files.h"
#include "platform/user/desktop.h"
#include "server/dix/atoms.h"
#include "server/dix/font_hooks.h"
#include "server/fonts/directory/directory_element.h"
#include "server/fonts/measuring_context.h"
#include "tests/platform/temporary_folder.h"
#include "tests/server/fonts/sample_font.h"

namespace quorix::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

class FontDirectory : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    win16::OpenDisplay(64, 64, 24);
    win16::OpenDesktop({});
  }

  // Runs for each test, so each begins with freshly initialised atoms.
  FontDirectory() { InitAtoms(); }

  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the next call reads it.
  void write(const char* file, std::string_view bytes) { std::ofstream(folder_ / file) << bytes; }
  std::string read(const char* file) { return win16::ReadFile(folder_ / file).value_or(""); }

  // emplace destroys the former element before it makes the new one, much like a restart of the
  // server.
  FontLibResult start() {
    element_.emplace(folder_, folder_, DirectoryRole::Ordinary);
    return element_->init_fpe();
  }

  // An alias gives back another name to open, so "SHORT" leads to the sample's full name. Ten
  // steps at most keep aliases that point at each other from looping forever. The result is null
  // if no font was reached.
  std::shared_ptr<FontRec> open(const std::string& name) {
    OpenedFont opened{FontLibResult::FontNameAlias, name};
    for (int i = 0; i < 10 && opened.result == FontLibResult::FontNameAlias; ++i) {
      opened = element_->open_font(client_, opened.name, true);
    }
    return opened.font;
  }

  std::vector<std::string> list() {
    std::vector<std::string> names;
    element_->list_fonts(client_, "*", 100, names);
    return names;
  }

  // Code 0x2141 is measured as character 0x41 in the font of row 0x21.
  static int WidthInWindows(FontRec& font, int code) {
    const MeasuringContext context(font.get_row_font(code >> 8));
    font.release_row_font(code >> 8);
    return win16::GetCharWidth(context.get(), code & 0xFF, code & 0xFF).at(0);
  }

  // Members are destroyed in reverse, so the element goes while its folder still exists, and
  // folder_ can refer to temporary_ because that is made first.
  const win16::TemporaryFolder temporary_;
  const fs::path& folder_ = temporary_.path();
  ClientRec client_;
  std::optional<DirectoryElement> element_;
};

TEST_F(FontDirectory, a_font_opens_when_fresh_when_compiled_and_when_cached) {
  const SampleFont sample = AwkwardFont();
  // The file is found in spite of its mixed case, and fonts.dir lists it in lower case.
  write("Mixed.Case.BDF", AsBdf(sample));
  write("Fonts.Ali", "short " + sample.name + "\n");
  // The first run has to compile the source, and the later ones find the files that earlier runs
  // left.
  for (int run = 0; run < 3; ++run) {
    ASSERT_EQ(start(), FontLibResult::Successful);
    const auto font = open("SHORT");
    ASSERT_TRUE(font) << run;
    EXPECT_EQ(WidthInWindows(*font, 0x2141), 20);
    EXPECT_THAT(list(), testing::Each(testing::AnyOf("short", sample.name)));
  }
  EXPECT_THAT(read("fonts.dir"), testing::MatchesRegex("2 [0-9]+ [0-9]+ [0-9]+\nmixed.case.fon  -.x logfont.-[^\n]*\n"
                                                       "mixed.case.fon  -abc-[^\n]*\nmixed.case.bdf  -abc-[^\n]*\n"));
}

// A fonts.dir from before the scan last changed what it lists may name fonts that are no longer listed.
TEST_F(FontDirectory, fonts_dir_is_believed_until_the_files_change_or_it_points_outside_or_is_outdated) {
  const auto daysAfter2020 = [](int days) {
    const std::chrono::sys_days newYear = std::chrono::year(2020) / std::chrono::January / 1;
    return std::chrono::file_clock::from_sys(std::chrono::sys_seconds(newYear + std::chrono::days(days)));
  };
  write("a.pcf", AsText(AsPcf({.name = "real", .glyphs = AwkwardFont().glyphs}, {})));
  // The source is dated 2 January 2020, so the outdated fonts.dir below, set to 3 January, is
  // still newer than the font and is refused for its own age alone.
  fs::last_write_time(folder_ / "a.pcf", daysAfter2020(1));
  start();
  // The genuine first line is reused, so a forged list matches the folder except where a case
  // breaks it on purpose.
  const std::string header = read("fonts.dir").substr(0, read("fonts.dir").find('\n') + 1);
  // The name tells which source was used: "cached" occurs only in the forged list and "real" only
  // in the font file. The leading 9 spoils the first number of the header.
  const std::tuple<std::string, bool, const char*> cases[] = {{header + "a.pcf  cached\n", false, "cached"},
                                                              {header + "../a.pcf  cached\n", false, "real"},
                                                              {"9" + header + "a.pcf  cached\n", false, "real"},
                                                              {header + "a.pcf  cached\n", true, "real"}};
  for (const auto& [text, outdated, name] : cases) {
    write("fonts.dir", text);
    if (outdated) fs::last_write_time(folder_ / "fonts.dir", daysAfter2020(2));
    start();
    EXPECT_THAT(list(), ElementsAre(name));
  }
}

TEST_F(FontDirectory, files_of_other_programs_are_left_alone) {
  write("a.bdf", AsBdf(AwkwardFont()));
  // The compiled form of a.bdf would need this name, so the font cannot be opened and the foreign
  // file has to survive.
  write("A.FON", "not ours");
  write("fonts.dir", "1\na.bdf theirs\n");
  ASSERT_EQ(start(), FontLibResult::Successful);
  EXPECT_FALSE(open(AwkwardFont().name));
  EXPECT_EQ(read("A.FON"), "not ours");
  EXPECT_THAT(read("fonts.dir"), HasSubstr("theirs"));
}

TEST_F(FontDirectory, fonts_with_the_same_face_hash_keep_their_own_glyphs) {
  const auto font = [](const char* encoding, const char* row) {
    return AsBdf({.name = encoding, .encoding = encoding, .glyphs = {{'A', 1, 0, 0, {row}}, {'X', 1, 0, 0, {"#"}}}});
  };
  write("a.bdf", font("13", "###"));
  write("b.bdf", font("15", "#####"));
  start();
  const auto first = open("13");
  const auto second = open("15");
  ASSERT_TRUE(first && second);
  // Each width is that of the font's own row of ink, so a mix-up of the two faces would show.
  EXPECT_EQ(WidthInWindows(*first, 'A'), 3);
  EXPECT_EQ(WidthInWindows(*second, 'A'), 5);
}

TEST_F(FontDirectory, row_handles_are_trimmed_but_never_one_in_use) {
  write("a.bdf", AsBdf(AwkwardFont()));
  start();
  const size_t before = win16::GdiObjectCount();
  auto font = open("*");
  // Not released, so row 150 stays in use throughout the loop, even after the loop has taken and
  // released it once more.
  const win16::HFONT held = font->get_row_font(150);
  for (int row = 1; row <= 151; ++row) {
    font->get_row_font(row);
    font->release_row_font(row);
  }
  // Of 151 rows asked for, only 120 objects remain beyond the earlier count.
  EXPECT_EQ(win16::GdiObjectCount(), before + 1 + 119);
  // 150 is 0x96, and the lookup shows that the held handle still exists.
  EXPECT_THAT(win16::GetObject(held).value().lfFaceName, testing::EndsWith("96"));
  // Dropping the font frees its handles, including the one that was not released.
  font.reset();
  EXPECT_EQ(win16::GdiObjectCount(), before);
}

TEST_F(FontDirectory, text_extents_sum_the_glyphs_and_stand_in_the_default_character) {
  write("a.bdf", AsBdf(AwkwardFont()));
  start();
  // The font has no 'B', so its default 'A' is measured there. Ink may overhang the advance, which
  // is why the extents run from -2 to 42 for a width of 40.
  const std::vector<wire::Char2B> text{{0, 'f'}, {0, 'B'}, {0x21, 0x41}, {0, 'm'}};
  const auto extents = QueryTextExtents(*open("*"), text);
  EXPECT_EQ(std::tuple(extents.overallWidth, extents.overallLeft, extents.overallRight), std::tuple(40, -2, 42));
  EXPECT_EQ(std::tuple(extents.overallAscent, extents.overallDescent), std::tuple(5, 2));
}

TEST_F(FontDirectory, the_cache_is_emptied_and_removed_but_a_link_in_its_place_is_not_followed) {
  fs::create_directory(folder_ / "cache");
  // The link leads back to the test folder, so emptying it as a cache would delete mine.fon.
  fs::create_directory_symlink(folder_, folder_ / "link");
  write("cache/OLD.FON", "old");
  write("mine.fon", "mine");
  for (const char* name : {"link", "cache"}) {
    DirectoryElement cache(name, folder_ / name, DirectoryRole::ServedFontCache);
    EXPECT_EQ(cache.init_fpe() == FontLibResult::Successful, cache.name() == "cache");
  }
  EXPECT_FALSE(fs::exists(folder_ / "cache"));
  EXPECT_EQ(read("mine.fon"), "mine");
}

}  // namespace
}  // namespace quorix::test
