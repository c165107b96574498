#include "frontend/program.h"

#include "platform/kernel/modules.h"
#include "platform/user/desktop.h"
#include "platform/user/windows.h"
#include "server/os/log.h"

namespace quorix {

using namespace win16;

namespace {

POINT CenteredPosition(HWND hwnd) {
  const RECT box = GetWindowRect(hwnd);
  return {(GetSystemMetrics(SM_CXSCREEN) - box.width()) >> 1, (GetSystemMetrics(SM_CYSCREEN) - box.height()) >> 1};
}

}  // namespace

std::filesystem::path GetModuleDirectory() { return GetModuleFileName(ProgramInstance).parent_path(); }

std::string AfterProductName(StringId text) { return ResString(StringId::ProductName) + " " + ResString(text); }

void CenterWindow(HWND hwnd) {
  const POINT at = CenteredPosition(hwnd);
  SetWindowPos(hwnd, {}, at.x, at.y, 0, 0, SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER | SWP_NOSIZE);
}

void RestoreAndCenter(HWND hwnd) {
  ShowWindow(hwnd, SW_RESTORE);
  const POINT at = CenteredPosition(hwnd);
  SetWindowPos(hwnd, HWND_TOP, at.x, at.y, 0, 0, SWP_NOSIZE);
}

}  // namespace quorix
