/*
 * Tests fonts from the file to the drawn pixels. Small helpers build a font module in memory and
 * write it to a temporary file, which is added, chosen by name and weight, drawn and removed
 * again. The other tests feed damaged fonts to the reader and look up the installed fonts by their
 * own descriptions.
 */
#include <fstream>
#include <set>

#include "platform/gdi/text/typeface.h"
#include "tests/platform/gdi/canvas.h"

namespace win16 {
namespace {

template <class T>
void Put(std::vector<uint8_t>& bytes, size_t at, T value) {
  // Overwrites bytes in place and does not grow the vector, so it must already be long enough.
  // Copying bytes also allows odd offsets.
  std::ranges::copy(BytesOf(value), bytes.begin() + static_cast<ptrdiff_t>(at));
}

// Two rows high: code 0 is ten pixels wide and code 1, the default, three.
std::vector<uint8_t> RasterFont(uint16_t weight) {
  std::vector<uint8_t> font(144);
  Put<uint16_t>(font, 0, 0x200);
  Put<uint16_t>(font, 74, 1);
  Put<uint16_t>(font, 83, weight);
  Put<uint16_t>(font, 88, 2);
  Put(font, 95, std::array<uint8_t, 3>{0, 1, 1});
  Put<uint32_t>(font, 105, 136);
  // Each pair is a glyph's width and the offset of its bits. The two glyphs take four and two
  // bytes from 130 on, so the name starts at 136, the offset stored at 105.
  Put(font, 118, std::array<uint16_t, 4>{10, 130, 3, 134});
  Put(font, 130, std::array<uint8_t, 10>{0xFF, 0x80, 0xFF, 0x40, 0x40, 0xA0, 'T', 'i', 'n', 'y'});
  return font;
}

// A module with a regular and a bold font.
std::filesystem::path WriteFontFile() {
  std::vector<uint8_t> file(256);
  Put(file, 0, std::array{'M', 'Z'});
  Put<uint32_t>(file, 60, 64);
  Put(file, 64, std::array{'N', 'E'});
  Put(file, 64 + 36, std::array<uint16_t, 2>{64, 128});
  // Offsets and lengths count units of 1 << 4 bytes: the fonts start at 16 * 16 = 256 and 25 * 16
  // = 400, and each is 9 * 16 = 144 bytes long. A change to the size of RasterFont must be
  // repeated here.
  Put(file, 128, std::array<uint16_t, 17>{4, 0x8008, 2, 0, 0, 16, 9, 0, 0x8001, 0, 0, 25, 9, 0, 0x8002, 0, 0});
  for (const uint16_t weight : {400, 700}) std::ranges::copy(RasterFont(weight), std::back_inserter(file));
  // The process number keeps test processes that run side by side from sharing a file.
  const auto path = std::filesystem::path(testing::TempDir()) / ("tiny" + std::to_string(getpid()) + ".fon");
  std::ofstream(path, std::ios::binary) << AsText(file);
  return path;
}

TEXTMETRIC Choose(HDC hdc, const LOGFONT& wanted) {
  SelectObject(hdc, Owned(CreateFontIndirect(wanted)));
  return GetTextMetrics(hdc);
}

TEST(Text, an_added_font_is_mapped_drawn_and_removed) {
  OpenDisplay(8, 8, 24);
  const std::filesystem::path file = WriteFontFile();
  ASSERT_EQ(AddFontResource(file), 2);
  ASSERT_EQ(AddFontResource(file), 2);
  // Added twice and removed once, the font must still be available.
  ASSERT_TRUE(RemoveFontResource(file));

  for (const int depth : {24, 1}) {
    const Canvas canvas(20, 4, depth);
    EXPECT_EQ(Choose(canvas, {.lfWeight = 600, .lfFaceName = "tINY"}).tmWeight, 700);
    SetTextColor(canvas, kWhite);
    SetBkMode(canvas, TRANSPARENT);
    // The length is given because the text begins with a zero byte. The advances place the glyphs
    // at -1, 3 and 17, and the unknown '?' is drawn as the default glyph.
    ExtTextOut(canvas, -1, 0, 0, {}, std::string_view("\0\1?", 3), std::array{4, 14, 0});
    SetTextAlign(canvas, TA_BASELINE);
    SetBkMode(canvas, OPAQUE);
    SetTextColor(canvas, kBlack);
    ExtTextOut(canvas, 2, 3, ETO_CLIPPED, {0, 0, 7, 4}, "\1\1");
    EXPECT_EQ(canvas.picture(), (std::vector<std::string>{"#########.........#.",  //
                                                          "...#.#..#........#.#",  //
                                                          "..#.##..............",  //
                                                          "...#..#............."}));
  }

  ASSERT_TRUE(RemoveFontResource(file));
  const Owned dc(CreateCompatibleDC());
  Choose(dc, {.lfFaceName = "Tiny"});
  EXPECT_NE(GetTextFace(dc), "Tiny");
  std::filesystem::remove(file);
}

TEST(Text, a_font_that_is_cut_short_is_refused) {
  const std::vector<uint8_t> font = RasterFont(400);
  EXPECT_TRUE(gdi::ReadRasterFont(font));
  for (size_t size = 0; size < 136; ++size) EXPECT_FALSE(gdi::ReadRasterFont(Bytes(font).first(size))) << size;
  std::vector<uint8_t> wild = font;
  // Moves the first glyph's bits to 141. Ten pixels by two rows need four bytes, which would end
  // at 145, beyond the 144 of the font.
  Put<uint16_t>(wild, 120, 141);
  EXPECT_FALSE(gdi::ReadRasterFont(wild));
}

TEST(Text, each_installed_font_maps_back_to_itself_and_has_ink) {
  OpenDisplay(8, 8, 24);
  const Canvas canvas(40, 40, 1);
  std::set<std::string> faces;
  // Insertion fails for a face seen before, which returns false and ends the listing.
  EnumFonts(canvas, "",
            [&](const LOGFONT& font, const TEXTMETRIC&, int) { return faces.insert(font.lfFaceName).second; });
  for (const char* face : {"System", "Helv", "MS Sans Serif", "Terminal", "Courier New"})
    EXPECT_TRUE(faces.contains(face));

  for (const std::string& face : faces) {
    EnumFonts(canvas, face, [&](const LOGFONT& font, const TEXTMETRIC& listed, int) {
      const TEXTMETRIC got = Choose(canvas, font);
      EXPECT_EQ(std::tuple(got.tmHeight, got.tmWeight, got.tmItalic),
                std::tuple(listed.tmHeight, listed.tmWeight, listed.tmItalic))
          << face;
      PatBlt(canvas, 0, 0, 40, 40, WHITENESS);
      TextOut(canvas, 2, 2, "g");
      EXPECT_GT(std::ranges::count(canvas.read().values, 0u), 8) << face;
      return true;
    });
  }
  // A negative height asks for the character height without internal leading.
  const TEXTMETRIC terminal = Choose(canvas, {.lfHeight = -12, .lfWeight = FW_MEDIUM, .lfFaceName = "Terminal"});
  EXPECT_EQ(terminal.tmHeight - terminal.tmInternalLeading, 12);
  EXPECT_EQ(terminal.tmWeight, FW_NORMAL);
  EXPECT_EQ(GetTextExtentPoint(canvas, "iW").cx, 2 * terminal.tmAveCharWidth);
}

}  // namespace
}  // namespace win16
