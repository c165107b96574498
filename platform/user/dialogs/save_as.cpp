// GetSaveFileName: a name field over a list of the folder's files and a list of its folders.

#include <fnmatch.h>

#include <algorithm>
#include <vector>

#include "platform/kernel/files.h"
#include "platform/kernel/text.h"
#include "platform/user/dialogs/dialog_window.h"
#include "platform/user/windows.h"

namespace win16 {
namespace {

namespace fs = std::filesystem;

// Labels share -1 because the code has no need to address them. The other ids count up from 100,
// so inserting one shifts those after it.
enum ControlId { kLabel = -1, kName = 100, kFolderPath, kFiles, kFolders, kHelp };

constexpr size_t kLongestPathShown = 44;

DialogTemplate Design(const OPENFILENAME& request) {
  DialogTemplate design{.caption = request.title.empty() ? std::string_view("Save As") : request.title,
                        .width = 290,
                        .height = 150,
                        .style = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME};
  design.controls = {{"static", "File &name:", kLabel, 8, 10, 40, 9, SS_LEFT},
                     {"edit", "", kName, 50, 8, 174, 13, 0},
                     {"static", "Save in:", kLabel, 8, 27, 40, 9, SS_LEFT},
                     {"static", "", kFolderPath, 50, 27, 180, 9, SS_NOPREFIX},
                     {"static", request.filterName, kLabel, 8, 43, 104, 9, SS_NOPREFIX},
                     {"listbox", "", kFiles, 8, 54, 104, 88, 0},
                     {"static", "&Folders:", kLabel, 120, 43, 104, 9, SS_LEFT},
                     {"listbox", "", kFolders, 120, 54, 104, 88, 0},
                     {"button", "OK", IDOK, 232, 8, 50, 14, BS_DEFPUSHBUTTON},
                     {"button", "Cancel", IDCANCEL, 232, 26, 50, 14, BS_PUSHBUTTON}};
  if (request.flags & OFN_SHOWHELP) design.controls.push_back({"button", "&Help", kHelp, 232, 54, 50, 14, 0});
  return design;
}

// An error, such as a missing path or a denied lookup, counts as "not a folder" and does not
// throw.
bool IsFolder(const fs::path& path) {
  std::error_code ignored;
  return fs::is_directory(path, ignored);
}

// Runs one dialog over the caller's request. browse() sets the folder that names are resolved
// against, command() turns notices into browsing or accepting, and accept() is the one method here
// that writes to the request.
class SaveAsDialog {
 public:
  explicit SaveAsDialog(OPENFILENAME& request) : request_(request) {}

  bool handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The controls are filled before the hook runs, so the hook finds them ready at WM_INITDIALOG
    // and may change them. For commands the hook comes first and can keep them from the dialog by
    // returning true.
    if (message == WM_INITDIALOG) start(dialog);
    const bool hooked = (request_.flags & OFN_ENABLEHOOK) && request_.hook;
    if (hooked && request_.hook(dialog, message, wParam, lParam)) return true;
    if (message == WM_COMMAND) command(wParam, HIWORD(lParam));
    return message == WM_COMMAND || message == WM_INITDIALOG;
  }

 private:
  void start(HWND dialog) {
    dialog_ = dialog;
    SetDlgItemText(dialog_, kName, request_.file.filename().string());
    const fs::path offered = request_.file.parent_path();
    // A bare file name has an empty parent path, which is no folder, so browsing starts in the
    // current directory.
    browse(IsFolder(offered) ? offered : GetCurrentDirectory());
  }

  void command(int id, int notice) {
    // With the focus in the folder list and a folder chosen there, OK opens that folder and does
    // not save.
    const bool inFolders = GetFocus() == GetDlgItem(dialog_, kFolders) && !chosenIn(kFolders).empty();
    if ((id == kFolders && notice == LBN_DBLCLK) || (id == IDOK && inFolders)) {
      return browse(folder_ / chosenIn(kFolders));
    }
    // The name must reach the field before accept() runs, since accept() reads the field: a double
    // click on a file does both in one notice.
    if (id == kFiles) SetDlgItemText(dialog_, kName, chosenIn(kFiles));
    if (id == IDOK || (id == kFiles && notice == LBN_DBLCLK)) accept();
    if (id == IDCANCEL) EndDialog(dialog_, IDCANCEL);
    if (id == kHelp) SendMessage(request_.owner, RegisterWindowMessage(HELPMSGSTRING), dialog_.value);
  }

  std::string chosenIn(int list) const {
    std::string text;
    const auto index = static_cast<WPARAM>(SendDlgItemMessage(dialog_, list, LB_GETCURSEL));
    SendDlgItemMessage(dialog_, list, LB_GETTEXT, index, ToLParam(text));
    return text;
  }

  void browse(const fs::path& folder) {
    std::error_code error;
    // The canonical form also resolves the ".." entry, so choosing it in /a/b leads to /a.
    folder_ = fs::canonical(folder, error);
    if (error) folder_ = GetWindowsDirectory();
    const std::string& path = folder_.native();
    // A long path keeps its tail: 50 characters become "..." and the last 44.
    SetDlgItemText(dialog_, kFolderPath,
                   path.size() > kLongestPathShown ? "..." + path.substr(path.size() - kLongestPathShown) : path);

    std::vector<std::string> files, folders;
    // A folder that cannot be read gives an end iterator, so both lists come out empty and the
    // dialog carries on.
    for (fs::directory_iterator entry(folder_, error); entry != fs::directory_iterator(); entry.increment(error)) {
      const std::string name = entry->path().filename();
      if (name.starts_with('.')) continue;
      // Folders skip the filter, so one can still be opened when its name does not match. Files
      // match without regard to case: "*.txt" takes NOTES.TXT.
      if (IsFolder(entry->path())) {
        folders.push_back(name);
      } else if (fnmatch(request_.filterPattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) {
        files.push_back(name);
      }
    }
    fill(kFiles, std::move(files));
    fill(kFolders, std::move(folders));
    // Added after fill(), which empties the list and sorts, so that it stays on top. The root has
    // no parent to offer.
    if (folder_.has_relative_path()) SendDlgItemMessage(dialog_, kFolders, LB_INSERTSTRING, 0, std::string(".."));
  }

  void fill(int list, std::vector<std::string> names) const {
    std::ranges::sort(names, [](const auto& a, const auto& b) { return CompareIgnoringCase(a, b) < 0; });
    SendDlgItemMessage(dialog_, list, LB_RESETCONTENT);
    for (const std::string& name : names) SendDlgItemMessage(dialog_, list, LB_ADDSTRING, 0, name);
  }

  void accept() {
    const std::string name(TrimBlanks(GetDlgItemText(dialog_, kName)));
    if (name.empty()) return;
    fs::path file = ResolvePath(name, folder_);
    if (IsFolder(file)) {
      SetDlgItemText(dialog_, kName, "");
      return browse(file);
    }
    // With a default extension of "txt", "report" becomes "report.txt", while "report.doc" stays
    // as it is.
    if (!file.has_extension() && !request_.defaultExtension.empty()) {
      file = ResolvePath(name + '.' + request_.defaultExtension, folder_);
    }
    if (!IsFolder(file.parent_path())) return refuse(file, "This folder does not exist.");
    // An existing file must itself be writable; for a new one the folder must be. The folder test
    // is repeated because the added extension may have turned the name into that of a folder.
    const bool exists = CanAccess(file, FileAccess::Exists);
    if (IsFolder(file) || !CanAccess(exists ? file : file.parent_path(), FileAccess::Write)) {
      return refuse(file, "This file cannot be written.");
    }
    std::error_code error;
    // Accepting moves the process's current directory to the chosen folder. The result is then
    // built from that directory, so the request is filled in only once the change has worked.
    fs::current_path(file.parent_path(), error);
    if (error) return refuse(file, "This folder cannot be opened.");
    request_.fileTitle = file.filename();
    request_.file = GetCurrentDirectory() / request_.fileTitle;
    EndDialog(dialog_, IDOK);
  }

  void refuse(const fs::path& file, const std::string& reason) const {
    MessageBox(dialog_, file.string() + '\n' + reason, GetWindowText(dialog_), MB_ICONEXCLAMATION);
    // The dialog stays open after a refusal, ready for another name.
    SetFocus(GetDlgItem(dialog_, kName));
  }

  OPENFILENAME& request_;
  HWND dialog_;
  fs::path folder_;
};

}  // namespace

bool GetSaveFileName(OPENFILENAME& request) {
  SaveAsDialog dialog(request);
  // The dialog object lives on this stack frame and is bound by address, which holds because
  // RunDialog returns only when the dialog has ended.
  return RunDialog(Design(request), request.owner, std::bind_front(&SaveAsDialog::handle, &dialog)) == IDOK;
}

}  // namespace win16
