// render_fonts DEJAVU_FOLDER LIBERATION_FOLDER CURSOR_SHAPES OUTPUT
// Writes the shipped fonts as BDF files: the program's own two into OUTPUT, the rest and fonts.ali into OUTPUT/FONTS.

#include <algorithm>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "platform/kernel/files.h"
#include "tools/fonts/cursor_font.h"
#include "tools/fonts/text_fonts.h"

namespace quorix::tools {
namespace {

namespace fs = std::filesystem;

// The second of each pair is a file stem, not a font name, and must match in full. An alias whose
// font is not in the list is left out without an error.
constexpr std::pair<const char*, const char*> kAliasesByFile[] = {
    {"fixed", "6x13"},
    {"variable", "sans-bold-r-12"},
    {"nil2", "5x7"},
};

void WriteFile(const fs::path& path, std::string_view text) {
  // The flush makes a failed write show in the stream's state before it is tested; when the file
  // closes, nobody would see it.
  if (!(std::ofstream(path, std::ios::binary) << text << std::flush)) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

std::string AliasFile(const std::vector<ShippedFont>& fonts) {
  std::string text = "! Each line holds a name that programs ask for, and the font that answers to it.\n";
  const auto add = [&text](const std::string& alias, const ShippedFont& shipped) {
    text += alias + " \"" + shipped.font.name + "\"\n";
  };
  for (const ShippedFont& shipped : fonts) {
    for (const auto& [alias, fileStem] : kAliasesByFile) {
      if (shipped.fileStem == fileStem) add(alias, shipped);
    }
    for (const std::string& alias : shipped.aliases) add(alias, shipped);
  }
  return text;
}

void RenderFonts(const fs::path& dejaVu, const fs::path& liberation, const fs::path& shapesFile,
                 const fs::path& output) {
  const auto shapes = win16::ReadFile(shapesFile);
  if (!shapes) throw std::runtime_error("cannot read " + shapesFile.string());
  std::vector<ShippedFont> fonts = MakeCellFonts(dejaVu);
  std::ranges::move(MakeFamilyFonts(dejaVu, liberation), std::back_inserter(fonts));
  // The cursor font has to stay last and the cell fonts first: below, FIXED.bdf is taken from the
  // front of the list and CURSOR.bdf from the back.
  fonts.push_back({"cursor", MakeCursorFont(*shapes)});
  for (ShippedFont& shipped : fonts) CoverGlyphs(shipped.font);

  const fs::path folder = output / "FONTS";
  fs::create_directories(folder);
  WriteFile(output / "FIXED.bdf", BdfText(fonts.front().font));
  WriteFile(output / "CURSOR.bdf", BdfText(fonts.back().font));
  // The first and the last font are written a second time here, under their own stems, so that
  // they are among the ordinary fonts too.
  for (const ShippedFont& shipped : fonts) WriteFile(folder / (shipped.fileStem + ".bdf"), BdfText(shipped.font));
  WriteFile(folder / "fonts.ali", AliasFile(fonts));
}

}  // namespace
}  // namespace quorix::tools

int main(int argc, char** argv) try {
  if (argc != 5) throw std::runtime_error("expected DEJAVU_FOLDER LIBERATION_FOLDER CURSOR_SHAPES OUTPUT");
  quorix::tools::RenderFonts(argv[1], argv[2], argv[3], argv[4]);
} catch (const std::exception& error) {
  std::cerr << "render_fonts: " << error.what() << '\n';
  return 1;
}
