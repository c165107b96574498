#include "server/fonts/directory/fon_font.h"

#include <algorithm>
#include <list>

#include "platform/gdi/objects.h"
#include "platform/user/messages.h"
#include "server/fonts/names/logical_fonts.h"

namespace quorix {
namespace {

using namespace win16;

constexpr int kMostRowFonts = 150, kRowFontsAfterTrim = 119;
constexpr int kNewRowAge = 1000, kGreatestAge = 65535;
constexpr size_t kMaxBaseFace = 29;

class FonFont;

// From the least to the most recently used.
std::list<FonFont*> multiRowFonts;
int rowFontCount = 0;

class FonFont : public FontRec {
 public:
  // It takes over one addition of the file.
  FonFont(std::filesystem::path file, const LOGFONT& logFont, FontInfoRec fontInfo)
      : file_(std::move(file)), logFont_(logFont), whole_(CreateFontIndirect(logFont)) {
    info = std::move(fontInfo);
    hfont = whole_;
    if (info.lastRow == 0) return;
    rows_.resize(info.lastRow + 1);
    place_ = multiRowFonts.insert(multiRowFonts.end(), this);
  }

  ~FonFont() override {
    for (const RowFont& row : rows_) rowFontCount -= static_cast<bool>(row.handle);
    if (!rows_.empty()) multiRowFonts.erase(place_);
    RemoveFontResource(file_);
  }

  HFONT get_row_font(uint8_t number) override {
    if (number == 0 || rows_.empty()) return hfont;
    if (number >= rows_.size()) return {};
    RowFont& row = rows_[number];
    if (row.handle) {
      row.age = std::min(row.age + 1, kGreatestAge);
      ++row.uses;
    } else {
      createRowFont(number);
    }
    multiRowFonts.splice(multiRowFonts.end(), multiRowFonts, place_);
    return row.handle;
  }

  void release_row_font(uint8_t number) override {
    if (number < rows_.size() && rows_[number].uses > 0) --rows_[number].uses;
  }

 private:
  struct RowFont {
    Owned<HFONT> handle;
    int uses = 0;
    int age = 0;  // Grows with use, and shrinks at each trim that the handle survives.
  };

  void createRowFont(uint8_t number) {
    if (rowFontCount >= kMostRowFonts) TrimRowFontCache();
    LOGFONT rowFont = logFont_;
    rowFont.lfFaceName = fon::RowFaceName(logFont_.lfFaceName.substr(0, kMaxBaseFace), number);
    Owned handle(CreateFontIndirect(rowFont));
    if (!handle) return;
    rows_[number] = {std::move(handle), 1, kNewRowAge};
    ++rowFontCount;
  }

  // The handle that is about to be made counts as well.
  static bool TrimmedEnough() { return rowFontCount + 1 <= kRowFontsAfterTrim; }

  static void TrimRowFontCache() {
    for (const int threshold : {1, 10, 100, 1000, 10000, 100000}) {
      for (FonFont* font : multiRowFonts) font->trimRows(threshold);
    }
  }

  void trimRows(int threshold) {
    for (auto row = rows_.rbegin(); row != rows_.rend() && !TrimmedEnough(); ++row) {
      if (row->handle && row->uses == 0 && row->age < threshold) {
        row->handle.reset();
        --rowFontCount;
      }
      row->age = std::max(row->age - threshold, 0);
    }
  }

  std::filesystem::path file_;
  LOGFONT logFont_;
  Owned<HFONT> whole_;
  std::vector<RowFont> rows_;  // Empty for a font of one row.
  std::list<FonFont*>::iterator place_;
};

}  // namespace

std::shared_ptr<FontRec> AddFonToWindows(const std::filesystem::path& file, const FonIdentity& identity,
                                         FontInfoRec info) {
  if (AddFontResource(file) == 0) return nullptr;
  LOGFONT logFont = XlfdToLogFont(identity.logFontName);
  logFont.lfFaceName = identity.face;  // The name cannot tell a dash from a tilde.
  auto font = std::make_shared<FonFont>(file, logFont, std::move(info));
  SendMessage(HWND_BROADCAST, WM_FONTCHANGE);
  return font->hfont ? font : nullptr;
}

}  // namespace quorix
