/*
 * Loads the network driver library, checks its version and carries the calls to it. Setup gives
 * the driver the address of sharedBlock, and from then on CallDriver passes parameters and results
 * through that block, since the entry points take no arguments. NetDrvLoad must come before
 * NetDrvStart, which fills in the local address and the host table path. NetDrvUnload clears the
 * binding, after which calls fail with -1.
 */
#include "server/os/network/driver.h"

#include <algorithm>

#include "platform/kernel/modules.h"
#include "server/os/file_search.h"
#include "server/os/frontend_hooks.h"
#include "server/os/log.h"

namespace quorix {
namespace {

using win16::NetEntry;
using win16::NetParamBlock;
using win16::NetText;

// This driver needs a helper library loaded beside it.
constexpr std::string_view kDriverWithHelper = "ZEDEZODO";

struct Binding {
  win16::HINSTANCE library, helper;
  std::array<int (*)(), win16::kNetEntryNames.size()> entries{};
  win16::NetDriverBlock info;
  win16::HostRecord localHost;
  std::filesystem::path hostTablePath;
};

Binding binding;
NetParamBlock sharedBlock;

template <size_t size>
std::string TerminatedText(const std::array<char, size>& text) {
  // Without a terminator, find gives the end and the whole array is the text.
  return {text.begin(), std::ranges::find(text, '\0')};
}

NetText ToNetText(const std::filesystem::path& path) {
  NetText text{};
  // One byte is held back so that the zeroed array still ends in a terminator. A longer path is
  // cut to fit.
  path.native().copy(text.data(), text.size() - 1);
  return text;
}

// The buffers of start_net go both ways: one that comes back unchanged holds no answer.
std::string Answer(const NetText& text, const std::filesystem::path& sent) {
  // The comparison is with the converted form, because a path that was cut would never equal its
  // original.
  return text == ToNetText(sent) ? "" : TextOf(text);
}

void LoadDriverLibrary() {
  const bool serial = SerialLoginChosen();
  binding.library = win16::LoadLibrary(serial ? "skywire.dll" : "qorixnet.dll");
  if (win16::IsModule(binding.library)) return;
  const StringId message = serial ? StringId::CannotLoadSerialDriver : StringId::CannotLoadNetworkDriver;
  FatalError("%s %d\n", ResString(message).c_str(), binding.library.value);
}

void SetUpDriver() {
  sharedBlock = {};
  if (auto* setUp = win16::GetProcAddress<int(NetParamBlock*)>(binding.library, win16::kNetSetupEntryName)) {
    setUp(&sharedBlock);
  }
  // The driver answers setup by leaving the address of its own block in result. Without a setup
  // entry the pointer stays null and the version counts as 0.
  const auto* info = reinterpret_cast<const win16::NetDriverBlock*>(sharedBlock.result);
  if (const int version = info ? info->version : 0; version != win16::kNetDriverVersion) {
    FatalError("%s %d %s %d\n", ResString(StringId::WrongDriverVersion).c_str(), version,
               ResString(StringId::VersionShouldBe).c_str(), win16::kNetDriverVersion);
  }
  binding.info = *info;
}

std::filesystem::path FindHostTable() {
  constexpr std::string_view kName = "HOSTS";
  // A HOSTS file found along PATH need only be readable, while the fallback accepts only one that
  // can be written. An empty path means neither was found.
  if (const auto path = SearchPathVar(kName)) return *path;
  return SearchAccess(kName, win16::FileAccess::Write).value_or("");
}

void LogNetworkFacts(int mostSockets) {
  if (mostSockets > 0) LogNoteF("Maximum number of network sockets available is %d.\n", mostSockets);
  if (!HostTablePath().empty()) LogNoteF("Quorix using local host table file %s\n", HostTablePath().c_str());
  if (NetDrvLocalAddress() != IpAddress{}) {
    LogNoteF("Local IP address is %s\n", win16::DottedAddress(NetDrvLocalAddress()).c_str());
    return;
  }
  LogNoteF(
      "\nLocal IP address lookup FAILED! XDM login will not work!\n"
      "Check the configuration of the network program -- if you are\n"
      "using a host table, make sure there is an entry for this PC.\n\n");
}

}  // namespace

void NetDrvLoad() {
  LoadDriverLibrary();
  SetUpDriver();
  // The entries keep the order of kNetEntryNames, because CallDriver uses the NetEntry value as
  // the index.
  std::ranges::transform(win16::kNetEntryNames, binding.entries.begin(),
                         [](std::string_view name) { return win16::GetProcAddress<int()>(binding.library, name); });
  if (TerminatedText(binding.info.name) == kDriverWithHelper) binding.helper = win16::LoadLibrary("RMLIB.DLL");
}

int NetDrvStart() {
  NetText message = ToNetText(WorkingDirectory);
  NetText table = ToNetText(ServerDirectory);
  // Each field has a second meaning on return: count goes in as the window and comes back as the
  // number of sockets, message comes back as a line for the log, and table as the path of the
  // hosts file.
  NetParamBlock values{
      .count = NetworkNotifyWindow().value, .buffer = &binding.localHost, .buffer2 = &message, .buffer3 = &table};
  const int listener = CallDriver(NetEntry::Start, values);

  if (const std::string line = Answer(message, WorkingDirectory); !line.empty()) LogNoteF("%s\n", line.c_str());
  binding.hostTablePath = Answer(table, ServerDirectory);
  if (binding.hostTablePath.empty()) binding.hostTablePath = FindHostTable();
  LogNetworkFacts(values.count);
  return listener;
}

void NetDrvUnload() {
  // Stop is called while the library is still loaded, and so is the helper's clean-up, whose code
  // lies in the driver library rather than in the helper.
  CallDriver(NetEntry::Stop);
  if (win16::IsModule(binding.helper)) {
    if (auto* cleanUp = win16::GetProcAddress<void()>(binding.library, "rmdll_cleanup")) cleanUp();
    win16::FreeLibrary(binding.helper);
  }
  win16::FreeLibrary(binding.library);
  // This also empties the entry points and the event queue pointer, which is how DrainEventRing
  // notices that the driver has gone.
  binding = {};
}

void NetDrvReset() { CallDriver(NetEntry::Reset); }

int NetDrvMessageProc(uint16_t window, unsigned message, win16::WPARAM wParam, win16::LPARAM lParam) {
  return CallDriver(NetEntry::MessageProc,
                    {.count = window, .extra1 = static_cast<int32_t>(message), .extra2 = wParam, .extra3 = lParam});
}

std::optional<std::string> NetDrvGetLastError(int socket) {
  static NetText text;
  // Only 1 means that a message was taken. A missing driver gives -1 and so ends the loop in
  // LogDriverMessages too.
  if (CallDriver(NetEntry::GetLastError, {.buffer = &text, .socket = static_cast<int16_t>(socket)}) != 1) return {};
  return TextOf(text);
}

void LogDriverMessages(const char* kind, int socket) {
  while (const auto message = NetDrvGetLastError(socket)) ErrorF("Network %s: %s\n", kind, message->c_str());
}

const win16::NetDriverBlock& NetDriverInfo() { return binding.info; }

IpAddress NetDrvLocalAddress() { return binding.localHost.address; }

const std::filesystem::path& HostTablePath() { return binding.hostTablePath; }

int CallDriver(NetEntry entry, NetParamBlock& values) {
  const auto procedure = binding.entries[static_cast<size_t>(entry)];
  if (!procedure) return -1;
  // The driver knows only the address of sharedBlock, so the values are copied in before the call
  // and its answers copied out after it.
  sharedBlock = values;
  const int result = procedure();
  values = sharedBlock;
  return result;
}

// A named parameter is an lvalue, so this reaches the overload above and not itself. Answers
// written to the block are dropped.
int CallDriver(NetEntry entry, NetParamBlock&& values) { return CallDriver(entry, values); }

std::string TextOf(const NetText& text) { return TerminatedText(text); }

}  // namespace quorix
