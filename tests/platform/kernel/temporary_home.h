// A fixture with fresh platform options and an empty home folder of its own.

#ifndef QUORIX_TESTS_PLATFORM_KERNEL_TEMPORARY_HOME_H
#define QUORIX_TESTS_PLATFORM_KERNEL_TEMPORARY_HOME_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/kernel/options.h"
#include "tests/platform/temporary_folder.h"

namespace win16 {

class TemporaryHome : public testing::Test {
 protected:
  TemporaryHome() {
    std::filesystem::create_directory(home);
    PlatformOptions() = {.home = home};
  }

  std::filesystem::path put(std::string_view name, std::string_view contents) {
    const auto path = home / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }

  const TemporaryFolder folder;
  const std::filesystem::path home = folder.path() / "a home";
};

}  // namespace win16

#endif  // QUORIX_TESTS_PLATFORM_KERNEL_TEMPORARY_HOME_H
