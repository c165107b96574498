// What a prepared ElementDefRec offers its implementation. raw<>() is the element's wire record (ConvertRGB serves
// both directions, ExportDrawable the plane too), whose floats convert with value(). The rest, by element:
//
//   element           technique<>()                                            params<>()
//   photo imports     DecodeParams
//   photo exports     EncodeParams                                             PhotoExportParams
//   Constrain         wire::ClipScale, or none
//   ConvertFromIndex                                                           ConvertFromIndexParams
//   ConvertToIndex    wire::AllocAll                                           ConvertToIndexParams
//   ConvertRGB        ColorSpaceParams
//   Convolve          wire::ConvolveConstant                                   ConvolveParams
//   Dither            wire::OrderedDither, or none
//   Geometry          wire::GaussianGeometry, wire::NearestNeighbor, or none
//   MatchHistogram    wire::GaussianHistogram, wire::HyperbolicHistogram, or none
//   PasteUp                                                                    PasteUpParams
//
// Optional parameters that the client left out are there with their default values.

#ifndef QUORIX_SERVER_XIE_ENGINE_DEFINITIONS_ELEMENT_PARAMS_H
#define QUORIX_SERVER_XIE_ENGINE_DEFINITIONS_ELEMENT_PARAMS_H

#include <array>
#include <memory>
#include <vector>

#include "include/wire/xie_techniques.h"
#include "server/xie/engine/definitions/coding.h"
#include "server/xie/engine/resources.h"

namespace quorix::xie {

struct ColorSpaceParams {
  // CIELAB and CIEXYZ.
  std::array<double, 9> matrix{};
  WhiteAdjustTechnique whiteAdjust = WhiteAdjustTechnique::None;
  PerBand<double> illuminant{};

  // YCbCr and YCC.
  PerBand<uint32_t> levels{};
  PerBand<double> luma{};
  PerBand<double> bias{};  // YCbCr alone.
  wire::Float scale{};     // YCC alone.

  GamutTechnique gamut = GamutTechnique::None;  // To RGB alone.
};

struct ConvertFromIndexParams {
  ColormapRec* colormap = nullptr;  // Good only while the element is being constructed.
};

struct ConvertToIndexParams {
  ColormapRef colormap;  // It can go between two activations.
  // Emptied and bound to the colormap and the run client. The element adds the cells that it allocates, and the
  // engine gives them back if the run fails.
  std::shared_ptr<ColorListRec> colorList;
};

struct ConvolveParams {
  std::vector<float> kernel;  // Row by row.
};

struct PasteUpParams {
  std::vector<wire::Tile> tiles;  // Tile i is input i.
};

struct PhotoExportParams {
  std::shared_ptr<PhotomapRec> photomap;
  uint8_t preference = 0;    // For the server's choice of encoding.
  bool passThrough = false;  // The data leave as they arrive.
};

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_DEFINITIONS_ELEMENT_PARAMS_H
