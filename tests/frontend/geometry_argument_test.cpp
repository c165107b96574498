// Which screen edges a client's command line placed it from, as a remote window manager of one kind needs to know.

#include "frontend/window_manager/geometry_argument.h"

#include <gmock/gmock.h>

#include <string>

namespace quorix {
namespace {

using namespace std::string_literals;
using testing::FieldsAre;

TEST(GeometryArgument, the_signs_of_the_position_after_the_first_geometry_option) {
  const std::string longPrefix = std::string(253, 'a') + "\0"s;
  const struct {
    std::string command;
    bool xNegative, yNegative;
  } cases[] = {
      {"xterm\0-geometry\0-10+20\0"s, true, false},
      {"xterm\0-g\0+10-20\0"s, false, true},
      {"xterm\0-geom\0=80x24-0-0\0"s, true, true},
      {"xterm\0-geometry\0x24-5+5\0"s, true, false},
      {"xterm\0-geometry\0200x100\0"s, false, false},
      {"xterm\0-geometry\0"s, false, false},
      {"xterm\0-geometry\0abc-1-1\0"s, false, false},
      {"xterm\0-geometry\0+10-20\0-geometry\0-10-20\0"s, false, true},
      {"xterm\0-fg\0-1-1\0-geometry\0+1+1\0"s, false, false},
      {"xterm\0-bg\0red\0-1-1\0"s, false, false},
      {""s, false, false},
      // Only the first 256 bytes of the command are read.
      {longPrefix + "-g\0-1-1\0"s, false, false},
  };
  for (const auto& [command, xNegative, yNegative] : cases) {
    EXPECT_THAT(ParseGeometryArg(command), FieldsAre(xNegative, yNegative)) << testing::PrintToString(command);
  }
}

}  // namespace
}  // namespace quorix
