/*
 * Keeps the installed fonts in two collections: a table of fonts with a definite size, and a list
 * of scalable TrueType names. init_fpe fills them by asking Windows for the faces and then for the
 * fonts of each face. Opening tries the table first and then makes the wanted size from a scalable
 * name, which adds it to the table, so what is listed grows as clients open fonts.
 */
#include "server/fonts/installed/installed_element.h"

#include "server/fonts/font_settings.h"
#include "server/fonts/installed/windows_font.h"
#include "server/fonts/measuring_context.h"
#include "server/fonts/names/name_table.h"

namespace quorix {
namespace {

using namespace win16;

struct WinFontEntryRec {
  std::string name;
  LOGFONT logFont;
};

OpenedFont OpenEntry(const WinFontEntryRec& entry) {
  auto font = MakeWinFontRec(entry.name, entry.logFont);
  return {font ? FontLibResult::Successful : FontLibResult::AllocError, entry.name, font};
}

std::optional<FontInfoRec> DescribeEntry(const WinFontEntryRec& entry) {
  // The whole font is made just to copy its description, and is freed on return.
  const auto font = MakeWinFontRec(entry.name, entry.logFont);
  return font ? std::optional(font->info) : std::nullopt;
}

// It keeps no FontRec: each open makes one, so none carries atoms from before a server reset.
class InstalledFontsElement : public FontPathElementRec {
 public:
  InstalledFontsElement() : FontPathElementRec("") {}

  FontLibResult init_fpe() override {
    // With both kinds off the element still starts, but offers nothing.
    if (!fontSettings.gdiRaster && !fontSettings.trueType) return FontLibResult::Successful;
    const MeasuringContext screen;
    screenDpi_ = screen.dotsPerInch();
    std::vector<std::string> faces;
    EnumFonts(screen.get(), {}, [&faces](const LOGFONT& font, const TEXTMETRIC&, int) {
      faces.push_back(font.lfFaceName);
      return true;
    });
    // The second pass asks by face name, which gives each face's sizes and styles.
    for (const std::string& face : faces) {
      EnumFonts(screen.get(), face, [this](const LOGFONT& font, const TEXTMETRIC& metrics, int type) {
        addEnumeratedFont(font, metrics, type);
        return true;
      });
    }
    return FontLibResult::Successful;
  }

  OpenedFont open_font(ClientRec&, std::string_view name, bool) override {
    const FontPattern pattern(name, ScalableNames::ForFullNames);
    OpenedFont opened = table_.resolve(pattern, OpenEntry);
    // Only a name that the table lacks, and that can be scaled, goes on to the TrueType fonts.
    if (opened.result != FontLibResult::BadFontName || !pattern.isScalable()) return opened;

    const std::string* scalable = pattern.findBest(trueTypeNames_, std::identity());
    const auto entry = scalable ? addTrueTypeSize(*scalable, name) : std::nullopt;
    if (!entry) return {};
    // Windows may make another size than the one asked for. The client then gets an alias to the
    // name of the real font, which addTrueTypeSize has left in the table for the next lookup.
    return pattern.equals(entry->name) ? OpenEntry(*entry) : OpenedFont{FontLibResult::FontNameAlias, entry->name};
  }

  FontLibResult list_fonts(ClientRec&, std::string_view pattern, size_t maxNames,
                           std::vector<std::string>& names) override {
    table_.listNames(FontPattern(pattern, ScalableNames::ForFullNames), maxNames, names);
    const FontPattern scalable(pattern, ScalableNames::ForFullNamesAndStar);
    for (const std::string& name : trueTypeNames_) {
      // `names` may already hold those of earlier elements, so its whole size is held against the
      // limit.
      if (names.size() < maxNames && scalable.matches(name)) names.push_back(name);
    }
    return FontLibResult::Successful;
  }

  std::unique_ptr<FontListing> start_list_fonts_with_info(ClientRec&, std::string_view pattern, size_t,
                                                          ListPurpose purpose) override {
    // Walks the table alone, so a TrueType font appears here only in sizes that have been opened.
    return std::make_unique<TableListing<WinFontEntryRec>>(table_, pattern, purpose, DescribeEntry);
  }

 private:
  void addEnumeratedFont(const LOGFONT& font, const TEXTMETRIC& metrics, int type) {
    const auto nameAs = [&](WindowsNameForm form) {
      return MakeWindowsFontName(metrics, font.lfFaceName, form, screenDpi_);
    };
    if (type & DEVICE_FONTTYPE) return;
    if ((type & RASTER_FONTTYPE) && fontSettings.gdiRaster) {
      const std::string name = nameAs(WindowsNameForm::Raster);
      const std::string variant = nameAs(WindowsNameForm::RasterVariant);
      table_.fonts.push_back({name, font});
      // The rounded name leads to the true one, and is needless when both are equal.
      if (variant != name) table_.aliases.push_back({variant, name});
    } else if ((type & TRUETYPE_FONTTYPE) && fontSettings.trueType) {
      trueTypeNames_.push_back(nameAs(WindowsNameForm::ScalableTrueType));
    }
  }

  // The entry is named for the font that Windows made, which need not be quite the size asked for.
  std::optional<WinFontEntryRec> addTrueTypeSize(std::string_view scalableName, std::string_view wanted) {
    LOGFONT logFont = XlfdToLogFont(scalableName);
    MergeXlfdIntoLogFont(wanted, screenDpi_, logFont);
    // Keeps GDI from answering with a raster font of the same face.
    logFont.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    const Owned font(CreateFontIndirect(logFont));
    if (!font) return std::nullopt;

    const MeasuringContext context(font);
    const WinFontEntryRec entry{MakeWindowsFontName(GetTextMetrics(context.get()), GetTextFace(context.get()),
                                                    WindowsNameForm::TrueType, screenDpi_),
                                logFont};
    // Two requests can end in the same font, which is entered once.
    if (!FontPattern(entry.name).findEqual(table_.fonts, &WinFontEntryRec::name)) table_.fonts.push_back(entry);
    return entry;
  }

  NameTable<WinFontEntryRec> table_;
  std::vector<std::string> trueTypeNames_;
  int screenDpi_ = 0;
};

}  // namespace

std::unique_ptr<FontPathElementRec> MakeInstalledFontsElement() { return std::make_unique<InstalledFontsElement>(); }

}  // namespace quorix
