// The shapes of the standard cursors.

#include <span>
#include <string_view>

#include "platform/gdi/objects.h"
#include "platform/user/pictures/cursors.h"

namespace win16 {
namespace {

// Only the black is drawn here. It gets a white rim, so that it shows on any background; a dot is white too.
using Drawing = std::span<const std::string_view>;

// clang-format off
constexpr std::string_view kArrow[] = {
    "#         ",
    "##        ",
    "###       ",
    "####      ",
    "#####     ",
    "######    ",
    "#######   ",
    "########  ",
    "######### ",
    "##########",
    "######    ",
    "### ##    ",
    "##  ###   ",
    "#    ##   ",
    "     ###  ",
    "      ##  ",
};
// The dots are the glass, which stays white even where no black is near.
constexpr std::string_view kHourglass[] = {
    "###########",
    "###########",
    " #.......# ",
    " #.......# ",
    " #.#####.# ",
    "  #.###.#  ",
    "   #.#.#   ",
    "    #.#    ",
    "    #.#    ",
    "   #...#   ",
    "  #..#..#  ",
    " #...#...# ",
    " #..###..# ",
    " #.#####.# ",
    "###########",
    "###########",
};
constexpr std::string_view kBeam[] = {
    "## ##",
    "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ",
    "## ##",
};
// Drawn once for both straight sizing cursors: as it stands for IDC_SIZEWE, transposed for
// IDC_SIZENS.
constexpr std::string_view kStraightArrows[] = {
    "   #         #   ",
    "  ##         ##  ",
    " ###         ### ",
    "#################",
    " ###         ### ",
    "  ##         ##  ",
    "   #         #   ",
};
// Runs from top left to bottom right for IDC_SIZENWSE, and is mirrored for IDC_SIZENESW.
constexpr std::string_view kSlantedArrows[] = {
    "######       ",
    "#####        ",
    "####         ",
    "####         ",
    "##  #        ",
    "#    #       ",
    "      #      ",
    "       #    #",
    "        #  ##",
    "         ####",
    "         ####",
    "        #####",
    "       ######",
};
// clang-format on

enum class Turn { None, Transposed, Mirrored };

// A drawing with the turn to apply when it is read. There must be at least one row, and all must
// be as long as the first, which alone is measured.
struct Design {
  Drawing rows;
  Turn turn = Turn::None;
  bool pointsWithCorner = false;

  SIZE size() const {
    const int width = static_cast<int>(rows.front().size()), height = static_cast<int>(rows.size());
    return turn == Turn::Transposed ? SIZE{height, width} : SIZE{width, height};
  }

  char at(int x, int y) const {
    // Blank outside the drawing, so PixelAt can ask for neighbours beyond the edge.
    if (!RECT{0, 0, size().cx, size().cy}.contains({x, y})) return ' ';
    // The coordinates change places: a drawing 17 wide and 7 high is read as 7 wide and 17 high.
    if (turn == Turn::Transposed) return rows[x][y];
    // In a mirrored width of 13, x = 0 reads column 12.
    return rows[y][turn == Turn::Mirrored ? size().cx - 1 - x : x];
  }
};

// By StandardCursor.
constexpr Design kDesigns[] = {
    {kArrow, Turn::None, true},
    {kHourglass},
    {kBeam},
    {kStraightArrows},
    {kStraightArrows, Turn::Transposed},
    {kSlantedArrows},
    {kSlantedArrows, Turn::Mirrored},
};

COLORREF PixelAt(const Design& design, int x, int y) {
  // Tested before the rim, so that white never covers the drawing.
  if (design.at(x, y) == '#') return kBlack;
  for (const int dy : {-1, 0, 1}) {
    for (const int dx : {-1, 0, 1}) {
      // The pixel itself is among the nine, which is what turns a dot white.
      if (design.at(x + dx, y + dy) != ' ') return kWhite;
    }
  }
  return PointerShape::kClear;
}

}  // namespace

PointerShape StandardCursorShape(StandardCursor cursor) {
  // The enumerator is the index, so kDesigns must keep the order of StandardCursor.
  const Design& design = kDesigns[cursor];
  // One pixel more on each side for the rim: the arrow's 10 by 16 becomes 12 by 18.
  const SIZE size{design.size().cx + 2, design.size().cy + 2};
  // The arrow's tip, at 0, 0 in the drawing, lies at 1, 1 inside the rim. The others point with
  // their middle: 19 by 9 gives 9, 4.
  PointerShape shape{size, design.pointsWithCorner ? POINT{1, 1} : POINT{size.cx / 2, size.cy / 2}};
  for (int y = 0; y < size.cy; ++y) {
    // Taking 1 off turns shape coordinates back into those of the drawing; -1 is the rim.
    for (int x = 0; x < size.cx; ++x) shape.pixels.push_back(PixelAt(design, x - 1, y - 1));
  }
  return shape;
}

}  // namespace win16
