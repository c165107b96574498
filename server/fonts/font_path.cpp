/*
 * Builds the list of places where fonts are looked for and swaps it whole when the settings or a
 * client name another. One shared state owns the elements; the lists in it only point at them and
 * give the order. A new path is sorted into directories and servers, widened by subfolders,
 * gathered into elements, reusing those with the same name, and only then put in place. InitFonts
 * must run first, since the cache it starts is handed to elements made later.
 */
#include "server/fonts/font_path.h"

#include <algorithm>
#include <set>

#include "include/result.h"
#include "platform/kernel/text.h"
#include "server/dix/font_hooks.h"
#include "server/fonts/directory/directory_element.h"
#include "server/fonts/font_settings.h"
#include "server/fonts/installed/installed_element.h"
#include "server/fonts/served/server_element.h"
#include "server/os/file_search.h"

namespace quorix {
namespace {

namespace fs = std::filesystem;

struct PathLists {
  std::vector<std::string> directories, servers;

  std::vector<std::string> inSearchOrder() const {
    const bool serversFirst = fontSettings.searchOrder == FontSearchOrder::ServersFirst;
    std::vector<std::string> names = serversFirst ? servers : directories;
    std::ranges::copy(serversFirst ? directories : servers, std::back_inserter(names));
    return names;
  }
};

struct PathState {
  std::vector<std::unique_ptr<FontPathElementRec>> elements;  // Active or not.
  FontPathElements leading;                                   // The installed fonts and the cache.
  FontPathElements named;                                     // Those made from `lists`.
  PathLists lists;
  // Both point into `elements` and are null when the folder could not start.
  DirectoryElement* cache = nullptr;
  DirectoryElement* internal = nullptr;
};

PathState state;

enum class ElementType { Unknown, Directory, FontServer };

ElementType DetermineFPEType(std::string_view name) {
  // FindPath goes first, so a name that it finds is a directory even with the font server prefix.
  if (win16::FindPath(name)) return ElementType::Directory;
  return name.starts_with(kFontServerPrefix) ? ElementType::FontServer : ElementType::Unknown;
}

// Keeps the element when it starts well.
FontLibResult InitElement(std::unique_ptr<FontPathElementRec> element) {
  const FontLibResult result = element->init_fpe();
  // On success the element is the last in `elements`, which callers rely on to get at it. On
  // failure it is destroyed on return.
  if (result == FontLibResult::Successful) state.elements.push_back(std::move(element));
  return result;
}

DirectoryElement* InitSpecialDirectory(const fs::path& folder, DirectoryRole role) {
  auto element = std::make_unique<DirectoryElement>(folder.string(), folder, role);
  // Taken before the move; the object stays where it is on the heap however `elements` grows.
  DirectoryElement* made = element.get();
  return InitElement(std::move(element)) == FontLibResult::Successful ? made : nullptr;
}

// Always below the home folder, since two servers must never empty each other's cache.
fs::path CacheFolder() {
  const fs::path parent = win16::FindPath("FONTS", ServerDirectory).value_or(ServerDirectory);
  return win16::ResolvePath("FONTSRVR.FPE", parent);
}

// The cache shows a fetched font only while its server is on the path, so no spelling makes it an ordinary folder.
bool NamesCache(std::string_view name) {
  std::error_code error;
  // Canonical paths make links and relative spellings compare equal. A path that cannot be
  // resolved is not the cache.
  const fs::path folder = fs::canonical(win16::ResolvePath(name), error);
  return state.cache && !error && folder == fs::canonical(CacheFolder(), error) && !error;
}

// Adds the whole tree below each directory, level by level. Links may form loops, so each real one is entered once.
void AddFontSubdirectories(std::vector<std::string>& directories) {
  std::error_code error;
  // The cache and the named directories count as entered from the start, so the cache is never
  // added as a subfolder and a named folder keeps its own place in the order.
  std::set<fs::path> entered{fs::canonical(CacheFolder(), error)};
  for (const std::string& name : directories) entered.insert(fs::canonical(win16::ResolvePath(name), error));

  // The list grows while it is walked, so the loop goes by index and reads the size afresh: A
  // first adds its subfolders B and C, and B then adds its own behind them.
  for (size_t i = 0; i < directories.size(); ++i) {
    if (NamesCache(directories[i])) continue;
    for (const fs::path& entry : FolderEntries(win16::ResolvePath(directories[i]))) {
      const std::string name = entry.filename().string();
      const bool canBeNamed = name.find('\\') == std::string::npos && name.find_first_not_of('.') != std::string::npos;
      if (canBeNamed && fs::is_directory(entry, error) && entered.insert(fs::canonical(entry, error)).second) {
        directories.push_back((fs::path(directories[i]) / name).string());
      }
    }
  }
}

FontPathElementRec* find_existing_fpe(std::string_view name) {
  const auto found = std::ranges::find_if(state.elements, [name](const auto& element) {
    // A path entry that names the internal folder thus gets an ordinary element of its own.
    return element.get() != state.internal && element->name() == name;
  });
  return found == state.elements.end() ? nullptr : found->get();
}

// Null for an element that cannot start, and is left out.
Result<FontPathElementRec*> MakeElement(const std::string& name) {
  std::unique_ptr<FontPathElementRec> element;
  switch (DetermineFPEType(name)) {
    case ElementType::Directory:
      element = std::make_unique<DirectoryElement>(name, win16::ResolvePath(name), DirectoryRole::Ordinary,
                                                   state.cache ? CacheFolder() / "COMPILED" : fs::path());
      break;
    case ElementType::FontServer:
      element = MakeFontServerElement(name, state.cache);
      break;
    case ElementType::Unknown:
      return Failure{BadValue};
  }
  const FontLibResult result = InitElement(std::move(element));
  // Of the failed starts, only a lack of memory fails the whole path; any other gives null, and
  // the caller skips it.
  if (result == FontLibResult::AllocError) return Failure{BadAlloc};
  return result == FontLibResult::Successful ? state.elements.back().get() : nullptr;
}

int GatherElements(const std::vector<std::string>& names, FontPathElements& gathered) {
  for (const std::string& name : names) {
    if (FontPathElementRec* existing = find_existing_fpe(name)) {
      // The cache already leads the path, and a name given twice counts once, at its first place.
      if (existing == state.cache || std::ranges::count(gathered, existing) != 0) continue;
      if (existing->reset_fpe() != FontLibResult::Successful) return BadAlloc;
      gathered.push_back(existing);
      continue;
    }
    if (NamesCache(name)) continue;
    const auto made = MakeElement(name);
    if (!made) return made.error();
    if (*made) gathered.push_back(*made);
  }
  return Success;
}

// A failure leaves the path as it was.
int SetFontPathElements(PathLists lists) {
  AddFontSubdirectories(lists.directories);
  FontPathElements others;
  const int error = GatherElements(lists.inSearchOrder(), others);
  if (error == Success) {
    // After the swap `others` holds the old path; after a failure it still holds what was
    // gathered. Either way the loop below dismisses what is not on the path now in force. Going
    // from A, B to B, C, only A leaves; if C fails, B stays because it is still named.
    std::swap(state.named, others);
    state.lists = std::move(lists);
  }
  for (FontPathElementRec* element : others) {
    if (std::ranges::count(state.named, element) == 0) element->leave_path();
  }
  if (state.cache) state.cache->showServersOnPath(state.named);
  return error;
}

PathLists ListsFromSettings() {
  const auto pieces = [](std::string_view setting) {
    const auto words = win16::SplitWords(setting, ";");
    return std::vector<std::string>(words.begin(), words.end());
  };
  return {pieces(fontSettings.dirPath), pieces(fontSettings.servers)};
}

}  // namespace

FontPathElements ActiveElements() {
  FontPathElements elements = state.leading;
  std::ranges::copy(state.named, std::back_inserter(elements));
  return elements;
}

FontPathElements ElementsForOpening() {
  FontPathElements elements = ActiveElements();
  if (state.internal) elements.push_back(state.internal);
  return elements;
}

void ResetFontPathElements() {
  for (const auto& element : state.elements) element->server_reset();
}

void InitFonts() {
  if (InitElement(MakeInstalledFontsElement()) == FontLibResult::Successful) {
    state.leading.push_back(state.elements.back().get());
  }
  state.cache = InitSpecialDirectory(CacheFolder(), DirectoryRole::ServedFontCache);
  if (state.cache) state.leading.push_back(state.cache);
  // The cache is started before this, because MakeElement hands it to font servers and gives
  // directories a folder below it.
  SetFontPathElements(ListsFromSettings());
  state.internal = InitSpecialDirectory(ServerDirectory, DirectoryRole::Internal);
}

void FreeFonts() { state = {}; }

std::vector<std::string> GetFontPath() {
  // These include the subfolders that were added, not just the names a client gave.
  std::vector<std::string> names = state.lists.inSearchOrder();
  std::erase_if(names, [](const std::string& name) { return name.size() > kMaxCountedText; });
  return names;
}

int SetFontPath(ClientRec& client, const std::vector<std::string>& elements) {
  PathLists lists = elements.empty() ? ListsFromSettings() : PathLists{};
  for (const std::string& item : elements) {
    const std::string_view name = TrimSpacing(item);
    const ElementType type = DetermineFPEType(name);
    // One unknown name refuses the request before the path is touched.
    if (type == ElementType::Unknown) return client.fail(BadValue, 0);
    (type == ElementType::Directory ? lists.directories : lists.servers).emplace_back(name);
  }
  const int error = SetFontPathElements(std::move(lists));
  return error == Success ? Success : client.fail(error, 0);
}

void DeleteClientFontStuff(ClientRec& client) {
  // Goes to elements off the path too, since they are kept.
  for (const auto& element : state.elements) element->client_died(client);
}

}  // namespace quorix
