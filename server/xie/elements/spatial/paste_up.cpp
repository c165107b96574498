// PasteUp: tiles laid on a constant background, each over those before it and cut to the output.

#include "server/xie/elements/pixel_rows.h"
#include "server/xie/engine/analyzers.h"
#include "server/xie/engine/runtime/work_budget.h"

namespace quorix::xie {
namespace {

struct PasteUpTile {
  // The bottom line is excluded, so bottom - top is the number of visible lines.
  bool covers(int64_t y) const { return y >= top && y < bottom; }

  InputBand* in;
  int64_t top, bottom;  // On the output.
  size_t sourceX;
  Run columns;
};

class PasteUpBand {
 public:
  PasteUpBand(ElementRuntimeRec& element, size_t band) : out_(element.output(band)) {
    ElementDefRec& definition = element.definition();
    const FormatRec& format = out_.format();
    // The size is checked before the background line is allocated from it.
    CheckMadeSize(format);
    background_ = ConstantLine(format, definition.raw<wire::PasteUp>().constant[band].value());
    const auto& places = definition.params<PasteUpParams>().tiles;
    for (size_t input = 0; input < places.size(); ++input) {
      const FormatRec& tile = definition.inputs[input].formats[band];
      const int64_t x = places[input].dstX, y = places[input].dstY;
      // The part of the tile inside the output, in 64 bits so that position plus size cannot
      // overflow. A tile 10 wide at x = -3 on an output 5 wide has left 0 and right 5, so it shows
      // 5 columns from its column 3 on.
      const int64_t left = std::max<int64_t>(x, 0), right = std::min<int64_t>(x + tile.width, format.width);
      const int64_t top = std::max<int64_t>(y, 0), bottom = std::min<int64_t>(y + tile.height, format.height);
      // A tile with no visible pixel is not opened and never holds up a line.
      if (left >= right || top >= bottom) continue;
      InputBand& in = element.open(input, band);
      // Lines above the output are not needed. For y = -4, top is 0 and the lines before 4 are
      // released, so reading starts with the line that belongs at top.
      in.releaseBefore(top - y);
      const Run columns{static_cast<uint32_t>(left), static_cast<uint32_t>(right - left)};
      // The tiles keep the order of the inputs, which paste relies on to lay later ones over
      // earlier ones.
      tiles_.push_back({&in, top, bottom, static_cast<size_t>(left - x), columns});
    }
  }

  void activate() {
    while (out_.wantsMore()) {
      SpendWork(kPixelSteps * tiles_.size());
      const auto y = static_cast<int64_t>(out_.currentLine());
      // Every tile that covers the line must have its own line ready before painting starts,
      // because paste advances the tiles and could not be repeated for the same line.
      const auto isMissing = [y](const PasteUpTile& tile) { return tile.covers(y) && !tile.in->available(); };
      if (std::ranges::any_of(tiles_, isMissing)) return;
      paste(y, out_.line());
      out_.advance();
    }
  }

 private:
  void paste(int64_t y, Line line) {
    // The background fills the whole line first, then the tiles overwrite their columns.
    std::ranges::copy(background_, line.begin());
    for (const PasteUpTile& tile : tiles_) {
      if (!tile.covers(y)) continue;
      SpendWork(kLineSteps + tile.columns.count * out_.format().stride / 8);
      MovePixels(out_.format(), tile.in->line(), tile.sourceX, line, tile.columns);
      // One step for each output line covered keeps the tile's current line matched to y.
      tile.in->advance();
      // After its last visible line the input is disabled, so the element does not wait for tile
      // lines below the output.
      if (y + 1 == tile.bottom) tile.in->disable();
    }
  }

  OutputBand& out_;
  Block<uint8_t> background_;
  std::vector<PasteUpTile> tiles_;
};

class PasteUp : public ElementRuntimeRec {
 public:
  explicit PasteUp(ElementDefRec& definition) : ElementRuntimeRec(definition) {
    for (size_t band = 0; band < definition.bandCount; ++band) bands_.emplace_back(*this, band);
  }

 private:
  void activate() override {
    // Each band goes as far as its own tiles and output allow, so one that has to wait does not
    // stop the others.
    for (PasteUpBand& band : bands_) band.activate();
  }

  std::vector<PasteUpBand> bands_;
};

}  // namespace

ElementRuntime AnalyzePasteUp(ElementDefRec& definition) { return std::make_unique<PasteUp>(definition); }

}  // namespace quorix::xie
