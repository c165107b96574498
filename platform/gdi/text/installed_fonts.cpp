// The fonts that are installed with the system, all made from the Liberation and DejaVu files.

#include <map>

#include "platform/gdi/core/device_context.h"
#include "platform/gdi/text/truetype_file.h"

namespace win16 {
namespace gdi {
namespace {

constexpr std::string_view kFontFolder = "/usr/share/fonts/truetype/";

// Having no sizes is what marks a family as scalable. The order of files and sizes matters:
// EnumFonts shows the first of each as the sample of its family, and InstalledTypeface prefers the
// earlier one on a tie.
struct Family {
  bool scalable() const { return sizes.empty(); }

  std::string_view name;
  uint8_t kind;
  std::vector<std::string> files;
  std::vector<int> sizes;  // The character heights of a raster face.
};

std::vector<std::string> Liberation(const std::string& name,
                                    std::vector<std::string> styles = {"Regular", "Bold", "Italic", "BoldItalic"}) {
  // "Sans" and "Bold" become "liberation2/LiberationSans-Bold.ttf", relative to kFontFolder.
  for (std::string& style : styles) style = "liberation2/Liberation" + name + "-" + style + ".ttf";
  return styles;
}

std::vector<std::string> DejaVu(const std::string& name) {
  // There is no italic file here, so an italic request for these families gets an upright one.
  return {"dejavu/DejaVu" + name + ".ttf", "dejavu/DejaVu" + name + "-Bold.ttf"};
}

const std::vector<Family>& Families() {
  static const std::vector<Family> families = {
      {"System", FF_SWISS, Liberation("Sans", {"Bold"}), {13}},
      {"MS Sans Serif", FF_SWISS, Liberation("Sans", {"Regular", "Bold"}), {11, 13, 16, 19, 24}},
      {"Helv", FF_SWISS, Liberation("Sans", {"Regular", "Bold"}), {11, 13, 16, 19, 24}},
      {"Terminal", FF_MODERN, DejaVu("SansMono"), {12, 10, 15, 18}},
      {"Courier New", FF_MODERN, Liberation("Mono")},
      {"Liberation Sans", FF_SWISS, Liberation("Sans")},
      {"Liberation Serif", FF_ROMAN, Liberation("Serif")},
      {"DejaVu Sans", FF_SWISS, DejaVu("Sans")},
      {"DejaVu Sans Mono", FF_MODERN, DejaVu("SansMono")},
      {"DejaVu Serif", FF_ROMAN, DejaVu("Serif")},
  };
  return families;
}

// The result points into the static table and stays valid. It is null for an unknown name.
const Family* FindFamily(std::string_view name) {
  const auto found =
      std::ranges::find_if(Families(), [name](const Family& family) { return SameFace(family.name, name); });
  return found == Families().end() ? nullptr : &*found;
}

const Family& FamilyFor(const LOGFONT& wanted) {
  if (const Family* named = FindFamily(wanted.lfFaceName)) return *named;
  // The upper four bits hold the family kind and the lower ones the pitch.
  const int kind = wanted.lfPitchAndFamily & 0xF0;
  // The three names used as substitutes must stay in Families(), since the pointers are
  // dereferenced without a test.
  if (wanted.lfPitchAndFamily & FIXED_PITCH || kind == FF_MODERN) return *FindFamily("Courier New");
  return *FindFamily(kind == FF_ROMAN ? "Liberation Serif" : "Liberation Sans");
}

// One style of a family at one size.
struct Offer {
  std::string path;
  int size;
  TEXTMETRIC metrics;
};

// A scalable family is offered at `height`, a raster one at each of its sizes.
std::vector<Offer> Offers(const Family& family, int height) {
  std::vector<Offer> offers;
  for (const std::string& name : family.files) {
    const std::string path = std::string(kFontFolder) + name;
    TrueTypeFile file(path);
    // A font file that is not installed just drops out of the choice.
    if (!file) continue;
    for (const int size : family.scalable() ? std::vector{file.sizeFor(height)} : family.sizes) {
      TEXTMETRIC metrics = file.measure(size);
      // The pitch bits set by `measure` are kept, as Describe reads them later.
      metrics.tmPitchAndFamily |= family.kind | (family.scalable() ? TMPF_TRUETYPE : 0);
      metrics.tmDigitizedAspectX = metrics.tmDigitizedAspectY = kDotsPerInch;
      offers.push_back({path, size, metrics});
    }
  }
  return offers;
}

// Typefaces are shared while in use. The map holds weak pointers, so the glyphs are freed with the
// last font that uses them and drawn again on the next request. The family name is part of the key
// because it is stored in the typeface: "Helv" and "MS Sans Serif" use the same files but must
// report different names.
std::shared_ptr<const Typeface> Drawn(const Family& family, const Offer& offer) {
  static std::map<std::tuple<std::string_view, std::string, int>, std::weak_ptr<const Typeface>> inUse;
  auto& known = inUse[{family.name, offer.path, offer.size}];
  if (auto typeface = known.lock()) return typeface;

  auto typeface = std::make_shared<Typeface>(Typeface{std::string(family.name), offer.metrics});
  if (TrueTypeFile file(offer.path); file) {
    // The file has been opened anew and `draw` is passed no size, so `measure` is called first,
    // for its effect and not its result.
    file.measure(offer.size);
    file.draw(*typeface);
  }
  // If the file could not be opened this time, the typeface is still returned, with its metrics
  // but without drawn glyphs.
  known = typeface;
  return typeface;
}

LOGFONT Describe(const Family& family, const TEXTMETRIC& metrics) {
  // The pitch comes from the measured font and not from the family table.
  const uint8_t pitch = metrics.tmPitchAndFamily & TMPF_VARIABLE_PITCH ? VARIABLE_PITCH : FIXED_PITCH;
  return {.lfHeight = metrics.tmHeight,
          .lfWidth = metrics.tmAveCharWidth,
          .lfWeight = metrics.tmWeight,
          .lfItalic = metrics.tmItalic,
          .lfPitchAndFamily = static_cast<uint8_t>(family.kind | pitch),
          .lfFaceName = std::string(family.name)};
}

}  // namespace

std::shared_ptr<const Typeface> InstalledTypeface(const LOGFONT& wanted) {
  const Family& family = FamilyFor(wanted);
  const std::vector<Offer> offers = Offers(family, wanted.lfHeight);
  // Callers dereference the result, so without any font file they get a nameless typeface one
  // pixel high instead of null.
  if (offers.empty())
    return std::make_shared<Typeface>(Typeface{"", {.tmHeight = 1, .tmAscent = 1, .tmAveCharWidth = 1}});

  // The styles of a scalable family are all of the right size already.
  const LOGFONT criteria =
      family.scalable() ? LOGFONT{.lfWeight = wanted.lfWeight, .lfItalic = wanted.lfItalic} : wanted;
  // The first of equal offers wins. A request for "Courier New" with weight 0 and no italic fits
  // Regular and Bold equally well, and gets Regular because it is listed first.
  return Drawn(family,
               std::ranges::min(offers, {}, [&](const Offer& offer) { return Misfit(criteria, offer.metrics); }));
}

}  // namespace gdi

bool EnumFonts(HDC hdc, std::string_view face,
               const std::function<bool(const LOGFONT&, const TEXTMETRIC&, int)>& visit) {
  if (!gdi::FindDC(hdc)) return false;
  // The family is copied because the lists are cut short below, which must not touch the shared
  // table.
  for (gdi::Family family : gdi::Families()) {
    // Without a face name each family is shown by one style at one size. With a name, all its
    // styles and sizes are visited.
    if (face.empty()) {
      family.files.resize(1);
      if (!family.scalable()) family.sizes.resize(1);
    } else if (!gdi::SameFace(family.name, face)) {
      continue;
    }
    const int type = family.scalable() ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
    for (const gdi::Offer& offer : gdi::Offers(family, 0)) {
      // False means that the visitor stopped or the device context is unknown. A face that matches
      // no family still ends in true, without a visit.
      if (!visit(gdi::Describe(family, offer.metrics), offer.metrics, type)) return false;
    }
  }
  return true;
}

}  // namespace win16
