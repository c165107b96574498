/*
 * Computes the pixels of line and block characters from the size of the cell. The character's
 * range picks the way: box lines come from a table of four arms per character, drawn as bands
 * between the cell's edge and its centre and then cut into dashes where needed, while blocks are
 * filled by eighths, by quarters or with a dot pattern. The helpers all draw into the one picture
 * that the public function makes and returns, and nothing is kept between calls.
 */
#include "tools/fonts/line_drawing.h"

#include <algorithm>
#include <string_view>

namespace quorix::tools {
namespace {

// The table below is indexed by the distance from kFirstBox, so it needs an entry for each of the
// 128 codes, in order, even for the diagonals, which are drawn without it.
constexpr char32_t kFirstBox = U'─', kLastBox = U'╿';
constexpr char kNone = '.', kLight = 'l', kHeavy = 'H', kDouble = '=';
// Clockwise, so that one and three steps on from an arm, modulo 4, are the arms across it, and two
// steps on is the one opposite.
enum Arm { kLeft, kUp, kRight, kDown };

// For each box-drawing character, its lines from the centre: left, up, right and down.
constexpr std::string_view kArms[] = {
    "l.l.", "H.H.", ".l.l", ".H.H", "l.l.", "H.H.", ".l.l", ".H.H",  // ─━│┃┄┅┆┇
    "l.l.", "H.H.", ".l.l", ".H.H", "..ll", "..Hl", "..lH", "..HH",  // ┈┉┊┋┌┍┎┏
    "l..l", "H..l", "l..H", "H..H", ".ll.", ".lH.", ".Hl.", ".HH.",  // ┐┑┒┓└┕┖┗
    "ll..", "Hl..", "lH..", "HH..", ".lll", ".lHl", ".Hll", ".llH",  // ┘┙┚┛├┝┞┟
    ".HlH", ".HHl", ".lHH", ".HHH", "ll.l", "Hl.l", "lH.l", "ll.H",  // ┠┡┢┣┤┥┦┧
    "lH.H", "HH.l", "Hl.H", "HH.H", "l.ll", "H.ll", "l.Hl", "H.Hl",  // ┨┩┪┫┬┭┮┯
    "l.lH", "H.lH", "l.HH", "H.HH", "lll.", "Hll.", "llH.", "HlH.",  // ┰┱┲┳┴┵┶┷
    "lHl.", "HHl.", "lHH.", "HHH.", "llll", "Hlll", "llHl", "HlHl",  // ┸┹┺┻┼┽┾┿
    "lHll", "lllH", "lHlH", "HHll", "lHHl", "HllH", "llHH", "HHHl",  // ╀╁╂╃╄╅╆╇
    "HlHH", "HHlH", "lHHH", "HHHH", "l.l.", "H.H.", ".l.l", ".H.H",  // ╈╉╊╋╌╍╎╏
    "=.=.", ".=.=", "..=l", "..l=", "..==", "=..l", "l..=", "=..=",  // ═║╒╓╔╕╖╗
    ".l=.", ".=l.", ".==.", "=l..", "l=..", "==..", ".l=l", ".=l=",  // ╘╙╚╛╜╝╞╟
    ".===", "=l.l", "l=.=", "==.=", "=.=l", "l.l=", "=.==", "=l=.",  // ╠╡╢╣╤╥╦╧
    "l=l.", "===.", "=l=l", "l=l=", "====", "..ll", "l..l", "ll..",  // ╨╩╪╫╬╭╮╯
    ".ll.", "....", "....", "....", "l...", ".l..", "..l.", "...l",  // ╰╱╲╳╴╵╶╷
    "H...", ".H..", "..H.", "...H", "l.H.", ".l.H", "H.l.", ".H.l",  // ╸╹╺╻╼╽╾╿
};

// The pixels that a line covers across its own direction, counted from the centre.
struct Band {
  int from, to;
};

// `from` is covered and `to` is not: light is 0 to 1, one pixel; heavy 0 to 2, two; double -1 to
// 2, three.
constexpr Band BandOf(char weight) {
  return {weight == kDouble ? -1 : 0, weight == kHeavy || weight == kDouble ? 2 : 1};
}

// Fills a band along one arm, from the cell's edge up to and including `reach` at the centre.
void FillArm(Picture& cell, int arm, Band band, Band reach, bool on) {
  const int x = (cell.width() - 1) / 2;
  const int y = (cell.height() - 1) / 2;
  if (arm == kLeft) cell.fill(0, y + band.from, x + reach.to, y + band.to, on);
  if (arm == kRight) cell.fill(x + reach.from, y + band.from, cell.width(), y + band.to, on);
  if (arm == kUp) cell.fill(x + band.from, 0, x + band.to, y + reach.to, on);
  if (arm == kDown) cell.fill(x + band.from, y + reach.from, x + band.to, cell.height(), on);
}

// A double line is a wide one with its middle taken out, which makes every corner and junction come out right.
void DrawBox(Picture& cell, std::string_view arms) {
  constexpr Band kMiddle = BandOf(kLight);
  const auto turned = [arms](int arm, int quarters) { return arms[(arm + quarters) % 4]; };
  const auto draw = [&](int arm) {
    // The arm runs on through the full width of what crosses it, which closes the corners: in ┙
    // the light arm from above goes down across both rows of the heavy one. A missing arm counts
    // as a light one, so a lone arm still covers the centre.
    const Band before = BandOf(turned(arm, 3));
    const Band after = BandOf(turned(arm, 1));
    FillArm(cell, arm, BandOf(arms[arm]), {std::min(before.from, after.from), std::max(before.to, after.to)}, true);
  };
  for (int arm = kLeft; arm <= kDown; ++arm) {
    if (arms[arm] != kNone) draw(arm);
  }
  // This waits until all the arms are filled, or a later arm would fill a middle already cut.
  for (int arm = kLeft; arm <= kDown; ++arm) {
    if (arms[arm] == kDouble) FillArm(cell, arm, kMiddle, kMiddle, false);
  }
  // The cut may have broken a light line at the centre, so it is drawn again, as in ╫, where it
  // crosses both lines. In ╟ it ends at the nearer line, and drawing it again would bridge the
  // gap.
  for (int arm = kLeft; arm <= kDown; ++arm) {
    const bool endsAtDoubleLine = turned(arm, 1) == kDouble && turned(arm, 3) == kDouble && turned(arm, 2) == kNone;
    if (arms[arm] == kLight && !endsAtDoubleLine) draw(arm);
  }
}

int DashCount(char32_t character) {
  const auto among = [character](std::u32string_view set) { return set.find(character) != set.npos; };
  if (among(U"╌╍╎╏")) return 2;
  if (among(U"┄┅┆┇")) return 3;
  return among(U"┈┉┊┋") ? 4 : 0;
}

void CutDashes(Picture& cell, char32_t character, bool vertical) {
  const int length = vertical ? cell.height() : cell.width();
  // At most half the length, so that each dash keeps a pixel beside its gap. Solid characters have
  // a count of 0 and skip the loop, and the division with it.
  const int count = std::min(DashCount(character), length / 2);
  for (int dash = 1; dash <= count; ++dash) {
    // In a width of 8, three dashes end at 2, 5 and 8, which blanks columns 1, 4 and 7. The last
    // gap lies at the edge and so parts this cell from the next.
    const int end = length * dash / count;
    if (vertical) {
      cell.fill(0, end - 1, cell.width(), end, false);
    } else {
      cell.fill(end - 1, 0, end, cell.height(), false);
    }
  }
}

void DrawDiagonals(Picture& cell, char32_t character) {
  for (int y = 0; y < cell.height(); ++y) {
    const int x = (2 * y + 1) * cell.width() / (2 * cell.height());
    if (character != U'╱') cell.set(x, y);
    if (character != U'╲') cell.set(cell.width() - 1 - x, y);
  }
}

// The edges are in eighths of the cell.
void FillEighths(Picture& cell, int left, int top, int right, int bottom) {
  // Rounds to the nearest pixel, the same way for both blocks that share an edge: half of a height
  // of 13 is (52 + 4) / 8 = 7, where ▀ ends and ▄ begins.
  const auto scale = [](int eighths, int size) { return (eighths * size + 4) / 8; };
  cell.fill(scale(left, cell.width()), scale(top, cell.height()), scale(right, cell.width()),
            scale(bottom, cell.height()));
}

void DrawShade(Picture& cell, char32_t character) {
  for (int y = 0; y < cell.height(); ++y) {
    for (int x = 0; x < cell.width(); ++x) {
      // One pixel in four. ░ sets these, ▓ all the others, and ▒ is a checkerboard.
      const bool sparse = y % 2 == 0 && (x + y / 2) % 2 == 0;
      cell.set(x, y, character == U'▒' ? (x + y) % 2 == 0 : sparse == (character == U'░'));
    }
  }
}

void DrawQuadrants(Picture& cell, char32_t character) {
  // Bit 0 is the upper left quarter, bit 1 the upper right, bit 2 the lower left and bit 3 the lower right.
  constexpr std::u32string_view kByQuarters = U" ▘▝▀▖▌▞▛▗▚▐▜▄▙▟█";
  // The place in the string is the set of bits: ▚ is at 9, which is 1 + 8, so upper left and lower
  // right. All that DrawBlock passes on is in the string.
  const size_t quarters = kByQuarters.find(character);
  for (int bit = 0; bit < 4; ++bit) {
    const int x = bit % 2 * 4;
    const int y = bit / 2 * 4;
    if (quarters >> bit & 1) FillEighths(cell, x, y, x + 4, y + 4);
  }
}

void DrawBlock(Picture& cell, char32_t character) {
  if (character >= U'▁' && character <= U'█') return FillEighths(cell, 0, static_cast<int>(U'█' - character), 8, 8);
  if (character >= U'▉' && character <= U'▏') return FillEighths(cell, 0, 0, static_cast<int>(U'▐' - character), 8);
  if (character >= U'░' && character <= U'▓') return DrawShade(cell, character);
  if (character == U'▔') return FillEighths(cell, 0, 0, 8, 1);
  if (character == U'▕') return FillEighths(cell, 7, 0, 8, 8);
  DrawQuadrants(cell, character);
}

}  // namespace

std::optional<Picture> DrawLineCharacter(char32_t character, int width, int height) {
  Picture cell(width, height);
  // This must come before the box range, which holds these three as well, but with no arms in the
  // table.
  if (character >= U'╱' && character <= U'╳') {
    DrawDiagonals(cell, character);
  } else if (character >= kFirstBox && character <= kLastBox) {
    const std::string_view arms = kArms[character - kFirstBox];
    DrawBox(cell, arms);
    CutDashes(cell, character, arms[kUp] != kNone);
  } else if (character >= U'▀' && character <= U'▟') {
    DrawBlock(cell, character);
  } else if (const size_t quarter = std::u32string_view(U"⎺⎻─⎼⎽").find(character);
             quarter != std::u32string_view::npos) {
    // ─ was caught above and only keeps the middle place here. In a height of 13 the others lie in
    // rows 0, 3, 9 and 12.
    const int y = (height - 1) * static_cast<int>(quarter) / 4;
    cell.fill(0, y, width, y + 1);
  } else {
    return std::nullopt;
  }
  return cell;
}

}  // namespace quorix::tools
