/*
 * Makes X fonts from LOGFONTs and writes the names under which they are offered. MakeWinFontRec
 * creates the GDI font, reads its metrics through a measuring context, fills the rows, adds the
 * properties and last computes the bounds, which need the rows. MakeWindowsFontName works from
 * metrics and a face name alone, so enumerated fonts can be named without being created.
 */
#include "server/fonts/installed/windows_font.h"

#include "server/fonts/font_info.h"
#include "server/fonts/measuring_context.h"
#include "server/fonts/names/font_pattern.h"
#include "server/fonts/names/logical_fonts.h"

namespace quorix {
namespace {

using namespace win16;

class WindowsFont : public FontRec {
 public:
  // `hfont` is a plain copy of the handle that `handle_` owns, so it is good only as long as this
  // object.
  explicit WindowsFont(const LOGFONT& logFont) : handle_(CreateFontIndirect(logFont)) { hfont = handle_; }

  // All characters lie in row 0, so no other row has a font.
  HFONT get_row_font(uint8_t row) override { return row == 0 ? hfont : HFONT{}; }
  void release_row_font(uint8_t) override {}

 private:
  Owned<HFONT> handle_;
};

int Decipoints(const TEXTMETRIC& metrics, int dotsPerInch) {
  // The height without internal leading is turned into twips and then halved, since a tenth of a
  // point is two twips. With 12 pixels left at 96 dots per inch that is 12 * 15 / 2 = 90, or 9
  // points. A resolution of 0 gives 0 instead of a division by zero.
  return dotsPerInch > 0 ? (metrics.tmHeight - metrics.tmInternalLeading) * (kTwipsPerInch / dotsPerInch) / 2 : 0;
}

// Fonts outside the ANSI set do not state their weight well, so it is guessed from their proportions.
int VariantWeight(const TEXTMETRIC& metrics) {
  if (metrics.tmCharSet == ANSI_CHARSET || metrics.tmAscent <= 0) return metrics.tmWeight;
  const int weight = metrics.tmAveCharWidth * 1000 / metrics.tmAscent;
  if (metrics.tmPitchAndFamily == 0) return weight;
  // A width of 6 to an ascent of 12 gives 500 and so normal; 9 to 12 gives 750 and so bold.
  return weight > FW_BOLD ? FW_BOLD : FW_NORMAL;
}

std::string_view CharsetFields(uint8_t charSet) {
  // Each answer holds the last two fields of the name, joined by their hyphen.
  if (charSet == ANSI_CHARSET) return "ansi-1";
  return charSet == SYMBOL_CHARSET ? "symbol-fontspecific" : "mswin-fontspecific";
}

std::vector<SourceProperty> MakeWindowsFontProperties(std::string_view name, const LOGFONT& logFont,
                                                      const TEXTMETRIC& metrics, std::string_view face) {
  std::vector<SourceProperty> props;
  const auto text = [&props](const char* property, std::string_view value) {
    // A field that says nothing makes no property.
    if (!value.empty() && value != "*") props.push_back({property, std::string(value)});
  };
  const auto number = [&props](const char* property, int value) { props.push_back({property, value}); };
  const NameFields fields(name);
  const bool ansi = logFont.lfCharSet == ANSI_CHARSET;
  text("FONT", name);
  text("FOUNDRY", fields[kFoundryField]);
  text("FAMILY_NAME", face);
  text("WEIGHT_NAME", WeightWord(metrics.tmWeight));
  text("SLANT", logFont.lfItalic ? "i" : "r");
  text("SETWIDTH_NAME", fields[kSetWidthField]);
  text("ADD_STYLE_NAME", fields[kAddStyleField]);
  number("PIXEL_SIZE", metrics.tmHeight);
  number("POINT_SIZE", Decipoints(metrics, metrics.tmDigitizedAspectY));
  number("RESOLUTION_X", metrics.tmDigitizedAspectX);
  number("RESOLUTION_Y", metrics.tmDigitizedAspectY);
  text("SPACING", (logFont.lfPitchAndFamily & kPitchBits) == FIXED_PITCH ? "c" : "p");
  number("AVERAGE_WIDTH", metrics.tmAveCharWidth * 10);
  const char* otherRegistry = logFont.lfCharSet == SYMBOL_CHARSET ? "symbol" : "oem";
  text("CHARSET_REGISTRY", ansi ? "ansi" : otherRegistry);
  text("CHARSET_ENCODING", ansi ? "1" : "fontspecific");
  return props;
}

void RowMetricsFromGDI(HDC dc, const TEXTMETRIC& metrics, FontInfoRec& info) {
  info.firstCol = metrics.tmFirstChar;
  info.lastCol = metrics.tmLastChar;
  info.fontAscent = Saturate<int16_t>(metrics.tmAscent);
  info.fontDescent = Saturate<int16_t>(metrics.tmDescent);
  for (const int advance : GetCharWidth(dc, info.firstCol, info.lastCol)) {
    const auto width = Saturate<int16_t>(advance);
    // Only advances are asked for, so each character's box runs from the origin to its advance at
    // the font's full height, whatever its ink.
    info.rows[0].push_back({0, width, width, info.fontAscent, info.fontDescent, 0});
  }
}

}  // namespace

std::string MakeWindowsFontName(const TEXTMETRIC& metrics, std::string_view face, WindowsNameForm form, int screenDpi) {
  const bool variant = form == WindowsNameForm::RasterVariant;
  const bool raster = variant || form == WindowsNameForm::Raster;
  const auto size = [form](int value) { return std::to_string(form == WindowsNameForm::ScalableTrueType ? 0 : value); };
  // Only the raster variant rounds, and only above 100: 110 becomes 117 / 15 * 15 = 105, while 96
  // stays. The scalable form writes 0 here, as for every size.
  const auto resolution = [&](int value) { return size(variant && value > 100 ? (value + 7) / 15 * 15 : value); };
  return JoinNameFields({raster ? "MS Windows Raster" : "MS Windows TrueType", FaceField(face),
                         WeightWord(variant ? VariantWeight(metrics) : metrics.tmWeight), metrics.tmItalic ? "i" : "r",
                         "normal", FamilyWord(metrics.tmPitchAndFamily), size(metrics.tmHeight),
                         size(Decipoints(metrics, screenDpi)), resolution(metrics.tmDigitizedAspectX),
                         resolution(metrics.tmDigitizedAspectY),
                         metrics.tmPitchAndFamily & TMPF_VARIABLE_PITCH ? "p" : "m", size(metrics.tmAveCharWidth * 10),
                         CharsetFields(metrics.tmCharSet)});
}

std::shared_ptr<FontRec> MakeWinFontRec(std::string_view name, const LOGFONT& logFont) {
  auto font = std::make_shared<WindowsFont>(logFont);
  // Checked before the measuring context is given the handle.
  if (!font->hfont) return nullptr;
  const MeasuringContext context(font->hfont);
  const TEXTMETRIC metrics = GetTextMetrics(context.get());
  RowMetricsFromGDI(context.get(), metrics, font->info);
  font->info.props = MakeFontProps(MakeWindowsFontProperties(name, logFont, metrics, GetTextFace(context.get())));
  ComputeFontBounds(font->info);
  return font;
}

}  // namespace quorix
