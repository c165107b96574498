#include "fuzz/support/flo_maker.h"

#include "include/screen.h"
#include "include/wire/xie_techniques.h"

namespace quorix::fuzz {
namespace {

using namespace std::string_view_literals;
using enum xie::ElementType;
using xie::ElementType;
using xie::Phototag;

// One letter for each field:
//
//   32 bits  W width   H height   L the flo's levels   N new levels   T table length   I small number   J offset
//            F float   U float near 1    Z float near 0    Q one bit  O mostly zero    D G M as in core requests
//            V top level   C colour list   K LUT   P photomap   R ROI
//   16 bits  s image   t image or none   a the same, for alpha   d domain   r rectangles   k table   h position
//            w size    u small number    n tile count
//   8 bits   2..9 from 1 to so many   b flag   c band class   m band mask   p pixel stride   e scanline pad
//            f function   i small number   j kernel size   x zero   z mostly zero
//
// A technique stands in braces, as the letter of its group.
struct Shape {
  uint16_t number;
  std::string_view letters;
};

enum class Output { Image, Table, Rectangles, Nothing };

struct ElementShape {
  ElementType type;
  std::string_view letters;
  Output output = Output::Image;
};

constexpr ElementShape kImports[] = {
    {ImportClientPhoto, "bcxxWWWHHHLLL{d}"},        {ImportDrawable, "DuuwwIbxxx"},
    {ImportDrawablePlane, "DuuwwIQbxxx"},           {ImportPhotomap, "Pbxxx"},
    {ImportClientLUT, "c2xxTTTNNN", Output::Table}, {ImportLUT, "K", Output::Table},
    {ImportClientROI, "I", Output::Rectangles},     {ImportROI, "R", Output::Rectangles},
};

constexpr ElementShape kProcesses[] = {
    {Arithmetic, "stJJd9mFFF"}, {BandCombine, "sssxx"},
    {BandExtract, "sxxNFUZZ"},  {BandSelect, "six"},
    {Blend, "staxxJJdmxFFFU"},  {Compare, "stJJd6bFFFmxxx"},
    {Constrain, "sxxNNN{c}"},   {ConvertFromIndex, "scpM"},
    {ConvertFromRGB, "sxx{f}"}, {ConvertToIndex, "sbxMC{a}"},
    {ConvertToRGB, "sxx{t}"},   {Convolve, "sxxJJdmj{v}"},
    {Dither, "smxNNN{i}"},      {Geometry, "smxWHUZZUFFFFF{g}"},
    {Logical, "stJJdfmFFF"},    {MatchHistogram, "sxxJJdxx{h}"},
    {Math, "sxxJJd6m"},         {PasteUp, "nxxWHFFF"},
    {Point, "skJJdmx"},         {Unconstrain, "sxx"},
};

constexpr ElementShape kExports[] = {
    {ExportClientPhoto, "s3x{e}", Output::Nothing},
    {ExportPhotomap, "sxxP{p}", Output::Nothing},
    {ExportDrawable, "shhxxDG", Output::Nothing},
    {ExportDrawablePlane, "shhxxDG", Output::Nothing},
    {ExportClientHistogram, "s3xJJdxx", Output::Nothing},
    {ExportClientLUT, "k32OOOOOO", Output::Nothing},
    {ExportLUT, "kbxKOOO", Output::Nothing},
    {ExportClientROI, "r3x", Output::Nothing},
    {ExportROI, "rxxR", Output::Nothing},
};

// The first is for one band and the second for three. Those from the fourth on are for two levels.
constexpr Shape kDecodings[] = {
    {2, "22pzexxx"}, {3, "zzz2ppp2eee22xxx"}, {10, "22bx"}, {4, "2bbx"}, {6, "2bbx"}, {8, "2bbx"}, {14, "2bbx"},
    {16, "2bxx"}};
constexpr Shape kEncodings[] = {{2, "22pe"},  {3, "ppp2eee222xx"}, {10, "22222222OO"}, {4, "2bbx"},
                                {6, "2bbxI"}, {8, "2bxx"},         {14, "2bxx"},       {16, "2xxx"}};

std::vector<Shape> TechniquesOf(char group) {
  switch (group) {
    case 'a':
      return {{2, "I"}, {0, ""}};
    case 'c':
      return {{4, ""}, {2, "ZZZFFFOOOVVV"}};
    case 'f':
      return {{6, "NNNUZZFFF"}, {8, "NNNUZZU"}, {2, "UZZZUZZZU{w}"}, {4, "UZZZUZZZU{w}"}};
    case 't':
      return {{6, "NNNUZZFFF{u}"}, {8, "NNNUZZU{u}"}, {2, "UZZZUZZZU{x}"}, {4, "UZZZUZZZU{x}"}};
    case 'v':
      return {{0, ""}, {2, "FFF"}};
    case 'i':
      return {{2, ""}, {4, "9xxx"}, {0, ""}};
    case 'g':
      return {{12, "6xxx"}, {2, ""}, {8, ""}, {10, "4bxxUU"}, {0, ""}};
    case 'h':
      return {{2, ""}, {4, "FU"}, {6, "bxxxU"}};
    case 'u':
      return {{1, ""}, {2, ""}};
    default:
      return {{1, ""}, {2, "UUU"}};
  }
}

const ElementShape& ShapeOf(ElementType type) {
  const auto shapes = type <= ImportROI ? std::span<const ElementShape>(kImports) : kProcesses;
  return *std::ranges::find(shapes, type, &ElementShape::type);
}

class FloMaker {
 public:
  FloMaker(std::endian order, Resources& resources, Choices& choices)
      : order_(order), resources_(resources), choices_(choices), list_(order) {}

  MadeFlo make() {
    if (choices_.oneIn(4)) add(ShapeOf(ImportClientROI));
    add(kImports[choices_.oneIn(4) ? choices_.below(4) : 0]);
    for (uint32_t more = choices_.below(4); more > 0; --more) {
      add(choices_.oneIn(16)  ? choices_.among(kExports)
          : choices_.oneIn(8) ? choices_.among(kImports)
                              : choices_.among(kProcesses));
    }
    add(choices_.among(kExports));
    flo_.elements = list_.take();
    return std::move(flo_);
  }

 private:
  void add(const ElementShape& shape, uint32_t levels = 0) {
    if (!choices_.oneIn(16)) prepareFor(shape.type);
    if (shape.type == ImportDrawable) follow(1, 1U << TheScreen().rootDepth);
    if (shape.type == ImportDrawablePlane) follow(1, 2);
    newLevels_ = levels != 0 ? levels : choices_.oneIn(2) ? anyLevels() : levels_;
    if (shape.type == Dither && levels == 0) newLevels_ = std::min(newLevels_, levels_);

    ByteWriter body(order_);
    write(body, shape.letters);
    if (shape.type == PasteUp) repeat(body, "sxxJJ", tiles_);
    const auto length = static_cast<uint16_t>(wild(1 + body.size() / 4));
    list_.write(shape.type).write(length).list(body.bytes());
    note(shape, ++flo_.count);
  }

  // Adds what turns the last image into one that the element takes, and its other sources.
  void prepareFor(ElementType type) {
    const auto is = [type](std::initializer_list<ElementType> types) { return std::ranges::count(types, type) > 0; };
    if (bands_ == 1 && is({BandExtract, BandSelect, ConvertFromRGB, ConvertToRGB})) add(ShapeOf(BandCombine));
    if (bands_ == 3 && is({BandCombine, ConvertFromIndex, MatchHistogram, ExportClientHistogram, ExportDrawable,
                           ExportDrawablePlane})) {
      add(ShapeOf(BandSelect));
    }
    const uint32_t needed = type == ExportDrawablePlane              ? 2
                            : is({ExportDrawable, ConvertFromIndex}) ? 1U << TheScreen().rootDepth
                                                                     : levels_;
    const bool takesFloats = is({Arithmetic, BandCombine, BandExtract, BandSelect, Blend, Compare, Constrain,
                                 ConvertFromRGB, ConvertToRGB, Convolve, Geometry, Math, PasteUp});
    if (type > ImportROI && (needed != levels_ || (floats_ && !takesFloats))) add(ShapeOf(Constrain), needed);
    if (is({Point, ExportClientLUT, ExportLUT})) add(ShapeOf(choices_.oneIn(8) ? ImportLUT : ImportClientLUT));
    if (is({ExportClientROI, ExportROI})) add(ShapeOf(choices_.oneIn(8) ? ImportROI : ImportClientROI));
  }

  void follow(uint8_t bands, uint32_t levels) {
    bands_ = bands;
    levels_ = levels;
  }

  // Keeps the next element's choices in step with what this one gives.
  void note(const ElementShape& shape, Phototag tag) {
    tags_[shape.output].push_back(tag);
    const ElementType type = shape.type;
    if (type == ImportClientPhoto) flo_.imports.push_back({tag, bands_, size_t{width_ + 8} * height_ * 4 * bands_});
    if (type == ImportClientLUT) flo_.imports.push_back({tag, bands_, tableLength() * size_t{4}});
    if (type == ImportClientROI) flo_.imports.push_back({tag, 1, 8 * sizeof(xie::wire::Rectangle), true});
    if (type >= ExportClientHistogram && type <= ExportClientROI) flo_.exports.push_back({tag, bands_});
    if (shape.output == Output::Image)
      floats_ = type == Unconstrain || (floats_ && type > ImportROI && type != Constrain && type != Compare);
    if (type == BandCombine) follow(3, levels_);
    if (type == BandSelect) follow(1, levels_);
    if (type == BandExtract) follow(1, newLevels_);
    if (type == ConvertToIndex) follow(1, 256);
    if (type == Compare) follow(bands_, 2);
    if (type == Constrain || type == Dither || type == Point) follow(bands_, newLevels_);
  }

  void repeat(ByteWriter& out, std::string_view letters, size_t times) {
    for (size_t i = 0; i < times; ++i) write(out, letters);
  }

  void write(ByteWriter& out, std::string_view letters) {
    for (size_t i = 0; i < letters.size(); ++i) {
      const char letter = letters[i];
      if (letter == '{') {
        writeTechnique(out, letters[i + 1]);
        i += 2;
      } else if (letter >= 'A' && letter <= 'Z') {
        out.write(word(letter));
      } else if ("stadrkhuwn"sv.find(letter) != std::string_view::npos) {
        out.write(static_cast<uint16_t>(halfWord(letter)));
      } else {
        out.write(static_cast<uint8_t>(byte(letter)));
      }
    }
  }

  // To RGB, a gamut technique stands between a white adjustment ('x') and its parameters; so does a kernel ('v').
  void writeTechnique(ByteWriter& out, char group) {
    const Shape technique = chooseTechnique(group);
    ByteWriter params(order_);
    write(params, technique.letters);
    const auto number = static_cast<uint16_t>(wild(technique.number));
    out.write(number).write(static_cast<uint16_t>(wild(params.size() / 4)));
    if (group == 'x') writeTechnique(out, 'u');
    if (group == 'v') repeat(out, "Z", size_t{kernel_} * kernel_);
    out.list(params.bytes());
  }

  Shape chooseTechnique(char group) {
    if (group == 'p' && !choices_.oneIn(2)) return choices_.among<Shape>({{1, ""}, {1, "ixxx"}});
    if (group != 'd' && group != 'e' && group != 'p') return choices_.among(TechniquesOf(group));
    const std::span codings(group == 'd' ? kDecodings : kEncodings);
    if (choices_.oneIn(32)) return choices_.among(codings);
    if (!choices_.oneIn(2)) return codings[bands_ / 3];
    return levels_ == 2 ? choices_.among(codings.subspan(3)) : codings[2];
  }

  uint32_t wild(size_t usual) { return choices_.oneIn(256) ? choices_.wild() : static_cast<uint32_t>(usual); }

  uint32_t anyLevels() {
    if (!choices_.oneIn(3)) return choices_.among<uint32_t>({256, 256, 2});
    return choices_.among<uint32_t>({256, 2, 3, 16, 255, 257, 4096, 65536, 65537, 1U << 24, 1, 0, ~0U});
  }

  uint32_t tableLength() const { return std::min(levels_, 4096U); }

  uint32_t floatNear(float usual) {
    if (choices_.oneIn(32)) return choices_.wild();
    const auto step = static_cast<int8_t>(choices_.byte());
    return std::bit_cast<uint32_t>(usual + static_cast<float>(step) / 32);
  }

  uint32_t word(char letter) {
    switch (letter) {
      case 'W':
        return choices_.oneIn(64) ? choices_.below(70) : width_;
      case 'H':
        return choices_.oneIn(64) ? choices_.below(40) : height_;
      case 'L':
        return choices_.oneIn(64) ? anyLevels() : levels_;
      case 'N':
        return choices_.oneIn(64) ? anyLevels() : newLevels_;
      case 'T':
        return wild(choices_.oneIn(8) ? choices_.byte() : tableLength());
      case 'I':
        return wild(choices_.below(8));
      case 'J':
        return choices_.oneIn(16) ? choices_.wild() : static_cast<int8_t>(choices_.byte()) / 4;
      case 'F':
        return choices_.oneIn(2) ? std::bit_cast<uint32_t>(static_cast<float>(choices_.byte())) : floatNear(0);
      case 'U':
        return floatNear(1);
      case 'Z':
        return floatNear(0);
      case 'Q':
        return wild(1U << choices_.below(8));
      case 'V':
        return wild(newLevels_ - 1);
      case 'O':
        return choices_.oneIn(16) ? word('I') : 0;
      case 'C':
        return resources_.pick('c', choices_);
      case 'K':
        return resources_.pick('l', choices_);
      case 'P':
        return resources_.pick('p', choices_);
      case 'R':
        return resources_.pick('r', choices_);
      default:
        return resources_.pick(letter, choices_, choices_.oneIn(4) ? 0 : TheScreen().rootDepth);
    }
  }

  uint32_t recent(Output output) {
    const auto& tags = tags_[output];
    if (choices_.oneIn(128)) return choices_.below(flo_.count + 3);
    const size_t age = choices_.oneIn(8) ? choices_.byte() : 0;
    return tags.empty() ? 0 : tags.rbegin()[age % tags.size()];
  }

  uint32_t halfWord(char letter) {
    switch (letter) {
      case 's':
        return recent(Output::Image);
      case 't':
      case 'a':
        return choices_.oneIn(2) ? recent(Output::Image) : 0;
      case 'd':
        return choices_.oneIn(levels_ == 2 ? 4 : 64) ? recent(Output::Image) : recent(Output::Rectangles);
      case 'r':
        return recent(Output::Rectangles);
      case 'k':
        return recent(Output::Table);
      case 'h':
        return word('J');
      case 'u':
        return word('I');
      case 'w':
        return choices_.oneIn(8) ? choices_.below(400) : height_;
      default:
        return tiles_ = (1 + choices_.byte()) % 5;
    }
  }

  uint32_t byte(char letter) {
    switch (letter) {
      case 'x':
        return 0;
      case 'j':
        return kernel_ = choices_.among<uint8_t>({3, 5, 3, 5, 7, 9, 1, 0});
      case 'b':
        return choices_.below(2);
      case 'c':
        return wild(choices_.oneIn(64) ? 2 - bands_ / 3 : 1 + bands_ / 3);
      case 'm':
        return choices_.oneIn(4) ? choices_.below(8) : 7;
      case 'p':
        return wild(std::bit_width(levels_ - 1) + (choices_.oneIn(8) ? choices_.below(17) : 0));
      case 'e':
        return wild(choices_.among({1, 0, 2, 4, 8, 16}));
      case 'f':
        return wild(choices_.below(16));
      case 'i':
        return wild(choices_.below(3));
      case 'z':
        return word('O');
      default:
        return wild(1 + choices_.below(letter - '0'));
    }
  }

  const std::endian order_;
  Resources& resources_;
  Choices& choices_;
  ByteWriter list_;
  MadeFlo flo_;
  std::map<Output, std::vector<Phototag>> tags_;

  // What most elements agree on. One flo in a few is wide enough to need several strips.
  uint8_t bands_ = choices_.oneIn(2) ? 3 : 1;
  uint32_t levels_ = anyLevels(), newLevels_ = 0;
  const uint32_t width_ = 1 + (choices_.oneIn(16) ? choices_.below(1200) : (8 + choices_.byte()) % 70);
  const uint32_t height_ = 1 + (8 + choices_.byte()) % 24;
  bool floats_ = false;
  uint8_t tiles_ = 0, kernel_ = 0;
};

}  // namespace

MadeFlo MakeFlo(std::endian order, Resources& resources, Choices& choices) {
  return FloMaker(order, resources, choices).make();
}

}  // namespace quorix::fuzz
