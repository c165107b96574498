// The list of applications with its stored passwords, and the list of willing display managers.

#include <gmock/gmock.h>

#include "frontend/starter/app_list.h"
#include "frontend/starter/password_scrambler.h"
#include "frontend/xdm/willing_hosts.h"
#include "platform/kernel/files.h"
#include "tests/platform/kernel/temporary_home.h"

namespace quorix {
namespace {

using namespace testing;

TEST(Scrambler, every_password_of_up_to_16_bytes_comes_back) {
  for (size_t length = 0; length <= kMaxPasswordLength; ++length) {
    for (int first = 0; first < 256; ++first) {
      std::string password;
      while (password.size() < length) password += static_cast<char>(first + 37 * password.size());
      const std::string stored = ScramblePassword(password).value();
      ASSERT_THAT(stored, MatchesRegex("[A-Za-z0-9_-]{24}"));
      ASSERT_EQ(UnscramblePassword(stored), password);
    }
  }
  EXPECT_NE(ScramblePassword("secret"), ScramblePassword("secret"));
  EXPECT_FALSE(ScramblePassword(std::string(17, 'x')));
}

TEST(Scrambler, a_foreign_text_gives_no_more_than_a_password_holds) {
  EXPECT_EQ(UnscramblePassword("secret"), "");
  EXPECT_EQ(UnscramblePassword(std::string(24, '!')), "");
  for (char digit = 'A'; digit <= 'z'; ++digit) EXPECT_LE(UnscramblePassword(std::string(24, digit)).size(), 16);
}

class AppList : public win16::TemporaryHome {
 protected:
  std::optional<std::vector<AppMenuEntry>> read(const std::string& count, size_t limit = 100) {
    put("dudozida.ini", "[APPS_HEADER]\n" + count +
                            "\n[App1]\nMenuItem=1\nTitle=terminal\nID=12\n"
                            "[App2]\nMenuItem=0\nTitle=hidden\nID=13\n"
                            "[App3]\nMenuItem=1\nTitle=without id\nID=abc\n"
                            "[App4]\nMenuItem=1\nTitle=clock\nID=14\n"
                            "[App5]\nMenuItem=1\nID=15\n"
                            "[App6]\nMenuItem=1\nTitle=after the untitled one\nID=16\n");
    return ReadAppList(limit);
  }
};

TEST_F(AppList, the_menu_gets_the_marked_entries_up_to_the_first_without_a_title) {
  const AppMenuEntry terminal{"terminal", 12}, clock{"clock", 14};
  EXPECT_THAT(read("Num_of_apps=2000000000"), Optional(ElementsAre(terminal, clock)));
  EXPECT_THAT(read("Num_of_apps=3"), Optional(ElementsAre(terminal)));
  EXPECT_THAT(read("Num_of_apps=6", 1), Optional(ElementsAre(terminal)));
  EXPECT_THAT(read("Num_of_apps=0"), Optional(IsEmpty()));
  EXPECT_EQ(read(""), std::nullopt);
}

TEST_F(AppList, a_new_item_reads_back_and_its_password_is_kept_from_others) {
  WriteNewAppItem({"host", "user", " \"pass;word\" ", "run 'it'", RshProtocolChoice::RexecOnly, RshOutputMode::Never});
  EXPECT_THAT(ReadAppEntry(0), FieldsAre("host", "user", " \"pass;word\" ", "run 'it'", RshProtocolChoice::RexecOnly,
                                         RshOutputMode::Never));
  EXPECT_THAT(win16::ReadFile(home / "dudozida.ini"), Optional(Not(HasSubstr("word"))));
  using std::filesystem::perms;
  EXPECT_EQ(status(home / "dudozida.ini").permissions(), perms::owner_read | perms::owner_write);
  EXPECT_EQ(ReadAppEntry(12).host, "");
}

TEST(WillingHosts, names_and_statuses_are_laid_out_in_columns) {
  const struct {
    std::string name, status, listedName, line;
  } cases[] = {
      {"alpha", "2 users", "alpha", "alpha                 2 users"},
      {"abcdefghijklmnopqrstuvwxyz", "up", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst  up"},
      {"", "beta", "beta", "beta                  no status supplied by host"},
      {{"a\0b", 3}, "up\n", "a b", "a b                   up "},
      {"", "", "192.168.1.5", "192.168.1.5"},
  };
  for (const auto& answer : cases) {
    WillingHostTable table;
    table.add(answer.name, answer.status, {192, 168, 1, 5});
    EXPECT_EQ(table.entries()[0].host.name, answer.listedName);
    EXPECT_EQ(table.entries()[0].line, answer.line);
  }
}

TEST(WillingHosts, each_address_is_listed_once_and_thirty_at_most) {
  using enum WillingHostTable::Addition;
  WillingHostTable table;
  for (uint8_t host = 1; host <= 31; ++host) {
    EXPECT_EQ(table.add("same", "", {10, 0, 0, host}), host <= 30 ? Added : Full);
    EXPECT_NE(table.add("again", "", {10, 0, 0, host}), Added);
  }
  EXPECT_EQ(table.entries().size(), 30);
}

}  // namespace
}  // namespace quorix
