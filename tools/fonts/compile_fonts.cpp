// compile_fonts SOURCE OUTPUT
// Compiles the BDF files in SOURCE as the program's own fonts, and those in SOURCE/FONTS as ordinary ones, with the
// server's own reader and compiler. One run does both, so that no two fonts come to share a Windows face.

#include <algorithm>
#include <iostream>
#include <map>
#include <stdexcept>
#include <utility>

#include "platform/kernel/files.h"
#include "server/fonts/compiler/bdf_reader.h"
#include "server/fonts/compiler/fon_writer.h"

namespace quorix::tools {
namespace {

namespace fs = std::filesystem;

class FolderCompiler {
 public:
  void compileFolder(const fs::path& source, const fs::path& output, std::string_view marker, const char* extension) {
    std::vector<fs::path> files{fs::directory_iterator(source), fs::directory_iterator()};
    std::ranges::sort(files);
    fs::create_directories(output);
    for (const fs::path& file : files) {
      if (file.extension() == ".bdf" && !compile(file, output / file.filename().replace_extension(extension), marker)) {
        throw std::runtime_error("cannot compile " + file.string());
      }
    }
  }

 private:
  bool compile(const fs::path& source, const fs::path& output, std::string_view marker) {
    const CompileLog log = [](std::string_view text) { std::cerr << text; };
    const auto rec = ReadBdfFont(win16::ReadFile(source).value_or(""), source.native(), log);
    if (!rec) return false;
    const auto font = CompileFontRows(*rec, source.native(), log, [&](std::string_view face, int cellHeight) {
      const auto owner = faceOwners_.find({std::string(face), cellHeight});
      return owner != faceOwners_.end() && owner->second != rec->fontName;
    });
    if (!font) return false;
    faceOwners_[{font->faceName, font->cellHeight}] = font->fontName;
    return WriteFonFile(*font, output, log, marker);
  }

  std::map<std::pair<std::string, int>, std::string> faceOwners_;
};

void CompileFonts(const fs::path& source, const fs::path& output) {
  FolderCompiler compiler;
  compiler.compileFolder(source, output, fon::kInternalFontMarker, ".FON");
  compiler.compileFolder(source / "FONTS", output / "FONTS", fon::kFontMarker, ".fon");
}

}  // namespace
}  // namespace quorix::tools

int main(int argc, char** argv) try {
  if (argc != 3) throw std::runtime_error("expected SOURCE OUTPUT");
  quorix::tools::CompileFonts(argv[1], argv[2]);
} catch (const std::exception& error) {
  std::cerr << "compile_fonts: " << error.what() << '\n';
  return 1;
}
