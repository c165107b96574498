#include "platform/kernel/options.h"

#include <gmock/gmock.h>

#include "platform/kernel/text.h"

namespace win16 {
namespace {

TEST(Options, the_platform_takes_its_own_and_leaves_the_rest) {
  const Options options = ParseOptions(
      SplitWords("-x --display 3 --listen 10.0.0.2 word --screen 640x480x8 --keyboard de --home /h --port 177=7177 2"));
  EXPECT_EQ(options.commandLine, "-x word 2");
  EXPECT_FALSE(options.listensOnLoopback());
  EXPECT_EQ(std::tuple(options.screenWidth, options.screenHeight, options.screenDepth), std::tuple(640, 480, 8));
  EXPECT_EQ(options.keyboard, KeyboardLayout::German);
  EXPECT_EQ(options.home, "/h");
  EXPECT_EQ(options.listeningPort(kXPort), 6003);
  EXPECT_EQ(options.mappedPort(kXPort), 6000);
  EXPECT_EQ(options.mappedPort(177), 7177);
}

TEST(Options, a_bad_one_is_named) {
  for (const char* line :
       {"--display", "--display -1", "--display 59536", "--display 1x", "--listen localhost", "--screen 640x480",
        "--screen 640x480x16", "--screen 0x480x8", "--keyboard fr", "--port 1", "--port 1=65536", "--colour red"}) {
    const auto words = SplitWords(line);
    EXPECT_THAT([&] { ParseOptions(words); }, testing::ThrowsMessage<BadOption>(testing::HasSubstr(words[0]))) << line;
  }
}

}  // namespace
}  // namespace win16
