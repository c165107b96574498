// The log counts what repeats itself and stays within its size, whatever comes in.

#include <gmock/gmock.h>

#include "platform/kernel/files.h"
#include "platform/kernel/text.h"
#include "server/os/file_search.h"
#include "server/os/log.h"
#include "tests/platform/kernel/temporary_home.h"

namespace quorix {
namespace {

using testing::HasSubstr;

// Opens a log in a temporary home and remembers the lines it starts with, so that tests can look
// at their own output alone.
class Log : public win16::TemporaryHome {
 protected:
  Log() {
    InitDirectories();
    OpenLogFile();
    opening = text();
  }

  std::string text() const { return win16::ReadFile(home / "winqorix.log").value(); }
  // What was written after the opening lines, without the blanks that keep a count's line at one length.
  std::string written() const {
    // Holds only while the opening lines are still in the file; once the log has been cut to its
    // limit, tests must use text() instead.
    const std::string log = text().substr(opening.size());
    std::string lines;
    for (const std::string_view line : win16::SplitLines(log)) {
      // For a line of blanks the search gives npos, and adding 1 wraps it to 0, which leaves an
      // empty line.
      lines.append(line.substr(0, line.find_last_not_of(' ') + 1)).append("\n");
    }
    return lines;
  }

  static size_t count(std::string_view text, std::string_view part) {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++found;
    return found;
  }

  std::string opening;
};

TEST_F(Log, a_repeated_line_is_written_once_with_its_count_kept_up_to_date) {
  struct Case {
    std::vector<std::string> lines;
    std::string expected;
  };
  // Lines are counted within one call and across calls: in the last case the second and third y
  // come from different calls. A line put together from pieces is not counted, so "part one"
  // appears twice.
  const std::vector<Case> cases{
      {{"knock\n", "knock\n", "knock\n", "other\n"}, "knock\n(2 more of the same)\nother\n"},
      {{"knock\n", "knock\n"}, "knock\n(1 more of the same)\n"},
      {{"a\n", "b\n", "a\n"}, "a\nb\na\n"},
      {{"part ", "one\n", "part ", "one\n"}, "part one\npart one\n"},
      {{"x\ny\ny\n", "y\nz\nz\n"}, "x\ny\n(2 more of the same)\nz\n(1 more of the same)\n"},
  };
  for (const Case& test : cases) {
    // Each case opens the log anew and takes the opening again, or written() would also return the
    // lines of earlier cases.
    OpenLogFile();
    opening = text();
    for (const std::string& line : test.lines) ErrorF("%s", line.c_str());
    EXPECT_EQ(written(), test.expected) << test.lines.front();
  }
}

TEST_F(Log, a_line_that_keeps_coming_leaves_the_log_as_long_as_it_was) {
  ErrorF("Refused a connection from 192.0.2.7\n");
  ErrorF("Refused a connection from 192.0.2.7\n");
  // Measured after the second line, when the count is already in the file; from then on it has to
  // be updated in place.
  const size_t size = text().size();
  for (int knock = 0; knock < 20000; ++knock) ErrorF("Refused a connection from 192.0.2.7\n");
  // The 20002 lines in all are one written and 20001 counted.
  EXPECT_EQ(text().size(), size);
  EXPECT_EQ(written(), "Refused a connection from 192.0.2.7\n(20001 more of the same)\n");
}

TEST_F(Log, a_log_past_its_limit_says_so_once_and_keeps_its_newest_lines) {
  constexpr int kLines = 100000;
  // At about 26 bytes a line this is some 2.6 million bytes, more than twice the limit, so the log
  // is cut more than once and must still hold a single notice.
  for (int line = 0; line < kLines; ++line) ErrorF("Line number %d of many\n", line);
  const std::string log = text();
  EXPECT_LE(log.size(), size_t{1} << 20);
  EXPECT_GE(log.size(), size_t{1} << 18);
  EXPECT_EQ(count(log, "only its newest part is kept"), 1U);
  EXPECT_EQ(log.find("Starting"), std::string::npos);
  EXPECT_THAT(log, HasSubstr("Line number " + std::to_string(kLines - 1) + " of many\n"));
  // Skips the first line, which is the notice; what follows must not be the tail of a line cut in
  // two.
  EXPECT_EQ(log.substr(log.find('\n') + 1).find("Line number"), 0U) << "it starts at a whole line";
}

}  // namespace
}  // namespace quorix
