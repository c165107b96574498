// The atoms that the core protocol fixes, in order from atom 1.

#ifndef QUORIX_INCLUDE_WIRE_PREDEFINED_ATOMS_H
#define QUORIX_INCLUDE_WIRE_PREDEFINED_ATOMS_H

#include <array>
#include <string_view>

#include "include/basics.h"

namespace quorix {

// Lists the names of the predefined atoms by position and turns a name into its number while
// compiling. The entry at index i is atom i + 1, because atom 0 is None: WM_NAME is at index 38
// and so is atom 39. Position is the only record of the number, so a name put in, taken out or
// moved would renumber those after it and break agreement with clients, which have the same
// numbers built in. PredefinedAtom searches this same array, so names and numbers cannot drift
// apart within the program.
inline constexpr std::array<std::string_view, 68> kPredefinedAtomNames = {"PRIMARY",
                                                                          "SECONDARY",
                                                                          "ARC",
                                                                          "ATOM",
                                                                          "BITMAP",
                                                                          "CARDINAL",
                                                                          "COLORMAP",
                                                                          "CURSOR",
                                                                          "CUT_BUFFER0",
                                                                          "CUT_BUFFER1",
                                                                          "CUT_BUFFER2",
                                                                          "CUT_BUFFER3",
                                                                          "CUT_BUFFER4",
                                                                          "CUT_BUFFER5",
                                                                          "CUT_BUFFER6",
                                                                          "CUT_BUFFER7",
                                                                          "DRAWABLE",
                                                                          "FONT",
                                                                          "INTEGER",
                                                                          "PIXMAP",
                                                                          "POINT",
                                                                          "RECTANGLE",
                                                                          "RESOURCE_MANAGER",
                                                                          "RGB_COLOR_MAP",
                                                                          "RGB_BEST_MAP",
                                                                          "RGB_BLUE_MAP",
                                                                          "RGB_DEFAULT_MAP",
                                                                          "RGB_GRAY_MAP",
                                                                          "RGB_GREEN_MAP",
                                                                          "RGB_RED_MAP",
                                                                          "STRING",
                                                                          "VISUALID",
                                                                          "WINDOW",
                                                                          "WM_COMMAND",
                                                                          "WM_HINTS",
                                                                          "WM_CLIENT_MACHINE",
                                                                          "WM_ICON_NAME",
                                                                          "WM_ICON_SIZE",
                                                                          "WM_NAME",
                                                                          "WM_NORMAL_HINTS",
                                                                          "WM_SIZE_HINTS",
                                                                          "WM_ZOOM_HINTS",
                                                                          "MIN_SPACE",
                                                                          "NORM_SPACE",
                                                                          "MAX_SPACE",
                                                                          "END_SPACE",
                                                                          "SUPERSCRIPT_X",
                                                                          "SUPERSCRIPT_Y",
                                                                          "SUBSCRIPT_X",
                                                                          "SUBSCRIPT_Y",
                                                                          "UNDERLINE_POSITION",
                                                                          "UNDERLINE_THICKNESS",
                                                                          "STRIKEOUT_ASCENT",
                                                                          "STRIKEOUT_DESCENT",
                                                                          "ITALIC_ANGLE",
                                                                          "X_HEIGHT",
                                                                          "QUAD_WIDTH",
                                                                          "WEIGHT",
                                                                          "POINT_SIZE",
                                                                          "RESOLUTION",
                                                                          "COPYRIGHT",
                                                                          "NOTICE",
                                                                          "FONT_NAME",
                                                                          "FAMILY_NAME",
                                                                          "FULL_NAME",
                                                                          "CAP_HEIGHT",
                                                                          "WM_CLASS",
                                                                          "WM_TRANSIENT_FOR"};

// The number of a predefined atom. Any other name fails to compile.
consteval Atom PredefinedAtom(std::string_view name) {
  // Counting starts at 1 and the index is one less, which keeps None out of the results. For "ARC"
  // the loop passes PRIMARY at 1 and SECONDARY at 2, and stops at 3. The loop needs no bound of
  // its own: for an unknown name the count reaches 69, at(68) is past the end and throws, and a
  // throw is not allowed in a constant evaluation, so the compiler rejects the call. The
  // comparison covers the whole name and heeds case, so neither "arc" nor "WM_" is found.
  Atom atom = 1;
  while (kPredefinedAtomNames.at(atom - 1) != name) ++atom;
  // Reached only after a match, so the result is between 1 and 68. Were a name listed twice, the
  // lower number would be returned. As the function is consteval, the search costs nothing when
  // the server runs, and the result can be used where a constant is required, such as a case
  // label. The name must then be a constant too; one that arrives at run time, in a request for
  // example, cannot be looked up here.
  return atom;
}

}  // namespace quorix

#endif  // QUORIX_INCLUDE_WIRE_PREDEFINED_ATOMS_H
