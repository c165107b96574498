/*
 * Builds dialogs from templates and runs them, modeless through OpenDialog or modal through
 * RunDialog. Both use BuildDialog, which makes a hidden frame, then the controls, and only then
 * calls Dialog::start, so that the procedure finds its controls at WM_INITDIALOG. Later messages
 * for the frame go through Dialog::handle, where the procedure comes before the default treatment.
 * EndDialog just records a result and wakes the loop; RunDialog notices it, restores the other
 * windows and destroys the dialog.
 */
#include "platform/user/dialogs/dialog_window.h"

#include <algorithm>

#include "platform/user/console.h"
#include "platform/user/dialogs/controls/control.h"
#include "platform/user/dialogs/dialog_keys.h"

namespace win16 {
namespace {

constexpr std::string_view kDialogClass = "#Dialog";
constexpr int kNoDialog = -1;

// Holds what a dialog needs beyond an ordinary control. An empty result_ means that it has not
// been ended, so any int, 0 and -1 included, can be a result.
class Dialog final : public Control {
 public:
  using Control::Control;

  Role role() const override { return Role::Dialog; }
  std::optional<int> result() const { return result_; }

  // The font is stored before it is handed out, as the controls go on using it while the dialog
  // lives. The procedure is set after the font messages, so WM_INITDIALOG is the first message it
  // sees.
  void start(Owned<HFONT> font, DLGPROC procedure, LPARAM parameter) {
    ownFont_ = std::move(font);
    SendMessage(window(), WM_SETFONT, ownFont_.get().value);
    for (const auto& control : children()) SendMessage(control->window(), WM_SETFONT, ownFont_.get().value);
    procedure_ = std::move(procedure);
    const bool wantsFirstControl = SendMessage(window(), WM_INITDIALOG, 0, parameter) != 0;
    // A null lastFocus_ makes passFocusOn choose the first control. A procedure that has set the
    // focus itself returns false, and its choice is kept.
    lastFocus_ = !wantsFirstControl && IsChild(window(), GetFocus()) ? GetFocus() : HWND{};
  }

  void end(int result) {
    result_ = result;
    PostMessage(window(), WM_NULL);  // The modal loop may be asleep.
  }

 private:
  LRESULT handle(const MSG& message) override {
    // The background comes first, so that what the procedure draws stays.
    if (message.message == WM_PAINT) Control::handle(message);
    // True from the procedure ends the matter, so it can replace the treatment of WM_CLOSE or
    // WM_SETFOCUS below.
    if (procedure_ && procedure_(window(), message.message, message.wParam, message.lParam)) return 1;
    switch (message.message) {
      // The background was painted above; going on to Control::handle would paint it over the
      // procedure's drawing.
      case WM_PAINT:
      case WM_INITDIALOG:
        return 0;
      case WM_ACTIVATE:
        // Remembered so that WM_SETFOCUS can return to the same control when the dialog is active
        // again.
        if (message.wParam == WA_INACTIVE && IsChild(window(), GetFocus())) lastFocus_ = GetFocus();
        break;
      case WM_SETFOCUS:
        passFocusOn();
        return 0;
      case WM_CLOSE:
        // Closing takes the same path as Cancel, and the procedure decides whether the dialog
        // ends.
        PostMessage(window(), WM_COMMAND, IDCANCEL);
        return 0;
      case WM_KILLFOCUS:
      case WM_ENABLE:
      case WM_SETTEXT:
        // Unlike a control, the dialog looks the same after these.
        return DefWindowProc(window(), message.message, message.wParam, message.lParam);
      default:
        break;
    }
    return Control::handle(message);
  }

  void passFocusOn() const {
    // The remembered control may have been hidden or disabled in the meantime.
    if (!IsWindowVisible(lastFocus_) || !IsWindowEnabled(lastFocus_)) return EnterFirstControl(*this);
    SetFocus(lastFocus_);
  }

  void paint(HDC dc) override { FillColor(dc, bounds(), DialogColor()); }

  Owned<HFONT> ownFont_;
  DLGPROC procedure_;
  HWND lastFocus_;
  std::optional<int> result_;
};

HWND CreateFrame(const DialogTemplate& design, SIZE clientSize, HWND owner) {
  // Group boxes and pictures count on the dialog to paint beneath them.
  uint32_t style = (design.style & ~(WS_VISIBLE | WS_CLIPCHILDREN | DS_MODALFRAME)) | WS_POPUP;
  if (!design.caption.empty()) style |= WS_CAPTION;
  const uint32_t exStyle = design.style & DS_MODALFRAME ? WS_EX_DLGMODALFRAME : 0;
  // The template gives the client area, so the frame is added around it before centring. A frame
  // 400 wide on a screen of 1024 starts at 312.
  const RECT frame = AdjustWindowRect({0, 0, clientSize.cx, clientSize.cy}, style, exStyle);
  return CreateWindow({.className = kDialogClass,
                       .title = design.caption,
                       .style = style,
                       .exStyle = exStyle,
                       .position = {(GetSystemMetrics(SM_CXSCREEN) - frame.width()) / 2,
                                    (GetSystemMetrics(SM_CYSCREEN) - frame.height()) / 2},
                       .size = {frame.width(), frame.height()},
                       .parent = owner});
}

// Controls are created visible whatever the template says, so one that should start hidden must be
// hidden at WM_INITDIALOG.
void CreateControl(HWND dialog, const DialogTemplate::Control& design, const DialogUnits& units) {
  const SIZE offset = units.toPixels({design.x, design.y});
  CreateWindow({.className = design.className,
                .title = design.text,
                .style = (design.style & ~WS_BORDER) | WS_CHILD | WS_VISIBLE,
                .position = {offset.cx, offset.cy},
                .size = units.toPixels({design.width, design.height}),
                .parent = dialog,
                .id = design.id});
}

// Made and initialised, but still hidden.
std::shared_ptr<Dialog> BuildDialog(const DialogTemplate& design, HWND owner, DLGPROC procedure, LPARAM parameter) {
  Owned<HFONT> font = CreateDialogFont(design.fontFace, design.pointSize);
  // Measured with the font the controls will get, so that their sizes suit their texts.
  const DialogUnits units{TextLayout(font)};
  auto dialog = Control::Of<Dialog>(CreateFrame(design, units.toPixels({design.width, design.height}), owner));
  if (!dialog) return nullptr;
  for (const DialogTemplate::Control& control : design.controls) CreateControl(dialog->window(), control, units);
  dialog->start(std::move(font), std::move(procedure), parameter);
  return dialog;
}

// Disables windows for a scope. Those that were disabled already stay so.
class InputBlock {
 public:
  InputBlock(HWND dialog, HWND owner, Modality modality) {
    EnumWindows([&](HWND window) {
      const bool affected = modality == Modality::Task || window == owner || IsChild(window, owner);
      // EnableWindow returns whether the window was disabled before, so only windows that this
      // block disabled are noted and enabled again. An owner that is a child window has its
      // top-level window disabled.
      if (affected && window != dialog && !EnableWindow(window, false)) disabled_.push_back(window);
      return true;
    });
  }
  ~InputBlock() {
    for (const HWND window : disabled_) EnableWindow(window, true);
  }
  InputBlock(const InputBlock&) = delete;
  InputBlock& operator=(const InputBlock&) = delete;

 private:
  std::vector<HWND> disabled_;
};

void FilterAndDispatch(const MSG& message) {
  if (CallMsgFilter(message, MSGF_DIALOGBOX)) return;
  TranslateMessage(message);
  DispatchMessage(message);
}

// The program stands still under this loop, so it must not outlast the user.
void AwaitResult(const Dialog& dialog) {
  // The timer's messages wake GetMessage, so that the loop's conditions are checked even when
  // there is no input.
  const UINT viewerTimer = SetTimer({}, 0, kViewerCheckMs);
  while (!dialog.result() && IsWindow(dialog.window()) && SomeoneIsWatching()) {
    const auto message = GetMessage();
    // No message means that the program is quitting. The result stays empty, and RunDialog returns
    // IDCANCEL.
    if (!message) break;
    FilterAndDispatch(*message);
  }
  KillTimer({}, viewerTimer);
}

}  // namespace

void RegisterDialogClass() { Control::Register<MakeControl<Dialog>>(kDialogClass); }

Owned<HFONT> CreateDialogFont(std::string_view face, int pointSize) {
  constexpr int kPixelsPerInch = 96, kPointsPerInch = 72;
  // Without a face the given size is ignored too.
  if (face.empty()) return CreateDialogFont(kDialogFace, kDialogPointSize);
  // Points become pixels, rounded: 8 points give (768 + 36) / 72 = 11. The minus sign asks for a
  // character height instead of a cell height.
  return Owned(CreateFontIndirect({.lfHeight = -(pointSize * kPixelsPerInch + kPointsPerInch / 2) / kPointsPerInch,
                                   .lfWeight = FW_NORMAL,
                                   .lfFaceName = std::string(face)}));
}

DialogUnits::DialogUnits(const TextLayout& layout) {
  constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  constexpr int kCount = kLetters.size();
  // The average over 52 letters, rounded: a total of 312 gives 6. Neither part can be 0, as
  // enoughFor divides by both.
  base_ = {std::max((layout.width(kLetters) + kCount / 2) / kCount, 1), layout.lineHeight()};
}

HWND OpenDialog(const DialogTemplate& design, HWND owner, DLGPROC procedure, LPARAM parameter) {
  const auto dialog = BuildDialog(design, owner, std::move(procedure), parameter);
  // The procedure may have destroyed the window during WM_INITDIALOG.
  if (!dialog || !IsWindow(dialog->window())) return {};
  if (design.style & WS_VISIBLE) ShowWindow(dialog->window(), SW_SHOW);
  return dialog->window();
}

int RunDialog(const DialogTemplate& design, HWND owner, DLGPROC procedure, Modality modality) {
  const auto dialog = BuildDialog(design, owner, std::move(procedure), 0);
  if (!dialog) return kNoDialog;
  const HWND activeBefore = GetActiveWindow();
  // A dialog ended during WM_INITDIALOG is never shown.
  if (!dialog->result()) {
    const InputBlock block(dialog->window(), owner, modality);
    ReleaseCapture();
    ShowWindow(dialog->window(), SW_SHOW);
    AwaitResult(*dialog);
  }
  // The block's scope has ended by now, so the window is enabled again before it is activated, and
  // it is activated before the dialog goes.
  if (GetActiveWindow() == dialog->window() && IsWindowVisible(activeBefore)) SetActiveWindow(activeBefore);
  DestroyWindow(dialog->window());
  // The shared pointer keeps the result readable after the window is destroyed.
  return dialog->result().value_or(IDCANCEL);
}

int DialogBox(HINSTANCE, std::string_view templateName, HWND owner, DLGPROC procedure) {
  const DialogTemplate* design = FindDialogResource(templateName);
  return design ? RunDialog(*design, owner, std::move(procedure)) : kNoDialog;
}

HWND CreateDialogParam(HINSTANCE, std::string_view templateName, HWND owner, DLGPROC procedure, LPARAM parameter) {
  const DialogTemplate* design = FindDialogResource(templateName);
  return design ? OpenDialog(*design, owner, std::move(procedure), parameter) : HWND{};
}

void EndDialog(HWND window, int result) {
  if (const auto dialog = Control::Of<Dialog>(window)) dialog->end(result);
}

// True means that the message has been dispatched already, so the caller must not dispatch it
// again.
bool IsDialogMessage(HWND dialog, const MSG& message) {
  if (!dialog || (message.hwnd != dialog && !IsChild(dialog, message.hwnd))) return false;
  FilterAndDispatch(message);
  return true;
}

}  // namespace win16
