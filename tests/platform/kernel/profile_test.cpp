#include "platform/kernel/profile.h"

#include <sys/stat.h>

#include <random>

#include "platform/kernel/files.h"
#include "tests/platform/kernel/temporary_home.h"

namespace win16 {
namespace {

using Profile = TemporaryHome;

std::string Read(std::string_view section, std::string_view key, size_t size = 100) {
  return GetPrivateProfileString(section, key, "none", size, "a.ini");
}

TEST_F(Profile, reads_ignore_case_blanks_quotes_and_comments) {
  put("A.INI", "Top=0\r\n[One]\r\n;Old=1\r\n Key = two words \r\nQuoted=\" x \"\r\nEmpty=\r\n[ Two ]\r\nKey=-12px");
  EXPECT_EQ(Read("one", "KEY"), "two words");
  EXPECT_EQ(Read("one", "key", 4), "two");
  EXPECT_EQ(Read("one", "quoted"), " x ");
  EXPECT_EQ(Read("one", "empty"), "");
  EXPECT_EQ(Read("one", ";old"), "none");
  EXPECT_EQ(Read("two", "quoted"), "none");
  EXPECT_EQ(Read("", "top"), "");
  EXPECT_EQ(GetPrivateProfileInt("two", "key", 7, "a.ini"), -12);
  EXPECT_EQ(GetPrivateProfileInt("one", "key", 7, "a.ini"), 0);
  EXPECT_EQ(GetPrivateProfileInt("one", "absent", 7, "a.ini"), 7);
}

TEST_F(Profile, a_write_keeps_the_other_lines_and_the_mode) {
  const auto path = put("a.ini", "; mine\r\n[One]\r\nA=1\r\nB=2\r\n\r\n[Two]\r\nA=3\r\n");
  const auto mode = std::filesystem::perms(0640);
  std::filesystem::permissions(path, mode);
  EXPECT_TRUE(WritePrivateProfileString("one", "A", "4\n[Evil]", "a.ini"));
  EXPECT_TRUE(WritePrivateProfileString("one", "b", std::nullopt, "a.ini"));
  EXPECT_TRUE(WritePrivateProfileString("one", "C", "5", "a.ini"));
  EXPECT_TRUE(WritePrivateProfileString("Three", "A", "6", "a.ini"));
  EXPECT_FALSE(WritePrivateProfileString("one", "x\ny", "7", "a.ini"));
  EXPECT_EQ(ReadFile(path), "; mine\r\n[One]\r\nA=4\r\nC=5\r\n\r\n[Two]\r\nA=3\r\n\r\n[Three]\r\nA=6\r\n");
  EXPECT_EQ(std::filesystem::status(path).permissions(), mode);
}

TEST_F(Profile, a_file_that_cannot_be_read_is_never_replaced) {
  mkfifo((home / "a.ini").c_str(), 0600);
  EXPECT_EQ(Read("s", "k"), "none");
  EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", "a.ini"));
  EXPECT_EQ(std::filesystem::status(home / "a.ini").type(), std::filesystem::file_type::fifo);
}

TEST_F(Profile, a_value_reads_back_whatever_junk_the_file_held) {
  std::mt19937 random(1);
  const auto junk = [&](std::string_view letters, size_t length) {
    std::string text;
    while (text.size() < length) text += letters[random() % letters.size()];
    return text;
  };
  using namespace std::string_view_literals;
  for (int round = 0; round < 300; ++round) {
    put("a.ini", junk("[]sk= ;\"\r\n\n\0"sv, random() % 60));
    const std::string value = junk("a \t\"'=;[", random() % 5);
    ASSERT_TRUE(WritePrivateProfileString("s", "k", value, "a.ini"));
    ASSERT_EQ(Read("s", "k"), value);
  }
}

}  // namespace
}  // namespace win16
