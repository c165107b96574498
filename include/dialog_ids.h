// The names of the dialog templates and the numbers of their controls. The templates are in resources/dialogs.cpp.

#ifndef QUORIX_INCLUDE_DIALOG_IDS_H
#define QUORIX_INCLUDE_DIALOG_IDS_H

#include <string_view>

namespace quorix {

namespace about_box {
inline constexpr std::string_view kTemplate = "AboutBox";
inline constexpr int kAcknowledgement = 101, kLogo = 963;
}  // namespace about_box

namespace rsh_box {
inline constexpr std::string_view kTemplate = "RshBox";
inline constexpr int kHost = 800, kUser = 801, kPassword = 802, kCommand = 803, kProtocol = 804, kOutputMode = 805;
inline constexpr int kStart = 807, kManager = 808, kCancel = 809, kHelp = 810;
}  // namespace rsh_box

namespace rsh_data_box {
inline constexpr std::string_view kTemplate = "RshDataBox";
inline constexpr int kStatusLabel = 117, kClose = 201, kOutput = 202, kStatus = 203;
}  // namespace rsh_data_box

namespace password_box {
inline constexpr std::string_view kTemplate = "REQ_PASSWORD";
inline constexpr int kPassword = 150, kOk = 151, kCancel = 152;
}  // namespace password_box

namespace xdm_box {
inline constexpr std::string_view kTemplate = "XdmBox";
inline constexpr int kHost = 500, kConnect = 501, kCancel = 502, kHelp = 503, kFindHosts = 504, kHostList = 505;
inline constexpr int kBroadcast = 506, kIndirect = 507, kIndirectHost = 508;
}  // namespace xdm_box

namespace xdm_abort_box {
inline constexpr std::string_view kTemplate = "XdmAbortDlg";
inline constexpr int kHost = 500;
}  // namespace xdm_abort_box

}  // namespace quorix

#endif  // QUORIX_INCLUDE_DIALOG_IDS_H
