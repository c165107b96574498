// The program's pictures by name: each is a drawing and a set of inks.

#include <utility>

#include "platform/gdi/objects.h"
#include "platform/kernel/program_resources.h"
#include "platform/kernel/text.h"
#include "resources/artwork.h"

namespace win16 {
namespace {

using Inks = std::vector<PictureResource::Ink>;

constexpr COLORREF kOutline = RGB(24, 28, 34), kSilver = RGB(196, 203, 212), kGray = RGB(128, 134, 144);
constexpr COLORREF kBlue = RGB(24, 56, 136);

Inks IconInks() {
  return {{'#', kOutline},          {'w', kWhite},           {'s', kSilver}, {'g', kGray}, {'b', kBlue},
          {'t', RGB(40, 132, 140)}, {'y', RGB(255, 216, 40)}};
}

Inks CursorInks() { return {{'#', kBlack}, {'w', kWhite}}; }

Inks LogoInks() {
  return {{'0', RGB(104, 110, 120)},
          {'1', RGB(140, 145, 153)},
          {'2', RGB(176, 180, 186)},
          {'3', RGB(208, 211, 216)},
          {'4', kWhite}};
}

// A button's three faces differ only in their inks.
Inks NormalFace() { return {{'#', kOutline}, {'^', kWhite}, {'v', kGray}, {'o', kOutline}}; }
// White and gray change places against NormalFace, so the edges that are light there are dark here
// and the button looks pressed in. The 'o' parts turn from the outline's ink to blue.
Inks SelectedFace() { return {{'#', kOutline}, {'^', kGray}, {'v', kWhite}, {'o', kBlue}}; }
// The edges are those of NormalFace; only the 'o' parts fade, from the dark outline to a light
// gray.
Inks DisabledFace() { return {{'#', kOutline}, {'^', kWhite}, {'v', kGray}, {'o', RGB(150, 156, 165)}}; }

// Cuts the drawing at its newlines, so each line becomes one row. A hot spot that is left out is
// {0, 0}; in the table below only the cursors give one.
PictureResource Picture(std::string_view drawing, Inks inks, POINT hotSpot = {}) {
  return {SplitWords(drawing, "\n"), std::move(inks), hotSpot};
}

}  // namespace

const PictureResource* FindPictureResource(std::string_view name) {
  using namespace quorix::artwork;
  // Built on the first call and kept until the program ends, so the pointers handed out stay valid
  // and a name gives the same address each time.
  static const std::pair<std::string_view, PictureResource> pictures[] = {
      {"XICON", Picture(kWindowIcon, IconInks())},
      {"ZALTICON", Picture(kMonitorIcon, IconInks())},
      {"SKWICON", Picture(kSerialIcon, IconInks())},
      {"VDESKTOP", Picture(kExtendedScreen, IconInks())},
      {"ENLARGEN", Picture(kEnlargeButton, NormalFace())},
      {"ENLARGES", Picture(kEnlargeButton, SelectedFace())},
      {"ENLARGED", Picture(kEnlargeButton, DisabledFace())},
      {"REDUCEN", Picture(kReduceButton, NormalFace())},
      {"REDUCES", Picture(kReduceButton, SelectedFace())},
      {"REDUCED", Picture(kReduceButton, DisabledFace())},
      {"VDHELPN", Picture(kHelpButton, NormalFace())},
      {"VDHELPS", Picture(kHelpButton, SelectedFace())},
      {"GREYLOGO", Picture(kLogo, LogoInks())},
      {"CURSOR1", Picture(kCrossCursor, CursorInks(), {8, 8})},
      {"CURSOR2", Picture(kFirstCornerCursor, CursorInks(), {1, 1})},
      {"CURSOR3", Picture(kLastCornerCursor, CursorInks(), {15, 15})},
  };
  for (const auto& [known, picture] : pictures) {
    // Case does not matter: "cursor2" finds CURSOR2, whose hot spot is {1, 1}.
    if (EqualsIgnoringCase(known, name)) return &picture;
  }
  // The help button has no disabled face, for instance, so VDHELPD ends here and gives null.
  return nullptr;
}

}  // namespace win16
