#include "frontend/starter/app_list.h"

#include <algorithm>

#include "frontend/starter/password_scrambler.h"
#include "platform/kernel/profile.h"
#include "server/os/log.h"

namespace quorix {

using namespace win16;

namespace {

constexpr std::string_view kListFile = "dudozida.ini";
constexpr std::string_view kHeader = "APPS_HEADER";
constexpr std::string_view kNewItemSection = "App0";
constexpr size_t kMaxTitleLength = 79, kMaxSectionLength = 19;
constexpr int kMaxSections = INT16_MAX;

std::string ReadText(std::string_view section, std::string_view key, size_t maxLength) {
  return GetPrivateProfileString(section, key, "", maxLength + 1, kListFile);
}

int ReadNumber(std::string_view section, std::string_view key, int fallback = 0) {
  return GetPrivateProfileInt(section, key, fallback, kListFile);
}

std::string SectionOf(int32_t id) {
  if (id < 0) return {};
  return id == 0 ? std::string(kNewItemSection) : ReadText(kHeader, std::to_string(id), kMaxSectionLength);
}

RshProtocolChoice ReadProtocol(std::string_view section) {
  const RshProtocolChoice choice{ReadNumber(section, "Protocol")};
  const bool known = choice >= RshProtocolChoice::RshThenRexec && choice <= RshProtocolChoice::RexecOnly;
  return known ? choice : RshProtocolChoice::RshThenRexec;
}

}  // namespace

std::optional<std::vector<AppMenuEntry>> ReadAppList(size_t limit) {
  const int sections = std::min(ReadNumber(kHeader, "Num_of_apps", -1), kMaxSections);
  if (sections < 0) return std::nullopt;

  std::vector<AppMenuEntry> entries;
  for (int number = 1; number <= sections && entries.size() < limit; ++number) {
    const std::string section = "App" + std::to_string(number);
    if (ReadNumber(section, "MenuItem") == 0) continue;
    AppMenuEntry entry{ReadText(section, "Title", kMaxTitleLength), ReadNumber(section, "ID")};
    if (entry.title.empty()) break;
    if (entry.id != 0) entries.push_back(std::move(entry));
  }
  return entries;
}

Launch ReadAppEntry(int32_t id) {
  const std::string section = SectionOf(id);
  if (section.empty()) return {};
  return {
      .host = ReadText(section, "Host", kMaxHostLength),
      .user = ReadText(section, "User", kMaxUserLength),
      .password = UnscramblePassword(ReadText(section, "Passwd", kScrambledLength)),
      .command = ReadText(section, "Command", kMaxCommandLength),
      .protocol = ReadProtocol(section),
      .output = RshOutputMode{ReadNumber(section, "Output")},
  };
}

void WriteNewAppItem(const Launch& launch) {
  const auto write = [](std::string_view key, std::optional<std::string_view> value) {
    WritePrivateProfileString(kNewItemSection, key, value, kListFile);
  };
  write("Title", ResString(StringId::NewItem));
  write("Host", launch.host);
  write("User", launch.user);
  write("Passwd", launch.password.empty() ? "" : ScramblePassword(launch.password));
  write("Command", launch.command);
  write("Protocol", std::to_string(static_cast<int>(launch.protocol)));
  write("Output", std::to_string(static_cast<int>(launch.output)));
  write("Append", "0");
}

}  // namespace quorix
