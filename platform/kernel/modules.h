// Libraries and their resources. A module is the program itself, a built-in library such as "DISPLAY", a shared object
// (NAME.dll is NAME.so in the program's lib folder or else NAME.dll in the home folder, never in the current
// directory), or a resource-only NE file such as a .FON, of which nothing is ever run.

#ifndef QUORIX_PLATFORM_KERNEL_MODULES_H
#define QUORIX_PLATFORM_KERNEL_MODULES_H

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/handles.h"

namespace win16 {

// What LoadLibrary gives in place of a module: values below HINSTANCE_ERROR.
constexpr uint16_t HINSTANCE_ERROR = 32;
constexpr HINSTANCE kModuleNotFound{2};
constexpr HINSTANCE kModuleTableFull{8};
constexpr HINSTANCE kModuleInvalid{11};
constexpr bool IsModule(HINSTANCE module) { return module.value > HINSTANCE_ERROR; }

constexpr HINSTANCE kProgramInstance{HINSTANCE_ERROR + 1};

constexpr int RT_STRING = 6;
constexpr int RT_FONTDIR = 7;
constexpr int RT_FONT = 8;

using FARPROC = void (*)();

// A bare name lies in the home folder, and is a shared object when it ends in ".dll". A path is always an NE file. Each
// load needs its own FreeLibrary.
HINSTANCE LoadLibrary(std::string_view name);
void FreeLibrary(HINSTANCE module);

// Null when the module has no such entry point. A shared object exports one as extern "C" NAME, or as dll_NAME where
// the C library has taken the name.
FARPROC GetProcAddress(HINSTANCE module, std::string_view name);
FARPROC GetProcAddress(HINSTANCE module, int ordinal);

template <class Signature, class Key>
Signature* GetProcAddress(HINSTANCE module, Key key) {
  return reinterpret_cast<Signature*>(GetProcAddress(module, key));
}

// Makes `name` loadable, with these entry points by ordinal.
void RegisterBuiltInLibrary(std::string_view name, std::map<int, FARPROC> entryPoints);

// For the program this is "winqorix.exe" in the home folder. Empty for a dead handle or a built-in library.
std::filesystem::path GetModuleFileName(HINSTANCE module);

// The bytes of an NE module's resource, valid until the module is freed, so there is nothing to load, lock or release.
std::optional<Bytes> FindResource(HINSTANCE module, int id, int type);
// The numbers of the module's resources of one type, in file order.
std::vector<int> ListResources(HINSTANCE module, int type);

// An entry of the string table of the program or of an NE module. Empty when it is missing.
std::string LoadString(HINSTANCE module, int id);

// Owns one load of a module.
class Library {
 public:
  explicit Library(std::string_view name) : module_(LoadLibrary(name)) {}
  ~Library() { FreeLibrary(module_); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  explicit operator bool() const { return IsModule(module_); }
  HINSTANCE get() const { return module_; }

 private:
  HINSTANCE module_;
};

}  // namespace win16

#endif  // QUORIX_PLATFORM_KERNEL_MODULES_H
