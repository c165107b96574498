/*
 * Compiles sample bitmap fonts from BDF and PCF sources into FON modules and checks the modules by
 * two independent routes. Source bytes go through a reader, CompileFontRows and BuildFonModule;
 * the module then goes back through the server's own FON reader for names, metrics and properties,
 * and through FreeType for the pixels. The helpers turn a failure at any stage into an empty
 * module or an empty optional, so a refusal can be tested at the end of the chain. Other tests
 * check what is logged, how the file is put on disk, and how the readers take damaged input.
 */
#include <freetype/freetype.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>

#include "platform/kernel/files.h"
#include "server/fonts/compiler/bdf_reader.h"
#include "server/fonts/compiler/fon_writer.h"
#include "server/fonts/compiler/pcf_reader.h"
#include "server/fonts/directory/fon_reader.h"
#include "tests/platform/temporary_folder.h"
#include "tests/server/fonts/sample_font.h"

namespace quorix::test {
namespace {

using testing::HasSubstr;
using Module = std::vector<uint8_t>;
using Ink = std::set<std::pair<int, int>>;

const CompileLog kQuiet = [](std::string_view) {};

// A source that was not read and a font that does not compile both give an empty module, so
// callers cannot tell the two apart.
Module Compile(const std::optional<FontCompileRec>& rec) {
  const auto font = rec ? CompileFontRows(*rec, "sample.bdf", kQuiet) : std::nullopt;
  return font ? BuildFonModule(*font) : Module();
}

Module CompileBdf(std::string_view text) { return Compile(ReadBdfFont(text, "sample.bdf", kQuiet)); }

std::optional<FonContents> ReadBack(const Module& bytes) {
  const auto module = win16::NeModule::parse(std::string(AsText(bytes)));
  return module ? ReadFonFontInfo(*module) : std::nullopt;
}

// Changes the first occurrence only. When old is missing, find gives npos and replace throws, so a
// test whose pattern no longer matches the sample fails instead of passing unchanged.
std::string Replaced(std::string text, std::string_view old, std::string_view replacement) {
  return text.replace(text.find(old), old.size(), replacement);
}

// Counted from the left edge of the glyph's cell and from the baseline.
Ink InkOf(const SampleGlyph& glyph) {
  Ink ink;
  for (int y = 0; y < glyph.height(); ++y) {
    for (int x = 0; x < glyph.width(); ++x) {
      // Ink left of the origin is moved to the edge of the cell, so with left at -2 the first
      // column still counts as 0. With an ascent of 3, rows 0 to 2 become -3 to -1, and row 3 is
      // the first below the baseline.
      if (glyph.rows[y][x] == '#') ink.emplace(std::max(glyph.left, 0) + x, y - glyph.metrics().ascent);
    }
  }
  return ink;
}

// The high byte of the code picks the face and the low byte the character: 0x2141 is character
// 0x41 of face 0x21.
Ink InkSeenByFreeType(const Module& bytes, int code) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Init_FreeType(&library);
  Ink ink;
  // The chain stops at the first error, so face is not dereferenced unless it was opened.
  if (FT_New_Memory_Face(library, bytes.data(), std::ssize(bytes), code >> 8, &face) != 0 ||
      FT_Select_Size(face, 0) != 0 || FT_Set_Charmap(face, face->charmaps[0]) != 0 ||
      FT_Load_Char(face, code & 0xFF, FT_LOAD_DEFAULT) != 0) {
    ADD_FAILURE() << "FreeType cannot load character " << code;
  } else {
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    for (int y = 0; y < static_cast<int>(bitmap.rows); ++y) {
      for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
        // The leftmost pixel is the highest bit: x = 10 lies in byte 1 under the mask 0x80 >> 2 =
        // 0x20. Taking bitmap_top from y counts rows from the baseline, as InkOf does.
        if (bitmap.buffer[y * bitmap.pitch + x / 8] & 0x80 >> x % 8) ink.emplace(x, y - face->glyph->bitmap_top);
      }
    }
  }
  // This also frees the face and its bitmap, so the ink has to be collected before.
  FT_Done_FreeType(library);
  return ink;
}

// The font passed in must have 'A' as its default character and no 'B', yet cover the column of
// 'B' in row 0, since the last check looks up the empty slot there.
void ExpectHoldsFont(const Module& bytes, const SampleFont& font) {
  const auto contents = ReadBack(bytes);
  ASSERT_TRUE(contents);
  const FontInfoRec& info = contents->info;
  EXPECT_EQ(contents->identity.xName, font.name);
  EXPECT_EQ(contents->identity.header.dfAscent, info.maxbounds.ascent);
  EXPECT_EQ(std::tuple(info.fontAscent, info.fontDescent, info.defaultCh.column),
            std::tuple(kSampleAscent, kSampleDescent, 'A'));
  for (const SampleGlyph& glyph : font.glyphs) {
    const CharInfoRec* metrics = LookupCharInfo(info, glyph.code >> 8, glyph.code & 0xFF);
    ASSERT_TRUE(metrics) << glyph.code;
    // Comparing the raw bytes covers all the fields of the metrics at once.
    EXPECT_TRUE(std::ranges::equal(BytesOf(*metrics), BytesOf(glyph.metrics()))) << glyph.code;
    EXPECT_EQ(InkSeenByFreeType(bytes, glyph.code), InkOf(glyph)) << glyph.code;
  }
  EXPECT_TRUE(IsAbsentChar(*LookupCharInfo(info, 0, 'B')));
}

TEST(FontCompiler, freetype_finds_the_glyphs_of_a_bdf_source) {
  ExpectHoldsFont(CompileBdf(AsBdf(AwkwardFont())), AwkwardFont());
}

TEST(FontCompiler, freetype_finds_the_glyphs_of_a_pcf_source_in_any_layout) {
  // Each flag occurs with both values and the first number with all of 0 to 3, while the font
  // expected stays the same.
  for (const PcfLayout& layout :
       {PcfLayout{true, true, 0, 0, false}, PcfLayout{false, false, 2, 0, true}, PcfLayout{false, true, 2, 2, false},
        PcfLayout{true, false, 1, 1, true}, PcfLayout{false, false, 3, 2, false}}) {
    const auto file = AsPcf(AwkwardFont(), layout);
    EXPECT_EQ(ReadPcfFontName(file), AwkwardFont().name);
    ExpectHoldsFont(Compile(ReadPcfFont(file)), AwkwardFont());
  }
}

TEST(FontCompiler, only_a_file_above_a_megabyte_gets_a_wider_alignment) {
  // The NE header begins at 144 and is 64 bytes long, so the resource table follows at 208 and
  // opens with its alignment shift.
  constexpr size_t kShiftOffset = 208;
  SampleFont font = AwkwardFont();
  EXPECT_EQ(CompileBdf(AsBdf(font))[kShiftOffset], 4);
  // Resource offsets are 16-bit counts of units, so a shift of 4 reaches 65536 * 16 bytes, one
  // megabyte. Adding character 0 takes the file beyond that, and the shift becomes 5, for units of
  // 32 bytes.
  font.glyphs.insert(font.glyphs.begin(), {0, 1, 0, 0, {"#"}});
  const Module large = CompileBdf(AsBdf(font));
  EXPECT_EQ(large[kShiftOffset], 5);
  ExpectHoldsFont(large, font);
}

// Sources may lie in a folder that others share.
TEST(FontCompiler, a_compiled_file_replaces_a_link_in_its_place_and_is_as_readable_as_its_folder) {
  namespace fs = std::filesystem;
  const win16::TemporaryFolder temporary;
  const fs::path& folder = temporary.path();
  const fs::path victim = folder / "victim", file = folder / "sample.fon";
  std::ofstream(victim) << "mine";
  fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
  // Writing through this link would overwrite the victim, which must still say "mine" afterwards.
  fs::create_symlink(victim, file);
  fs::permissions(folder, fs::perms::group_read | fs::perms::group_exec, fs::perm_options::add);

  const auto font = CompileFontRows(ReadBdfFont(AsBdf(AwkwardFont()), "sample.bdf", kQuiet).value(), "", kQuiet);
  EXPECT_TRUE(WriteFonFile(font.value(), file, kQuiet));
  EXPECT_EQ(win16::ReadFile(victim), "mine");
  // symlink_status does not follow links; a plain status would report the victim as a regular file
  // and hide a link left in place.
  const fs::file_status written = fs::symlink_status(file);
  EXPECT_TRUE(fs::is_regular_file(written));
  // The folder was opened to its group, so the file must be readable by the group and, as the mask
  // includes both bits, not by others.
  EXPECT_EQ(written.permissions() & (fs::perms::group_read | fs::perms::others_read), fs::perms::group_read);
  const std::string bytes = win16::ReadFile(file).value_or("");
  ExpectHoldsFont({bytes.begin(), bytes.end()}, AwkwardFont());
}

TEST(FontCompiler, a_plain_ascii_font_has_the_documented_layout) {
  SampleFont font;
  for (int code = ' '; code <= '~'; ++code) font.glyphs.push_back({code, 4, 0, 0, {"###"}});
  const Module bytes = CompileBdf(AsBdf(font));
  EXPECT_EQ(AsText(bytes).substr(144, 2), "NE");
  EXPECT_THAT(std::string(AsText(bytes)), HasSubstr("FONTRES 100, 75, 75: X abc fixed #57f 80"));
  EXPECT_THAT(std::string(AsText(bytes)), HasSubstr("\tHV_ENDSTR"));
  // The explicit length keeps the final NUL, which a plain literal would lose. The third byte,
  // 0x5F, is 95, the number of characters from space to tilde.
  EXPECT_THAT(std::string(AsText(bytes)), HasSubstr(std::string("\xE1\x25\x5F\0", 4)));
  const FonIdentity identity = ReadBack(bytes).value().identity;
  // A header of 118 bytes and 96 table entries of 4 bytes, one for each of the 95 characters and
  // one for the blank after them: 118 + 384 = 502.
  EXPECT_EQ(identity.header.dfBitsOffset, 502u);
  EXPECT_EQ(identity.logFontName, "-[X LogFont]-X abc fixed #57f-medium-r-normal--3-80-75-75-p-30-ansi-x");
}

TEST(FontCompiler, properties_survive_whole_or_not_at_all) {
  // LONG has 300 characters and must vanish as a whole instead of being cut short. In SAID the
  // doubled quotes stand for single ones.
  SampleFont font{.moreProperties = "LONG \"" + std::string(300, 'x') + "\"\nBIG -70000\nSAID \"a \"\"b\"\"\"\n",
                  .glyphs = {AwkwardFont().glyphs[0]}};
  const auto valueOf = [](const Module& bytes, std::string_view name) {
    const auto props = ReadBack(bytes).value().props;
    const auto found = std::ranges::find(props, name, &SourceProperty::name);
    return found == props.end() ? std::nullopt : std::optional(found->value);
  };
  using Value = decltype(SourceProperty::value);
  const Module bytes = CompileBdf(AsBdf(font));
  EXPECT_EQ(valueOf(bytes, "LONG"), std::nullopt);
  EXPECT_EQ(valueOf(bytes, "BIG"), Value(-70000));
  EXPECT_EQ(valueOf(bytes, "SAID"), Value("a \"b\""));
  EXPECT_EQ(valueOf(bytes, "RESOLUTION"), Value(104));
  EXPECT_EQ(valueOf(bytes, "FONT"), Value(font.name));
  EXPECT_THAT(std::string(AsText(bytes)), HasSubstr("HV_BADEND"));

  // Seventy more are too many to keep. The surplus is dropped, and the font still compiles with
  // 61.
  for (int i = 0; i < 70; ++i) font.moreProperties += "P" + std::to_string(i) + " 1\n";
  EXPECT_EQ(ReadBack(CompileBdf(AsBdf(font))).value().props.size(), 61u);
}

TEST(BdfReader, reports_each_problem_and_survives_only_the_small_ones) {
  struct Case {
    const char *old, *replacement, *report;
    bool accepted;
  };
  // Each case changes one place in a sound source. "ENCODING -1 65" is refused as already coded
  // because the number after -1 counts as the code, and 65 is taken. A height of 3 leaves the four
  // bitmap rows one too many, and 30000 by 30000 pixels would need 30000 rows of 3750 bytes.
  const Case cases[] = {
      {"ENCODING 65", "ENCODING -1", "line 18:\n  ENCODING    -1. Character skipped", true},
      {"ENCODING 65", "ENCODING 70000", "too large", true},
      {"ENCODING 65", "ENCODING 65\nENCODING 66", "Setting specified more than once", true},
      {"CHARS 6", "CHARS 7", "More characters specified with CHARS than found", true},
      {"ENDFONT\n", "ENDFONT\nrubbish", "Extra lines after ENDFONT ignored", true},
      {"ENCODING 65", "ENCODING -5", "FATAL ERROR: Error in BDF file sample.bdf", false},
      {"ENCODING 102", "ENCODING -1 65", "This character is already coded", false},
      {"DWIDTH 5 0\n", "", "DWIDTH not specified for char", false},
      {"BBX 4 4 0 0", "BBX 4 4 0", "BBX not specified for char", false},
      {"BBX 4 4 0 0", "BBX 4 -4 0 0", "Invalid value", false},
      {"BBX 4 4 0 0", "BBX 30000 30000 0 0", "Out of memory", false},
      {"BBX 4 4 0 0", "BBX 4 3 0 0", "bitmap too big for buffer", false},
      {"CHARS 6", "SWIDTH 1 1", "Bad token in parseMainToken", false},
      {"CHARS 6", "RUBBISH", "Unknown command.", false},
      {"ENDFONT\n", "", "", true},
      {"ENDCHAR\nENDFONT\n", "", "Premature end of file", false},
  };
  for (const Case& c : cases) {
    std::string log;
    // The messages are joined, so a report is found even if it arrives in several calls.
    const auto rec = ReadBdfFont(Replaced(AsBdf(AwkwardFont()), c.old, c.replacement), "sample.bdf",
                                 [&log](std::string_view text) { log += text; });
    EXPECT_EQ(rec.has_value(), c.accepted) << c.replacement;
    EXPECT_THAT(log, HasSubstr(c.report));
  }
}

TEST(FontCompiler, refuses_a_font_without_glyphs_or_with_a_row_above_64_kb) {
  EXPECT_TRUE(CompileBdf(AsBdf({})).empty());
  SampleFont font;
  // A cell of 1000 pixels takes 125 bytes per line, so 256 of them take 32,000, and three lines
  // are already above 64 KB.
  for (int code = 0; code < 256; ++code) font.glyphs.push_back({code, 1000, 0, 0, {"#"}});
  EXPECT_TRUE(CompileBdf(AsBdf(font)).empty());
}

// A row's header, its 257 table entries, and a column of the cell's height for each glyph eight pixels wide and for
// the blank after them: 256 glyphs of 250 rows fill 65,396 bytes, and of 251, 65,653.
TEST(FontCompiler, the_bounds_of_a_font_with_every_character_rule_out_only_what_cannot_compile) {
  for (const int height : {250, 251}) {
    SampleFont font;
    for (int code = 0; code < 256; ++code) {
      font.glyphs.push_back({code, 8, 0, kSampleDescent, std::vector<std::string>(height, "########")});
    }
    const bool fits = height == 250;
    const auto rec = ReadBdfFont(AsBdf(font), "sample.bdf", kQuiet).value();
    // CompileObstacle, the compiler itself and BoundsRuleOutCompiling have to agree on both sides
    // of the limit.
    EXPECT_EQ(CompileObstacle(rec).has_value(), !fits) << height;
    std::string log;
    EXPECT_EQ(CompileFontRows(rec, "", [&log](std::string_view text) { log += text; }).has_value(), fits) << height;
    EXPECT_EQ(log.find("cannot be compiled") != std::string::npos, !fits) << log;

    // All glyphs are alike, so one set of metrics serves as both the largest and the smallest
    // bounds, and the size that follows from them is exact.
    const CharInfoRec square = font.glyphs[0].metrics();
    const FontInfoRec info{.lastCol = 255, .maxbounds = square, .minbounds = square};
    EXPECT_EQ(BoundsRuleOutCompiling(info), !fits) << height;
    // Of characters as narrow as the least bounds, the row would fit.
    EXPECT_FALSE(BoundsRuleOutCompiling({.lastCol = 255, .maxbounds = square, .minbounds = {.ascent = 1}}));
  }
}

TEST(FonReader, refuses_rows_that_disagree_with_the_header) {
  const std::string sound(AsText(CompileBdf(AsBdf({.glyphs = {AwkwardFont().glyphs[0]}}))));
  const auto readable = [](const std::string& bytes) { return ReadBack({bytes.begin(), bytes.end()}).has_value(); };
  // Shows that the module is readable before the edits, so each refusal below comes from its one
  // changed byte or word.
  EXPECT_TRUE(readable(sound));
  EXPECT_FALSE(readable(Replaced(sound, "\xE1\x25\x01", "\xE1\x25\x02")));
  // An octal escape ends after three digits, so this is byte 1 followed by the digit 0, and the
  // edit moves the first row from 0 to 9.
  EXPECT_FALSE(readable(Replaced(sound, "FIRST_ROW\0010", "FIRST_ROW\0019")));
  EXPECT_FALSE(readable(Replaced(sound, "QUORIX_FONT", "QUORIX_font")));
}

// The sanitizers judge this one; a font that does get through must still be whole.
TEST(FontReaders, come_through_cut_and_corrupted_files) {
  SampleFont font = AwkwardFont();
  font.glyphs.resize(4);
  const std::string bdf = AsBdf(font);
  const auto fromBdf = [](const Module& bytes) { return CompileBdf(AsText(bytes)); };
  const auto fromPcf = [](const Module& bytes) { return Compile(ReadPcfFont(bytes)); };
  const auto asItIs = [](const Module& bytes) { return bytes; };
  // Pairs sound bytes with the step that makes a module of them. The third kind is a finished
  // module, so its damage reaches the FON reader directly.
  const std::pair<Module, Module (*)(const Module&)> kinds[] = {
      {{bdf.begin(), bdf.end()}, fromBdf}, {AsPcf(font, {}), fromPcf}, {CompileBdf(bdf), asItIs}};

  std::mt19937 random(1);
  for (const auto& [sound, toModule] : kinds) {
    // A BDF file may stop after any whole character, but never within a bitmap.
    const bool isBdf = &sound == &kinds[0].first;
    // Cuts advance by 7 bytes and stop short of the last 16, so nothing is asked of a file that
    // lacks only its very end.
    for (size_t size = 0; size + 16 < sound.size(); size += 7) {
      const auto cut = ReadBack(toModule(Module(sound.begin(), sound.begin() + size)));
      const std::string_view kept = std::string_view(bdf).substr(0, size);
      // Adding 1 turns npos into 0, so a word that does not occur counts as earlier than one that
      // does. With BITMAP present and no ENDCHAR yet, the cut is inside a bitmap.
      const bool inBitmap = kept.rfind("BITMAP") + 1 > kept.rfind("ENDCHAR\n") + 1;
      if (!isBdf || inBitmap) {
        EXPECT_FALSE(cut) << size;
      }
    }
    for (int round = 0; round < 1000; ++round) {
      Module bytes = sound;
      // Damage stays within the first 1024 bytes. The literal has six characters, and % 7 also
      // reaches its closing NUL, so zero bytes are written too.
      for (int i = 0; i < 3; ++i)
        bytes[random() % std::min<size_t>(bytes.size(), 1024)] = "\xFF\x80\x7F-9\1"[random() % 7];
      if (const auto contents = ReadBack(toModule(bytes))) {
        const FontInfoRec& info = contents->info;
        EXPECT_LE(info.firstRow, info.lastRow);
        // A row is either absent, with no entries, or has one entry for each column.
        EXPECT_THAT(info.rows[0].size(), testing::AnyOf(0, info.lastCol - info.firstCol + 1));
      }
    }
  }
}

}  // namespace
}  // namespace quorix::test
