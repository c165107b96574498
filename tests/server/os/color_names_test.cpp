/*
 * Loads colour tables from text and looks names up in them, first in a small table made for the
 * edge cases and then in the installed one. Each lookup relies on the table loaded before it.
 * Results are compared as one packed number, with -1 for a name that is not found.
 */
#include "server/os/color_names.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/kernel/files.h"
#include "platform/kernel/options.h"

namespace quorix {
namespace {

// As 0xRRGGBB, or -1.
int Look(std::string_view name) {
  const auto color = OsLookupColor(name);
  return color ? (color->red >> 8) << 16 | (color->green >> 8) << 8 | color->blue >> 8 : -1;
}

TEST(ColorNames, stored_names_are_patterns_without_blanks_or_case) {
  // Both r?d and rod match "rod", and the earlier line wins, giving 2. The empty line is passed
  // over, but the comment line ends the table, so "after" is not found.
  LoadColorNames("255 250  1\tLight Sky\tblue\r\n\n0 0 2 r?d\n0 0 3 a*b*\n0 0 4 rod\n! comment\n0 0 5 after\n");
  // The file's 8 bits spread over 16: 255 is full intensity.
  const wire::Rgb color = OsLookupColor("lightskyblue").value();
  EXPECT_EQ((std::array{color.red, color.green, color.blue}), (std::array<uint16_t, 3>{0xFFFF, 0xFAFA, 0x0101}));
  const std::pair<std::string, int> cases[] = {
      {" LIGHT sky Blue", 0xFFFA01},
      {"lightsky", -1},
      {"rod", 2},
      {"rd", -1},
      {"ab", 3},
      {"aXaXbX", 3},
      {"aXX", -1},
      {"*", -1},
      {"after", -1},
      {"ab" + std::string(61, 'x'), 3},
      {"ab" + std::string(62, 'x'), -1},
  };
  for (const auto& [name, color] : cases) EXPECT_EQ(Look(name), color) << name;
}

TEST(ColorNames, the_shipped_database_has_names_shades_and_greys) {
  LoadColorNames(win16::ReadFile(win16::InstallationFolder() / "share/quorix/rgb.txt").value());
  const std::pair<const char*, int> cases[] = {
      {"cornflower blue", 0x6495ED}, {"DarkSlateGrey", 0x2F4F4F}, {"green", 0x00FF00}, {"green3", 0x00C200},
      {"maroon1", 0xFF0000},         {"red3", 0xC20000},          {"gray1", 0x030303}, {"grey100", 0xFFFFFF},
  };
  for (const auto& [name, color] : cases) EXPECT_EQ(Look(name), color) << name;
}

}  // namespace
}  // namespace quorix
