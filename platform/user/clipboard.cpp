#include "platform/user/clipboard.h"

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard_sharing.h"
#include "platform/user/console_listener.h"
#include "platform/user/input/input_queue.h"
#include "platform/user/pictures/screen_patch.h"
#include "platform/user/windows.h"

namespace win16 {
namespace {

struct Clipboard {
  std::map<ClipboardFormat, HGLOBAL> blocks;
  bool open = false;
  bool changed = false;
  bool textIsNewToConsole = false;
  HWND firstViewer;
  std::optional<std::string> injectedText;
} clipboard;

std::string ConsoleText(std::span<const uint8_t> bytes) {
  std::string text;
  for (const uint8_t byte : bytes) {
    if (byte == 0) break;
    if (byte != '\r') text += static_cast<char>(byte);
  }
  return text;
}

std::vector<uint8_t> ClipboardBytes(std::string_view text) {
  std::vector<uint8_t> bytes;
  for (const char character : text) {
    if (character == '\n') bytes.push_back('\r');
    if (character != '\r') bytes.push_back(character);
  }
  bytes.push_back(0);
  return bytes;
}

void ReplaceContents(ClipboardFormat format, std::span<const uint8_t> bytes) {
  if (!OpenClipboard({})) return;
  EmptyClipboard();
  SetClipboardData(format, GlobalCopy(bytes));
  clipboard.textIsNewToConsole = false;
  CloseClipboard();
}

}  // namespace

void ResetClipboard() { clipboard = {}; }

bool OpenClipboard(HWND /*window*/) { return !std::exchange(clipboard.open, true); }

bool EmptyClipboard() {
  if (!clipboard.open) return false;
  for (const auto& [format, block] : std::exchange(clipboard.blocks, {})) GlobalFree(block);
  clipboard.changed = true;
  clipboard.textIsNewToConsole = false;
  return true;
}

bool SetClipboardData(ClipboardFormat format, HGLOBAL block) {
  if (!clipboard.open || !block) return false;
  const HGLOBAL previous = std::exchange(clipboard.blocks[format], block);
  if (previous != block) GlobalFree(previous);
  clipboard.changed = true;
  if (format == CF_TEXT) clipboard.textIsNewToConsole = true;
  return true;
}

HGLOBAL GetClipboardData(ClipboardFormat format) {
  const auto entry = clipboard.blocks.find(format);
  return clipboard.open && entry != clipboard.blocks.end() ? entry->second : HGLOBAL{};
}

bool CloseClipboard() {
  if (!std::exchange(clipboard.open, false)) return false;
  const auto& tellConsole = TheConsoleListener().clipboardTextChanged;
  if (std::exchange(clipboard.textIsNewToConsole, false) && tellConsole) {
    const HGLOBAL block = clipboard.blocks[CF_TEXT];
    const std::string text = ConsoleText(GlobalLock(block));
    GlobalUnlock(block);
    tellConsole(text);
  }
  if (std::exchange(clipboard.changed, false)) SendMessage(clipboard.firstViewer, WM_DRAWCLIPBOARD);
  return true;
}

HWND SetClipboardViewer(HWND window) { return std::exchange(clipboard.firstViewer, window); }

void ChangeClipboardChain(HWND leaving, HWND next) {
  if (clipboard.firstViewer == leaving) {
    clipboard.firstViewer = next;
  } else {
    SendMessage(clipboard.firstViewer, WM_CHANGECBCHAIN, leaving.value, next.value);
  }
}

// Only the latest text is kept, so a viewer cannot pile them up.
void InjectClipboardText(std::string_view text) {
  if (!clipboard.injectedText) QueueInput(ClipboardEvent{});
  clipboard.injectedText = text;
}

void AdoptInjectedText() {
  if (const auto text = std::exchange(clipboard.injectedText, {})) ReplaceContents(CF_TEXT, ClipboardBytes(*text));
}

void CopyWindowPicture(HWND window) {
  const ScreenPatch picture(GetWindowRect(window));
  const auto dib = GetDIBits(Owned(CreateDC("DISPLAY")), picture.bitmap(), 24, DIB_RGB_COLORS);
  if (!dib) return;
  std::vector<uint8_t> bytes(sizeof dib->header);
  std::memcpy(bytes.data(), &dib->header, sizeof dib->header);
  bytes.insert(bytes.end(), dib->bits.begin(), dib->bits.end());
  ReplaceContents(CF_DIB, bytes);
}

}  // namespace win16
