// One TrueType file, measured and drawn through FreeType in the Windows character set, without smoothing.

#ifndef QUORIX_PLATFORM_GDI_TEXT_TRUETYPE_FILE_H
#define QUORIX_PLATFORM_GDI_TEXT_TRUETYPE_FILE_H

#include <memory>
#include <string>

#include "platform/gdi/text/typeface.h"

struct FT_FaceRec_;

namespace win16::gdi {

class TrueTypeFile {
 public:
  static constexpr int kMaxSize = 512;

  explicit TrueTypeFile(const std::string& path);
  explicit operator bool() const { return face_ != nullptr; }

  // Sizes are character heights in pixels. This is the size for a LOGFONT's height.
  int sizeFor(int height) const;
  TEXTMETRIC measure(int size);
  // Fills in the glyphs of a typeface that has its metrics from the latest `measure`.
  void draw(Typeface& typeface);

 private:
  struct Close {
    void operator()(FT_FaceRec_* face) const;
  };

  int scaled(int units, int size) const;
  bool load(int code, int flags);

  std::unique_ptr<FT_FaceRec_, Close> face_;
};

}  // namespace win16::gdi

#endif  // QUORIX_PLATFORM_GDI_TEXT_TRUETYPE_FILE_H
