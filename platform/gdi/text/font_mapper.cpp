// The font files that programs have added, and the choice of a typeface for a logical font.

#include <cstdlib>

#include "platform/gdi/text/typeface.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/text.h"

namespace win16 {
namespace {

using gdi::Typeface;

// `path` is in normal form, and `additions` counts the calls of AddFontResource that have not been
// undone. The typefaces are shared with the fonts mapped to them, so they outlive the entry while
// such a font exists.
struct AddedFile {
  std::filesystem::path path;
  std::vector<std::shared_ptr<const Typeface>> typefaces;
  std::filesystem::file_time_type written;
  int additions = 0;
};

// The latest addition comes first.
std::vector<AddedFile> addedFiles;

// The spelling that was added is looked for first, since a font's owner removes it while freeing memory and finding
// the normal form takes some.
auto FindAdded(const std::filesystem::path& file) {
  const auto exact = std::ranges::find(addedFiles, file, &AddedFile::path);
  if (exact != addedFiles.end()) return exact;
  return std::ranges::find(addedFiles, file.lexically_normal(), &AddedFile::path);
}

std::vector<std::shared_ptr<const Typeface>> ReadFontFile(const std::filesystem::path& file) {
  std::vector<std::shared_ptr<const Typeface>> typefaces;
  const Library module(file.string());
  for (const int id : ListResources(module.get(), RT_FONT)) {
    // A resource that cannot be found becomes an empty one, which ReadRasterFont turns down. It
    // copies the bytes it accepts, so the glyph bits do not depend on the module.
    auto typeface = gdi::ReadRasterFont(FindResource(module.get(), id, RT_FONT).value_or(Bytes()));
    if (typeface) typefaces.push_back(std::move(typeface));
  }
  return typefaces;
}

std::shared_ptr<const Typeface> Map(const LOGFONT& wanted) {
  std::shared_ptr<const Typeface> best;
  for (const AddedFile& file : addedFiles) {
    for (const auto& typeface : file.typefaces) {
      if (!gdi::SameFace(typeface->name, wanted.lfFaceName)) continue;
      // Only a strictly better fit replaces the choice, so on a tie the file that was added last
      // wins.
      if (!best || gdi::Misfit(wanted, typeface->metrics) < gdi::Misfit(wanted, best->metrics)) best = typeface;
    }
  }
  return best ? best : gdi::InstalledTypeface(wanted);
}

}  // namespace

bool gdi::SameFace(std::string_view a, std::string_view b) {
  // ReadRasterFont cuts names to the same length, so a longer name in a request still finds its
  // face.
  return EqualsIgnoringCase(a.substr(0, LF_FACESIZE - 1), b.substr(0, LF_FACESIZE - 1));
}

std::array<int64_t, 4> gdi::Misfit(const LOGFONT& wanted, const TEXTMETRIC& offered) {
  // A request of 0 means that any value will do.
  const auto distance = [](int64_t asked, int64_t got) { return asked == 0 ? 0 : std::abs(asked - got); };
  // A negative height asks for the characters without their internal leading. For -13, a font 16
  // high with a leading of 3 gives 3 - 16 = -13, an exact match.
  const int height = wanted.lfHeight < 0 ? offered.tmInternalLeading - offered.tmHeight : offered.tmHeight;
  // Arrays compare element by element, so height outweighs width, then weight, then italic.
  return {distance(wanted.lfHeight, height), distance(wanted.lfWidth, offered.tmAveCharWidth),
          distance(wanted.lfWeight, offered.tmWeight), wanted.lfItalic != offered.tmItalic};
}

const Typeface& gdi::TypefaceOf(Font& font) {
  // Map falls back on InstalledTypeface, which returns a typeface even if no font file opens, so
  // the result can be dereferenced.
  if (!font.typeface) font.typeface = Map(font.wanted);
  return *font.typeface;
}

int AddFontResource(const std::filesystem::path& file) {
  const auto known = FindAdded(file);
  // Working on a copy leaves the known entry as it was if the file now yields no typefaces.
  AddedFile added = known != addedFiles.end() ? *known : AddedFile{file.lexically_normal()};
  // A file that has been written again since it was added is decoded again.
  std::error_code unreadable;
  const auto written = std::filesystem::last_write_time(file, unreadable);
  if (added.additions == 0 || written != added.written) added.typefaces = ReadFontFile(file);
  if (added.typefaces.empty()) return 0;

  added.written = written;
  ++added.additions;
  // The erasure comes before the insertion, which would invalidate `known`. Moving the entry to
  // the front makes Map prefer it.
  if (known != addedFiles.end()) addedFiles.erase(known);
  addedFiles.insert(addedFiles.begin(), std::move(added));
  return static_cast<int>(addedFiles.front().typefaces.size());
}

bool RemoveFontResource(const std::filesystem::path& file) {
  const auto known = FindAdded(file);
  if (known == addedFiles.end()) return false;
  // As many removals as additions are needed before the file goes.
  if (--known->additions == 0) addedFiles.erase(known);
  return true;
}

HFONT CreateFontIndirect(const LOGFONT& wanted) { return gdi::Add<HFONT>(gdi::Font{wanted, Map(wanted)}); }

std::optional<LOGFONT> GetObject(HFONT font) {
  const auto* found = gdi::Find<gdi::Font>(font);
  if (!found) return std::nullopt;
  return found->wanted;
}

}  // namespace win16
