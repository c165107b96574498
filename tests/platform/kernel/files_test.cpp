/*
 * Exercises path lookup, reading, private files, preparation of the home directory, rewriting and
 * program starts on a real directory made for each test. The helper put() creates a file there and
 * returns its path, which the tests compare with what the functions find or leave behind.
 */
#include "platform/kernel/files.h"

#include <sys/stat.h>

#include <thread>

#include "platform/kernel/process.h"
#include "tests/platform/kernel/temporary_home.h"

namespace win16 {
namespace {

namespace fs = std::filesystem;
using Files = TemporaryHome;

TEST_F(Files, paths_ignore_case_and_take_either_slash) {
  const auto font = put("FONTS/Misc/fixed.FON", "");
  for (const char* name : {"fonts\\misc\\FIXED.fon", "FONTS/misc//fixed.fon", "\\fonts\\misc\\fixed.fon"}) {
    EXPECT_EQ(FindPath(name, home), font) << name;
  }
  EXPECT_EQ(FindPath(home.native() + "\\fonts/misc/fixed.fon", "/elsewhere"), font);
  // The part that exists takes its spelling from the disk, and the missing file name stays as it
  // was given.
  EXPECT_EQ(ResolvePath("fonts\\New.fon", home), home / "FONTS/New.fon");
  // A leading slash means the given directory here, not the root of the system.
  EXPECT_FALSE(FindPath("\\etc", home));

  // Two names now differ only in case, and the exact one has to win. This needs a file system that
  // distinguishes case.
  const auto exact = put("FONTS/Misc/fixed.fon", "");
  EXPECT_EQ(FindPath("fonts/misc/fixed.fon", home), exact);
}

TEST_F(Files, only_regular_files_are_read) {
  // Opening a pipe without a writer can block and /dev/zero has no end, so a plain read of either
  // might not return.
  mkfifo((home / "pipe").c_str(), 0600);
  for (const fs::path& path : {home, home / "pipe", fs::path("/dev/zero")}) EXPECT_FALSE(ReadFile(path)) << path;
}

TEST_F(Files, a_private_file_is_closed_to_others_even_if_it_was_there) {
  const auto path = put("trace", "old");
  fs::permissions(path, fs::perms::all);
  ASSERT_TRUE(CreatePrivateFile(path));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadFile(path), "");
}

TEST_F(Files, the_home_gets_links_where_files_are_missing_or_dangling) {
  for (const char* name : {"share/rgb.txt", "share/help", "share/FONTS/a.bdf"}) put(name, "shipped");
  const auto fresh = home / "config/quorix";
  PrepareHome(fresh, home / "share");
  EXPECT_EQ(fs::status(fresh).permissions(), fs::perms::owner_all);
  EXPECT_FALSE(fs::is_symlink(fresh / "FONTS"));
  EXPECT_EQ(ReadFile(fresh / "FONTS/a.bdf"), "shipped");

  // The link is removed first so that the user's text becomes a file of its own. Moving the
  // shipped directory then leaves the other links dangling, and the second call must renew those
  // without touching the user's file.
  fs::remove(fresh / "rgb.txt");
  put("config/quorix/rgb.txt", "the user's");
  fs::rename(home / "share", home / "moved");
  PrepareHome(fresh, home / "moved");
  EXPECT_EQ(ReadFile(fresh / "rgb.txt"), "the user's");
  EXPECT_EQ(ReadFile(fresh / "help"), "shipped");
}

TEST_F(Files, a_start_removes_the_temporaries_of_replacements_cut_short_and_nothing_else) {
  struct Case {
    const char* name;
    bool stays;
  };
  // A name goes only if it ends in ".partial-" and exactly six letters or digits, and what
  // precedes that is monitor.password or ends in .ini in either case.
  const std::vector<Case> cases{
      {"winQorix.ini.partial-Ab12Cd", false},
      {"other.INI.partial-x9y8z7", false},
      {"monitor.password.partial-Qw3rty", false},
      {"monitor.password", true},
      {"notes.txt.partial-Ab12Cd", true},
      {"winQorix.ini.partial-Ab12C", true},
      {"winQorix.ini.partial-Ab-2Cd", true},
      {"winQorix.ini.backup", true},
      {"winQorix.ini.Ab12Cd", true},
      {"a.ini.partial-Ab12Cd.", true},
  };
  for (const Case& test : cases) put(test.name, "text");
  // Matching names alone are not enough: a directory and a link stay.
  fs::create_directory(home / "b.ini.partial-Ab12Cd");
  fs::create_symlink(home / "monitor.password", home / "c.ini.partial-Ab12Cd");
  PrepareHome(home, home / "share");
  for (const Case& test : cases) EXPECT_EQ(fs::exists(home / test.name), test.stays) << test.name;
  EXPECT_TRUE(fs::is_directory(home / "b.ini.partial-Ab12Cd"));
  EXPECT_TRUE(fs::is_symlink(home / "c.ini.partial-Ab12Cd"));
}

TEST_F(Files, a_rewrite_puts_new_contents_in_the_same_file_and_cuts_what_is_left) {
  struct Case {
    std::string before, after;
  };
  // The first case shrinks from 17 bytes to 12 while keeping its last line, so the five bytes left
  // over must be cut.
  for (const Case& test : std::vector<Case>{
           {"old lines\nnewest\n", "head\nnewest\n"}, {"short", "longer than before"}, {"gone entirely", ""}}) {
    const fs::path path = put("log.txt", test.before);
    const File file(std::fopen(path.c_str(), "r+b"));
    ASSERT_TRUE(file);
    struct stat opened {};
    fstat(FileHandle(*file), &opened);
    EXPECT_TRUE(RewriteFile(*file, test.after));
    // The plus sign shows that the stream is left at the end of the new contents.
    std::fputs("+", file.get());
    std::fflush(file.get());
    struct stat named {};
    stat(path.c_str(), &named);
    EXPECT_EQ(named.st_ino, opened.st_ino) << test.before;
    EXPECT_EQ(ReadFile(path), test.after + "+") << test.before;
  }
}

TEST_F(Files, programs_start_without_a_shell_from_a_path_with_blanks) {
  // The script writes to one name and renames it when complete, so the loop that waits for "out"
  // cannot see half of the text.
  const auto program = put("Tool.exe", "#!/bin/sh\ncd \"$QUORIX_HOME\"; printf '%s|' \"$@\" >part; mv part out\n");
  EXPECT_EQ(WinExec("missing.exe", 1), 2U);
  // The file is found despite its case but may not be executed yet, hence 11 where a missing file
  // gives 2.
  EXPECT_EQ(WinExec("tool.exe", 1), 11U);

  fs::permissions(program, fs::perms::owner_all);
  // The dollar sign and the semicolon must arrive unchanged in the arguments; a shell would have
  // interpreted both.
  ASSERT_GT(WinExec(home.native() + "\\tool.exe one $HOME;two", 1), 32U);
  while (!fs::exists(home / "out")) std::this_thread::yield();
  EXPECT_EQ(ReadFile(home / "out"), "one|$HOME;two|");
}

}  // namespace
}  // namespace win16
