/*
 * Maps program-supplied names onto the host's case-sensitive file system and reads, lists and
 * replaces files there. ResolvePath walks a name part by part, choosing an existing spelling for
 * each through FolderNames, and FindPath adds the check that the result exists. ReplaceFile writes
 * a marked temporary beside its target and renames it into place; RemoveStrayTemporaries
 * recognises that mark to clear up what an interrupted replacement left. Failures come back as
 * empty or false results, without the reason.
 */
#include "platform/kernel/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/kernel/descriptor.h"
#include "platform/kernel/options.h"
#include "platform/kernel/text.h"

namespace win16 {
namespace {

namespace fs = std::filesystem;

// 268435456 bytes; a file of exactly that size is still read.
constexpr off_t kLargestFile = 256 << 20;
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

// The exact spelling wins, then the first in sorted order, so that the choice does not depend on the file system.
fs::path SpellingOnDisk(const fs::path& folder, std::string_view name) {
  std::error_code error;
  // symlink_status does not follow links, so a dangling link still counts as an exact match.
  if (fs::exists(fs::symlink_status(folder / name, error))) return name;
  fs::path best;
  for (const fs::path& candidate : FolderNames(folder.empty() ? "." : folder)) {
    // Capitals sort first: asked for readme.txt, a folder with Readme.txt and README.TXT gives
    // README.TXT.
    if (EqualsIgnoringCase(candidate.native(), name) && (best.empty() || candidate < best)) best = candidate;
  }
  // An unmatched name is kept as given, which lets a caller create the file.
  return best.empty() ? fs::path(name) : best;
}

// write may take fewer bytes than offered, so the rest is offered again. Empty contents succeed at
// once.
bool WriteAll(int descriptor, Bytes bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written <= 0) return false;
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

fs::path ResolvePath(std::string_view name, const fs::path& base) {
  // The host would stop at a zero byte too; here every later check sees the same name.
  name = name.substr(0, name.find('\0'));
  fs::path path = name.starts_with('/') ? "/" : base;
  // Each part is looked up in the folder resolved so far, so Sub\FILE.TXT can become sub/file.txt.
  for (const std::string_view part : SplitWords(name, "/\\")) path /= SpellingOnDisk(path, part);
  return path;
}

std::optional<fs::path> FindPath(std::string_view name, const fs::path& base) {
  fs::path path = ResolvePath(name, base);
  if (!CanAccess(path, FileAccess::Exists)) return std::nullopt;
  return path;
}

fs::path GetWindowsDirectory() { return PlatformOptions().home; }

fs::path GetCurrentDirectory() {
  std::error_code error;
  // With the error argument a failure gives an empty path instead of an exception.
  return fs::current_path(error);
}

bool CanAccess(const fs::path& path, FileAccess wanted) {
  static_assert(F_OK == int(FileAccess::Exists) && W_OK == int(FileAccess::Write) && R_OK == int(FileAccess::Read));
  return access(path.c_str(), static_cast<int>(wanted)) == 0;
}

std::optional<std::string> ReadFile(const fs::path& path) {
  // O_NONBLOCK keeps the open from hanging on a pipe without a writer, before the check below can
  // turn it away.
  const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat status {};
  if (!file || fstat(file.get(), &status) != 0) return std::nullopt;
  if (!S_ISREG(status.st_mode) || status.st_size > kLargestFile) return std::nullopt;

  std::string contents(static_cast<size_t>(status.st_size), '\0');
  size_t filled = 0;
  while (filled < contents.size()) {
    const ssize_t count = read(file.get(), contents.data() + filled, contents.size() - filled);
    if (count < 0) return std::nullopt;
    // The file has shrunk since fstat; the string is then cut to what was read.
    if (count == 0) break;
    filled += static_cast<size_t>(count);
  }
  contents.resize(filled);
  return contents;
}

namespace {

// What ReplaceFile adds to the name for its temporary; mkostemp makes the X letters or digits. The mark tells our
// temporaries from a user's own files beside them, such as a backup named winQorix.ini.backup.
constexpr std::string_view kTemporaryMark = ".partial-";
constexpr std::string_view kTemporaryUnique = "XXXXXX";

// A file of settings is one of ours even where it is new; another kind only beside the file that it was to replace.
bool IsTemporaryOf(const fs::path& folder, std::string_view name) {
  // The tail is 9 + 6 = 15 characters: setup.ini.partial-a1B2c3 has 24, so the mark starts at 9
  // and the target is setup.ini.
  const size_t tail = kTemporaryMark.size() + kTemporaryUnique.size();
  if (name.size() <= tail) return false;
  const size_t mark = name.size() - tail;
  const std::string_view unique = name.substr(mark + kTemporaryMark.size());
  if (name.substr(mark, kTemporaryMark.size()) != kTemporaryMark ||
      !std::ranges::all_of(unique, [](unsigned char c) { return std::isalnum(c) != 0; })) {
    return false;
  }
  const std::string_view target = name.substr(0, mark);
  if (target.size() > 4 && EndsWithIgnoringCase(target, ".ini")) return true;
  std::error_code error;
  return fs::exists(fs::symlink_status(folder / target, error));
}

}  // namespace

std::vector<fs::path> FolderNames(const fs::path& folder) {
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
  std::vector<fs::path> names;
  if (!listing) return names;
  while (const dirent* entry = readdir(listing.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  return names;
}

void RemoveStrayTemporaries(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    // is_regular_file follows links, so links are ruled out first.
    if (!entry.is_symlink() && entry.is_regular_file() && IsTemporaryOf(folder, entry.path().filename().native())) {
      fs::remove(entry.path(), error);
    }
  }
}

// The temporary lies in the target's own folder because rename cannot cross file systems. Readers
// see the old contents or the new, never a part, and a failure before the rename leaves the old
// file as it was.
bool ReplaceFile(const fs::path& path, Bytes contents) {
  std::string temporary = path.native() + std::string(kTemporaryMark) + std::string(kTemporaryUnique);
  // mkostemp writes the chosen name back into the string, which the rename and unlink below rely
  // on.
  const Descriptor file(mkostemp(temporary.data(), O_CLOEXEC));
  if (!file) return false;
  struct stat old {};
  // An existing file keeps its permission bits, such as 0644; a new one is for its owner alone.
  const mode_t mode = stat(path.c_str(), &old) == 0 ? old.st_mode & ACCESSPERMS : kOwnerOnly;
  if (fchmod(file.get(), mode) == 0 && WriteAll(file.get(), contents) && rename(temporary.c_str(), path.c_str()) == 0) {
    return true;
  }
  unlink(temporary.c_str());
  return false;
}

File CreatePrivateFile(const fs::path& path) {
  // There is no O_TRUNC here: an existing file is emptied only after its permissions have been
  // narrowed.
  Descriptor descriptor(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, kOwnerOnly));
  struct stat status {};
  if (!descriptor || fstat(descriptor.get(), &status) != 0) return nullptr;
  // A file that was there before may be open to others.
  if (S_ISREG(status.st_mode) && (fchmod(descriptor.get(), kOwnerOnly) != 0 || ftruncate(descriptor.get(), 0) != 0)) {
    return nullptr;
  }
  File file(fdopen(descriptor.get(), "wb"));
  // On success the stream owns the descriptor, so it is released to avoid a second close; if
  // fdopen fails, the Descriptor still closes it.
  if (file) descriptor.release();
  return file;
}

// The second flush must precede ftruncate, which works beneath the stream's buffer. When 40 bytes
// replace 100, the cut removes the old bytes from 40 on.
bool RewriteFile(std::FILE& file, std::string_view contents) {
  return std::fflush(&file) == 0 && std::fseek(&file, 0, SEEK_SET) == 0 &&
         std::fwrite(contents.data(), 1, contents.size(), &file) == contents.size() && std::fflush(&file) == 0 &&
         ftruncate(fileno(&file), static_cast<off_t>(contents.size())) == 0;
}

int FileHandle(std::FILE& file) { return fileno(&file); }

}  // namespace win16
