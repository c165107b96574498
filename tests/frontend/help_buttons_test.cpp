// The dialogs offer help only when there is a help file to show.

#include "frontend/help.h"
#include "frontend/starter/starter_dialog.h"
#include "frontend/xdm/xdm_login.h"
#include "include/dialog_ids.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/windows.h"
#include "tests/platform/user/desktop_fixture.h"

namespace quorix {
namespace {

using namespace win16;

class HelpButtons : public DesktopFixture, public testing::WithParamInterface<bool> {};

TEST_P(HelpButtons, are_shown_only_with_a_help_file) {
  HelpFileAvailable = GetParam();
  ShowStarterDialog();
  ShowXdmBox();
  const HWND starter = FindWindow({}, "X Application Starter"), login = FindWindow({}, "XDM Login");
  ASSERT_TRUE(starter && login);
  EXPECT_EQ(IsWindowVisible(GetDlgItem(starter, rsh_box::kHelp)), GetParam());
  EXPECT_EQ(IsWindowVisible(GetDlgItem(login, xdm_box::kHelp)), GetParam());
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(starter, rsh_box::kCancel)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(login, xdm_box::kCancel)));

  SendMessage(starter, WM_COMMAND, rsh_box::kCancel);
  SendMessage(login, WM_COMMAND, xdm_box::kCancel);
  EXPECT_FALSE(IsWindow(starter) || IsWindow(login));
}

INSTANTIATE_TEST_SUITE_P(HelpFile, HelpButtons, testing::Bool());

}  // namespace
}  // namespace quorix
