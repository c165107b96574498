/*
 * Settles two folders at start and looks files up in them or along PATH. InitDirectories must run
 * before SearchAccess, which reads both folders.
 */
#include "server/os/file_search.h"

#include "platform/kernel/modules.h"
#include "platform/kernel/process.h"
#include "platform/kernel/text.h"

namespace quorix {

namespace fs = std::filesystem;

fs::path WorkingDirectory;
fs::path ServerDirectory;

void InitDirectories() {
  WorkingDirectory = win16::GetCurrentDirectory();
  ServerDirectory = win16::GetModuleFileName(win16::kProgramInstance).parent_path();
}

std::optional<fs::path> SearchAccess(std::string_view name, win16::FileAccess access) {
  // The order decides when several folders hold the file. The empty path comes last and stands for
  // the current directory of the moment.
  for (const fs::path& folder : {WorkingDirectory, ServerDirectory, fs::path()}) {
    fs::path path = win16::ResolvePath(name, folder);
    if (win16::CanAccess(path, access)) return path;
  }
  return std::nullopt;
}

std::optional<fs::path> SearchPathVar(std::string_view name) {
  // An unset PATH is searched like an empty one.
  const std::string folders = win16::GetEnvironmentVariable("PATH").value_or("");
  for (const std::string_view folder : win16::SplitWords(folders, ":;")) {
    fs::path path = win16::ResolvePath(name, win16::ResolvePath(folder));
    if (win16::CanAccess(path, win16::FileAccess::Read)) return path;
  }
  return std::nullopt;
}

}  // namespace quorix
