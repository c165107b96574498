#include "platform/kernel/modules.h"

#include "platform/kernel/ne_module.h"
#include "tests/platform/kernel/temporary_home.h"

namespace win16 {
namespace {

using Modules = TemporaryHome;
using Words = std::vector<uint16_t>;

// Strings 16 and 18, and resource 3 of type 136, in units of 32 bytes.
std::string SmallModule(std::string_view payload) {
  ByteWriter file;
  const auto padTo = [&](size_t offset) -> ByteWriter& { return file.zeros(offset - file.size()); };
  file.list(std::string_view("MZ"));
  padTo(60).write(uint32_t{64}).list(std::string_view("NE"));
  padTo(64 + 36).list(Words{64, 110});
  padTo(128).list(Words{5, 0x8006, 1, 0, 0, 6, 1, 0, 0x8002, 0, 0, 0x8088, 1, 0, 0, 7, 1, 0, 0x8003, 0, 0, 0});
  padTo(192).list(std::string_view("\3one\0\3two", 9));
  padTo(224).list(payload);
  return std::string(AsText(padTo(256).bytes()));
}

TEST_F(Modules, resources_and_strings_come_from_the_file_that_was_named) {
  put("fonts/a.fon", SmallModule("first"));
  put("fonts/b.fon", SmallModule("other"));
  const HINSTANCE a = LoadLibrary(home.native() + "\\FONTS\\A.FON");
  const Library b((home / "fonts/b.fon").native());
  EXPECT_EQ(AsText(*FindResource(a, 3, 136)), "first" + std::string(27, '\0'));
  EXPECT_TRUE(AsText(*FindResource(b.get(), 3, 136)).starts_with("other"));
  EXPECT_EQ(ListResources(a, 136), std::vector{3});
  for (const auto& [id, text] : std::map<int, std::string>{{16, "one"}, {17, ""}, {18, "two"}, {0, ""}, {-1, ""}}) {
    EXPECT_EQ(LoadString(a, id), text);
  }
  FreeLibrary(a);
  EXPECT_FALSE(FindResource(a, 3, 136));
}

TEST_F(Modules, cut_files_are_refused_and_corrupt_ones_stay_in_bounds) {
  const std::string whole = SmallModule("data");
  for (size_t size = 0; size <= 224; ++size) EXPECT_FALSE(NeModule::parse(whole.substr(0, size))) << size;
  for (size_t offset = 0; offset < whole.size(); ++offset) {
    for (const char value : {'\0', '\1', '\x7F', '\xFF'}) {
      std::string image = whole;
      image[offset] = value;
      const auto module = NeModule::parse(image);
      if (!module) continue;
      EXPECT_NE(image.find(module->string(18)), std::string::npos);
      EXPECT_NE(image.find(AsText(module->find(3, 136).value_or(Bytes()))), std::string::npos);
    }
  }
  EXPECT_EQ(LoadLibrary(put("cut.fon", whole.substr(0, 100)).native()), kModuleInvalid);
}

TEST_F(Modules, libraries_come_from_the_home_and_never_from_the_current_directory) {
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(put("work/stray.dll", "no code").parent_path());
  EXPECT_EQ(LoadLibrary("stray.dll"), kModuleNotFound);
  std::filesystem::current_path(before);
  put("STRAY.DLL", "no code");
  EXPECT_EQ(LoadLibrary("stray.dll"), kModuleInvalid);
}

TEST_F(Modules, a_built_in_library_has_entry_points_by_ordinal) {
  RegisterBuiltInLibrary("SAMPLE", {{22, reinterpret_cast<FARPROC>(+[](int x) { return x + 1; })}});
  const Library library("sample");
  EXPECT_EQ(GetProcAddress<int(int)>(library.get(), 22)(1), 2);
  EXPECT_FALSE(GetProcAddress(library.get(), 23));
}

}  // namespace
}  // namespace win16
