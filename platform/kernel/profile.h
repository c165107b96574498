// Settings files in the ini format. A bare file name lies in the Windows directory, section and key names ignore
// case, and every read sees the file as it is now.

#ifndef QUORIX_PLATFORM_KERNEL_PROFILE_H
#define QUORIX_PLATFORM_KERNEL_PROFILE_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace win16 {

// The value without surrounding blanks and quotes, or `fallback` when the key is missing. It is cut to fit a buffer
// of `bufferSize` bytes, one of which goes to the terminator.
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view fallback,
                                    size_t bufferSize, std::string_view file);

// The number that the value begins with (0 without digits), or `fallback` when the key is missing or empty.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int fallback, std::string_view file);

// Sets the key, or removes it when there is no value. The file is replaced atomically and keeps its other lines and
// its mode; a new file is its owner's alone. A value ends at its first line break.
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::optional<std::string_view> value,
                               std::string_view file);

}  // namespace win16

#endif  // QUORIX_PLATFORM_KERNEL_PROFILE_H
