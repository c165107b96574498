// The folders that the server looks in for its files, settled once at start.

#ifndef QUORIX_SERVER_OS_FILE_SEARCH_H
#define QUORIX_SERVER_OS_FILE_SEARCH_H

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/kernel/files.h"

namespace quorix {

// The current directory at start, and the program's directory (which is the home folder).
extern std::filesystem::path WorkingDirectory;
extern std::filesystem::path ServerDirectory;
void InitDirectories();

// The first of these two folders and the current directory where the name passes the test.
std::optional<std::filesystem::path> SearchAccess(std::string_view name, win16::FileAccess access);
// The first readable file of that name in a folder of PATH.
std::optional<std::filesystem::path> SearchPathVar(std::string_view name);

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_FILE_SEARCH_H
