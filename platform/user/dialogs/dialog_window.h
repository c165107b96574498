// Opens dialogs from templates that are at hand, for the platform's own dialogs as well as the program's.

#ifndef QUORIX_PLATFORM_USER_DIALOGS_DIALOG_WINDOW_H
#define QUORIX_PLATFORM_USER_DIALOGS_DIALOG_WINDOW_H

#include "platform/gdi/objects.h"
#include "platform/kernel/program_resources.h"
#include "platform/user/dialogs/controls/text_layout.h"
#include "platform/user/dialogs/dialogs.h"

namespace win16 {

// What the platform's own dialogs are set in.
constexpr std::string_view kDialogFace = "MS Sans Serif";
constexpr int kDialogPointSize = 8;

Owned<HFONT> CreateDialogFont(std::string_view face, int pointSize);

// Four units across are the font's average character width, and eight down are its height.
class DialogUnits {
 public:
  explicit DialogUnits(const TextLayout& layout);

  SIZE toPixels(SIZE units) const { return {(units.cx * base_.cx + 2) / 4, (units.cy * base_.cy + 4) / 8}; }
  SIZE enoughFor(SIZE pixels) const { return {pixels.cx * 4 / base_.cx + 1, pixels.cy * 8 / base_.cy + 1}; }

 private:
  SIZE base_;
};

HWND OpenDialog(const DialogTemplate& design, HWND owner, DLGPROC procedure, LPARAM parameter = 0);

// Which windows take no input while a modal dialog is open.
enum class Modality { Owner, Task };
int RunDialog(const DialogTemplate& design, HWND owner, DLGPROC procedure, Modality modality = Modality::Owner);

void RegisterDialogClass();

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_DIALOGS_DIALOG_WINDOW_H
