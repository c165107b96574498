// The preparation of the eight import elements.

#include "server/xie/engine/definitions/preparation.h"
#include "server/xie/engine/drawables.h"

namespace quorix::xie {
namespace {

size_t BandCountOf(BandClass bandClass) {
  if (bandClass != BandClass::Single && bandClass != BandClass::Triple)
    throw ValueError(static_cast<uint8_t>(bandClass));
  return bandClass == BandClass::Single ? 1 : 3;
}

void RequireNonZero(const PerBand<uint32_t>& values, size_t bandCount) {
  for (const uint32_t value : std::span(values).first(bandCount)) {
    if (value == 0) throw ValueError(0);
  }
}

DrawableRec& CheckedDrawable(const ElementDefRec& definition, const wire::DrawableArea& area) {
  DrawableRec& drawable = LookupImportDrawable(definition, area.drawable);
  const WindowRec* window = AsWindow(drawable);
  if (window && (window->inputOnly() || !window->realized)) throw ResourceError(FloErrorCode::Drawable, area.drawable);
  if (area.srcX < 0) throw ValueError(area.srcX);
  if (area.srcY < 0) throw ValueError(area.srcY);
  if (area.width == 0 || area.srcX + area.width > drawable.width) throw ValueError(area.width);
  if (area.height == 0 || area.srcY + area.height > drawable.height) throw ValueError(area.height);
  return drawable;
}

void SetDrawableFormats(ElementDefRec& definition, const DrawableRec& drawable, const wire::DrawableArea& area,
                        uint32_t levels) {
  FormatRec image{.depth = drawable.depth, .width = area.width, .height = area.height, .levels = levels};
  SetImageLayout(image, drawable);
  definition.inputs[0] = {.bandCount = 1, .formats = {image}};
  definition.bandCount = 1;
  definition.outputFormats = {image};
  RequireMatch(SetOutputsFromLevels(definition));
}

uint32_t LevelsOf(const DrawableRec& drawable) { return static_cast<uint32_t>(uint64_t{1} << drawable.depth); }

// The element shares the strips from here on, so whatever happens to the resource later does not touch this run.
void ImportResourceStrips(ElementDefRec& definition, const StoredBands& stored) {
  if (stored.bandCount == 0) throw ElementError(FloErrorCode::Access);
  definition.inputs[0] = {.bandCount = stored.bandCount, .formats = stored.formats};
  definition.bandCount = stored.bandCount;
  definition.outputFormats = stored.formats;
  definition.heldStrips = stored.strips;
}

}  // namespace

void PrepImportClientLUT(ElementDefRec& definition) {
  const auto& raw = definition.raw<wire::ImportClientLUT>();
  if (!IsValid(raw.bandOrder)) throw ValueError(static_cast<uint8_t>(raw.bandOrder));
  const size_t bandCount = definition.bandCount = definition.inputs[0].bandCount = BandCountOf(raw.bandClass);
  RequireNonZero(raw.length, bandCount);
  for (size_t band = 0; band < bandCount; ++band) {
    RequireMatch(raw.levels[band] >= 2 && raw.levels[band] <= MaxLevels(bandCount));
    definition.inputs[0].formats[band] = {.dataClass = DataClass::Stream};
    definition.unitSize[band] = EntrySize(raw.levels[band]);
    definition.outputFormats[bandCount == 1 ? 0 : OrderedBand(band, raw.bandOrder)] = {
        .dataClass = DataClass::LUT,
        .depth = 8,
        .width = static_cast<uint8_t>(raw.bandOrder),
        .height = raw.length[band],
        .levels = raw.levels[band],
        .stride = 8,
        .pitch = uint64_t{raw.length[band]} * 8};
  }
}

void PrepImportClientPhoto(ElementDefRec& definition) {
  const auto& raw = definition.raw<wire::ImportClientPhoto>();
  InputRec& input = definition.inputs[0];
  input.bandCount = BandCountOf(raw.bandClass);
  for (const auto& values : {raw.width, raw.height, raw.levels}) RequireNonZero(values, input.bandCount);
  for (size_t band = 0; band < input.bandCount; ++band) {
    RequireMatch(raw.levels[band] <= MaxLevels(input.bandCount));
    input.formats[band] = {.depth = DepthForLevels(raw.levels[band]),
                           .width = raw.width[band],
                           .height = raw.height[band],
                           .levels = raw.levels[band]};
  }
  if (!PrepTechDecode(definition, definition.technique<DecodeParams>())) throw definition.techniqueError();
}

void PrepImportClientROI(ElementDefRec& definition) {
  definition.inputs[0] = {.bandCount = 1, .formats = {FormatRec{DataClass::Stream}}};
  definition.bandCount = 1;
  definition.outputFormats = {FormatRec{DataClass::ROI}};
  definition.unitSize = {sizeof(wire::Rectangle)};
}

void PrepImportDrawable(ElementDefRec& definition) {
  const auto& area = definition.raw<wire::ImportDrawable>().area;
  const DrawableRec& drawable = CheckedDrawable(definition, area);
  SetDrawableFormats(definition, drawable, area, LevelsOf(drawable));
}

void PrepImportDrawablePlane(ElementDefRec& definition) {
  const auto& raw = definition.raw<wire::ImportDrawablePlane>();
  const DrawableRec& drawable = CheckedDrawable(definition, raw.area);
  if (!std::has_single_bit(raw.bitPlane) || raw.bitPlane > LevelsOf(drawable) - 1) throw ValueError(raw.bitPlane);
  SetDrawableFormats(definition, drawable, raw.area, 2);
}

void PrepImportLUT(ElementDefRec& definition) {
  const XID id = definition.raw<wire::ImportLUT>().lut;
  const auto lut = LookupLUT(id);
  if (!lut) throw ResourceError(FloErrorCode::LUT, id);
  ImportResourceStrips(definition, lut->stored);
}

void PrepImportPhotomap(ElementDefRec& definition) {
  const XID id = definition.raw<wire::ImportPhotomap>().photomap;
  const auto photomap = LookupPhotomap(id);
  if (!photomap) throw ResourceError(FloErrorCode::Photomap, id);
  ImportResourceStrips(definition, photomap->stored);
  definition.techniqueParams = photomap->decode;
  definition.bandCount = photomap->imageBandCount;
  definition.outputFormats = photomap->imageFormats;
  if (!SetOutputsFromLevels(definition)) throw ElementError(FloErrorCode::Implementation);
}

void PrepImportROI(ElementDefRec& definition) {
  const XID id = definition.raw<wire::ImportROI>().roi;
  const auto roi = LookupROI(id);
  if (!roi) throw ResourceError(FloErrorCode::ROI, id);
  ImportResourceStrips(definition, roi->stored);
}

}  // namespace quorix::xie
