// The command line, the settings file, and the pokes that change settings afterwards.

#include "frontend/settings.h"

#include <gmock/gmock.h>

#include "frontend/command_line.h"
#include "frontend/control/control_panel_dde.h"
#include "frontend/panner/panner.h"
#include "frontend/program.h"
#include "platform/dde/ddeml.h"
#include "platform/kernel/modules.h"
#include "server/ddx/win/window_settings.h"
#include "server/fonts/font_settings.h"
#include "tests/platform/kernel/temporary_home.h"

namespace quorix {
namespace {

using namespace win16;
using testing::FieldsAre;
using enum StartupAction;

TEST(CommandLine, options_swallow_what_follows_and_an_unknown_word_ends_the_line) {
  constexpr auto kNone = StartupAction::None;
  const std::pair<std::string_view, testing::Matcher<CommandLine>> cases[] = {
      {"", FieldsAre(kNone, -1, -1, HGLOBAL{}, false, false)},
      {"SAIBQJ876", FieldsAre(StartApplication, -1, -1, HGLOBAL{}, false, false)},
      {"SAIBQJ876 -t", FieldsAre(StartApplication, 0, -1, HGLOBAL{}, false, false)},
      {"saibqj876 12 -t", FieldsAre(kNone, -1, -1, HGLOBAL{}, false, false)},
      {"  -T   SAIBQJ876 3 junk -c", FieldsAre(StartApplication, 3, -1, HGLOBAL{}, false, true)},
      {"-t\t-c", FieldsAre(kNone, -1, -1, HGLOBAL{}, false, false)},
      {"ZALT_SKW 2", FieldsAre(SerialLogin, -1, 2, HGLOBAL{}, false, false)},
      {"ZALT_SKW 4294967298 66770 -C", FieldsAre(SerialLogin, -1, 2, HGLOBAL{1234}, true, false)},
  };
  for (const auto& [line, expected] : cases) EXPECT_THAT(ParseCommandLine(line), expected) << line;
}

class Settings : public TemporaryHome {
 protected:
  void read(std::string_view file, std::string_view arguments = "") {
    ProgramInstance = kProgramInstance;
    commandLine = ParseCommandLine(arguments);
    put("winQorix.ini", file);
    ReadSettings();
  }
};

TEST_F(Settings, missing_and_empty_values_give_the_defaults) {
  read("[WinMgt]\nRootWinMode=\n[Fonts]\nDirPath=\n");
  EXPECT_THAT(windowSettings,
              FieldsAre(false, 0, true, true, 20, RootWinMode::Transparent, ManageMode::LocalUntilRemote, 0));
  EXPECT_THAT(pannerSettings, FieldsAre(false, 10));
  EXPECT_EQ(commandLine.startupAction, StartApplication);
  EXPECT_EQ(fontSettings.dirPath, home);

  put("fonts/fonts.dir", "");
  read("");
  EXPECT_EQ(fontSettings.dirPath, home / "fonts");
}

TEST_F(Settings, each_value_keeps_its_own_width_and_no_number_is_zero) {
  read(
      "[Mouse]\nEmulation=65536\nInterval=65591\n"
      "[WinMgt]\nExtScrEnable=256\nExtScrScale=abc\nBigWinRestrict=65536\nAutoDragEnable=yes\nManageMode=257\n"
      "[Startup]\nStartupOption=3\n");
  EXPECT_THAT(windowSettings,
              FieldsAre(false, 1, false, false, 20, RootWinMode::Transparent, ManageMode::RemoteOnly, 0));
  EXPECT_THAT(pannerSettings, FieldsAre(false, kSmallestZoom));
  EXPECT_EQ(commandLine.startupAction, SerialLogin);

  read("[Startup]\nStartupOption=3\n", "SAIBQJ876 1");
  EXPECT_EQ(commandLine.startupAction, StartApplication);
}

class ControlPanel : public testing::Test {
 protected:
  ControlPanel() {
    windowSettings = {};
    InitControlPanelDDE();
  }
  ~ControlPanel() override {
    EndControlPanelDDE();
    DdeUninitialize(client);
  }

  HSZ name(std::string_view text) const { return DdeCreateStringHandle(client, text); }
  HCONV connect(std::string_view topic = "SetDesk") const {
    return DdeConnect(client, name("QuorixCtrl"), name(topic));
  }
  bool poke(HCONV conversation, std::string_view item, std::vector<uint8_t> data) const {
    return DdePoke(conversation, name(item), data);
  }

  const DdeInstanceId client = DdeInitialize([](const DdeTransaction&) { return 0U; }, APPCMD_FILTERINITS);
};

TEST_F(ControlPanel, a_poke_is_a_whole_little_endian_word_for_a_known_item) {
  const HCONV panel = connect();
  EXPECT_TRUE(poke(panel, "ClickInterval", {0x13, 0x01, 0xFF}));
  EXPECT_TRUE(windowSettings.chordEmulation);
  EXPECT_FALSE(poke(panel, "ClickInterval", {0}));
  EXPECT_TRUE(windowSettings.chordEmulation);
  EXPECT_TRUE(poke(panel, "ClickInterval", {0, 0}));
  EXPECT_FALSE(windowSettings.chordEmulation);
  EXPECT_EQ(windowSettings.chordTicks, 5);
  EXPECT_FALSE(poke(panel, "SAIBQJ876", {1, 0}));
}

TEST_F(ControlPanel, only_the_newest_conversation_on_our_topic_is_served) {
  EXPECT_FALSE(connect("Another"));
  const HCONV first = connect(), wild = DdeConnect(client, {}, {});
  EXPECT_FALSE(poke(first, "AutoDragSize", {1, 0}));
  DdeDisconnect(first);
  EXPECT_TRUE(poke(wild, "AutoDragSize", {2, 0}));
  EXPECT_EQ(windowSettings.autoDragSize, 2);
}

}  // namespace
}  // namespace quorix
