// A TrueType face at one size, rendered by FreeType with its own hints and without smoothing. The advances are the
// face's widths scaled to the size, without the hints.

#ifndef QUORIX_TOOLS_FONTS_OUTLINE_FACE_H
#define QUORIX_TOOLS_FONTS_OUTLINE_FACE_H

#include <filesystem>
#include <memory>
#include <optional>

#include "tools/fonts/bitmap_font.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace quorix::tools {

class OutlineFace {
 public:
  // The sizes are pixels to the em. Throws std::runtime_error when the file is no font.
  OutlineFace(const std::filesystem::path& file, int emWidth, int emHeight);

  // Nothing when the face lacks the character.
  std::optional<Glyph> render(char32_t character) const;

  int ascent() const;
  int descent() const;

 private:
  std::unique_ptr<FT_LibraryRec_, int (*)(FT_LibraryRec_*)> library_;
  FT_FaceRec_* face_ = nullptr;  // The library owns it.
};

}  // namespace quorix::tools

#endif  // QUORIX_TOOLS_FONTS_OUTLINE_FACE_H
