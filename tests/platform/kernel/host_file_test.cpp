#include "platform/kernel/host_file.h"

#include <gtest/gtest.h>

namespace win16 {
namespace {

TEST(HostFile, each_line_gives_at_most_one_host) {
  const std::string text = "# all\r\n\r\n 10.0.0.1\tone alias\r\n10.0.0.2 # nameless\nbare\n10.3 short#x\n" +
                           ("10.0.0.4 long" + std::string(115, ' ') + "10.6.6.6 tail\n") +
                           "2001:db8::1 six\n1.2.3.4 last";
  const std::vector<NamedHost> expected{
      {{10, 0, 0, 1}, "one"}, {{}, "bare"}, {{10, 3, 0, 0}, "short"}, {{10, 0, 0, 4}, "long"}, {{1, 2, 3, 4}, "last"}};
  EXPECT_EQ(ParseHostFile(text), expected);
}

}  // namespace
}  // namespace win16
