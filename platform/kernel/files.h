// Files as the program names them: either slash separates, case does not matter, and a backslash in front never means
// the host's root.

#ifndef QUORIX_PLATFORM_KERNEL_FILES_H
#define QUORIX_PLATFORM_KERNEL_FILES_H

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_reader.h"

namespace win16 {

// The host's path for `name`, which lies below `base` unless it begins with '/'. Each part takes the spelling that is
// on disk; parts that do not exist stay as given, so the result also serves to create a file.
std::filesystem::path ResolvePath(std::string_view name, const std::filesystem::path& base = {});

// The same, but only when the file or folder exists.
std::optional<std::filesystem::path> FindPath(std::string_view name, const std::filesystem::path& base = {});

// The home folder, which is the program's directory as well.
std::filesystem::path GetWindowsDirectory();
// Empty when the current directory is gone.
std::filesystem::path GetCurrentDirectory();

// The calls below take host paths as they stand.

enum class FileAccess { Exists = 0, Write = 2, Read = 4 };
bool CanAccess(const std::filesystem::path& path, FileAccess access);

// The whole of a regular file. Devices, pipes and files over 256 MB give nothing, so a hostile path cannot hang us.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Puts a new file in the place of `path` in one step. It keeps the old file's mode, or else is its owner's alone.
bool ReplaceFile(const std::filesystem::path& path, Bytes contents);
// Removes the temporaries that replacements cut short, by a kill for instance, have left in the folder.
void RemoveStrayTemporaries(const std::filesystem::path& folder);

// The names in a folder, in no order; none when it cannot be read. Memory running out throws std::bad_alloc, where the
// standard library's directory iterator would end the program.
std::vector<std::filesystem::path> FolderNames(const std::filesystem::path& folder);

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Creates or empties a file for writing that only its owner may read. Null on failure.
File CreatePrivateFile(const std::filesystem::path& path);

// Writes `contents` over the start of an open file and cuts it there. The old contents give way in order, so that a
// kill half way leaves the new ones ahead of what is left of the old, and nothing lost; the file stays the same one.
bool RewriteFile(std::FILE& file, std::string_view contents);

// The number by which a library can write to the same file.
int FileHandle(std::FILE& file);

}  // namespace win16

#endif  // QUORIX_PLATFORM_KERNEL_FILES_H
