// ConvertFromIndex: colormap indices become the intensities that the colormap held when the run began.

#include "server/dix/colormaps/colormaps.h"
#include "server/xie/elements/pixel_rows.h"
#include "server/xie/engine/analyzers.h"
#include "server/xie/engine/runtime/row_element.h"

namespace quorix::xie {
namespace {

using quorix::wire::Rgb;

// Entry i is the colour of pixel i or, where the visual has channels, of the pixel with i in each.
std::vector<Rgb> ReadColors(const ColormapRec& colormap) {
  const VisualRec& visual = *colormap.pVisual;
  std::vector<Pixel> pixels(size_t{1} << DepthForLevels(visual.ColormapEntries));
  for (Pixel i = 0; i < pixels.size(); ++i) {
    pixels[i] = !visual.redMask
                    ? i
                    : (i << visual.offsetRed & visual.redMask) | (i << visual.offsetGreen & visual.greenMask) |
                          (i << visual.offsetBlue & visual.blueMask);
  }
  std::vector<Rgb> colors(pixels.size());
  if (QueryColors(colormap, pixels, colors).failed()) throw ResourceError(FloErrorCode::Colormap, colormap.mid);
  return colors;
}

RowKernel PrimaryKernel(const ElementDefRec& definition, const ColormapRec& colormap, std::span<const Rgb> colors,
                        size_t primary) {
  const int shift = 16 - definition.raw<wire::ConvertFromIndex>().precision;
  std::vector<uint32_t> table;
  for (const Rgb& color : colors) table.push_back(std::array{color.red, color.green, color.blue}[primary] >> shift);
  const FormatRec& source = definition.inputs[0].formats[0];
  // In a two-level image a set bit is ink: the colour of pixel 0.
  if (source.dataClass == DataClass::Bit) std::swap(table[0], table[1]);

  const ColormapChannel& channel = colormap.channels[colormap.isDecomposed() ? primary : 0];
  return [table, mask = channel.mask, offset = channel.offset, pixels = ValueRow(source),
          result = ValueRow(definition.outputFormats[0])](Bytes line, Line out) mutable {
    std::ranges::transform(pixels.load(line), result.values().begin(), [&](Pixel pixel) {
      const Pixel index = (pixel & mask) >> offset;
      return index < table.size() ? table[index] : 0;
    });
    result.store(out);
  };
}

}  // namespace

ElementRuntime AnalyzeConvertFromIndex(ElementDefRec& definition) {
  const ColormapRec& colormap = *definition.params<ConvertFromIndexParams>().colormap;
  const auto colors = ReadColors(colormap);
  const bool isGray = colormap.visualClass() <= GrayScale;
  std::vector<RowKernel> kernels;
  for (size_t band = 0; band < definition.bandCount; ++band) {
    kernels.push_back(PrimaryKernel(definition, colormap, colors, isGray ? size_t{kRed} : band));
  }
  auto element = std::make_unique<RowElement>(definition);
  element->mapAllBands([kernels = std::move(kernels)](const Rows& rows) {
    for (size_t band = 0; band < kernels.size(); ++band) kernels[band](rows.in[0], rows.out[band]);
  });
  return element;
}

}  // namespace quorix::xie
