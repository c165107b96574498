#include "platform/kernel/modules.h"

#include <dlfcn.h>

#include <limits>
#include <memory>

#include "platform/kernel/files.h"
#include "platform/kernel/ne_module.h"
#include "platform/kernel/options.h"
#include "platform/kernel/process.h"
#include "platform/kernel/program_resources.h"
#include "platform/kernel/text.h"

namespace win16 {
namespace {

constexpr std::string_view kLibrarySuffix = ".dll";

struct SharedObjectCloser {
  void operator()(void* object) const { dlclose(object); }
};

// One load. Only the member for its kind is set.
struct Module {
  std::filesystem::path path;
  std::map<int, FARPROC> ordinals;
  std::unique_ptr<void, SharedObjectCloser> sharedObject;
  std::optional<NeModule> resources;
};

struct ModuleTable {
  std::map<std::string, std::map<int, FARPROC>> builtIn;  // By lower-case name.
  std::map<uint16_t, Module> loaded;
  uint16_t lastHandle = 0;
};

// Never destroyed, since static objects may free their libraries at exit.
ModuleTable& Modules() {
  static ModuleTable& table = *new ModuleTable;
  return table;
}

const Module* FindModule(HINSTANCE handle) {
  const auto entry = Modules().loaded.find(handle.value);
  return entry == Modules().loaded.end() ? nullptr : &entry->second;
}

const NeModule* FindNeModule(HINSTANCE handle) {
  const Module* module = FindModule(handle);
  return module && module->resources ? &*module->resources : nullptr;
}

HINSTANCE AddModule(Module module) {
  ModuleTable& table = Modules();
  if (table.loaded.size() + kProgramInstance.value == std::numeric_limits<uint16_t>::max()) return kModuleTableFull;
  do {
    ++table.lastHandle;
  } while (table.lastHandle <= kProgramInstance.value || table.loaded.contains(table.lastHandle));
  table.loaded.emplace(table.lastHandle, std::move(module));
  return {table.lastHandle};
}

HINSTANCE LoadSharedObject(std::string_view name) {
  const std::string stem(name.substr(0, name.size() - kLibrarySuffix.size()));
  auto path = FindPath(stem + ".so", InstallationFolder() / "lib");
  if (!path) path = FindPath(name, GetWindowsDirectory());
  if (!path || !path->is_absolute()) return kModuleNotFound;
  // The code stays mapped, because a name lookup may still be running in it when the library is freed.
  void* object = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!object) {
    ReportToTerminal(dlerror());
    return kModuleInvalid;
  }
  return AddModule({.path = *path, .sharedObject{object, {}}});
}

HINSTANCE LoadResourceModule(std::string_view name) {
  const auto path = ResolvePath(name, name.find_first_of("/\\") == std::string_view::npos ? GetWindowsDirectory() : "");
  auto image = ReadFile(path);
  if (!image) return kModuleNotFound;
  auto resources = NeModule::parse(std::move(*image));
  if (!resources) return kModuleInvalid;
  return AddModule({.path = path, .resources = std::move(resources)});
}

// The loader also searches the libraries that a module depends on; those finds do not count.
FARPROC OwnSymbol(const Module& module, const std::string& name) {
  void* symbol = dlsym(module.sharedObject.get(), name.c_str());
  Dl_info owner{};
  std::error_code error;
  if (!symbol || !dladdr(symbol, &owner) || !equivalent(module.path, owner.dli_fname, error)) return nullptr;
  return reinterpret_cast<FARPROC>(symbol);
}

}  // namespace

HINSTANCE LoadLibrary(std::string_view name) {
  if (const auto entry = Modules().builtIn.find(ToLower(name)); entry != Modules().builtIn.end()) {
    return AddModule({.ordinals = entry->second});
  }
  const bool bare = name.find_first_of("/\\") == std::string_view::npos;
  return bare && EndsWithIgnoringCase(name, kLibrarySuffix) ? LoadSharedObject(name) : LoadResourceModule(name);
}

void FreeLibrary(HINSTANCE module) { Modules().loaded.erase(module.value); }

FARPROC GetProcAddress(HINSTANCE module, std::string_view name) {
  const Module* found = FindModule(module);
  if (!found || !found->sharedObject) return nullptr;
  const FARPROC prefixed = OwnSymbol(*found, "dll_" + std::string(name));
  return prefixed ? prefixed : OwnSymbol(*found, std::string(name));
}

FARPROC GetProcAddress(HINSTANCE module, int ordinal) {
  const Module* found = FindModule(module);
  return found && found->ordinals.contains(ordinal) ? found->ordinals.at(ordinal) : nullptr;
}

void RegisterBuiltInLibrary(std::string_view name, std::map<int, FARPROC> entryPoints) {
  Modules().builtIn[ToLower(name)] = std::move(entryPoints);
}

std::filesystem::path GetModuleFileName(HINSTANCE module) {
  if (module == kProgramInstance) return GetWindowsDirectory() / "winqorix.exe";
  const Module* found = FindModule(module);
  return found ? found->path : "";
}

std::optional<Bytes> FindResource(HINSTANCE module, int id, int type) {
  const NeModule* found = FindNeModule(module);
  return found ? found->find(id, type) : std::nullopt;
}

std::vector<int> ListResources(HINSTANCE module, int type) {
  const NeModule* found = FindNeModule(module);
  return found ? found->list(type) : std::vector<int>();
}

std::string LoadString(HINSTANCE module, int id) {
  if (module == kProgramInstance) return std::string(FindStringResource(id));
  const NeModule* found = FindNeModule(module);
  return std::string(found ? found->string(id) : "");
}

}  // namespace win16
