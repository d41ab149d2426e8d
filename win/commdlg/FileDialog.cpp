// The Open and Save As dialogs: a file list by file type, a folder list, the
// drives C: (the home folder) and Z: (the root), and the file name edit.
#include <fnmatch.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "win/commdlg.h"
#include "win/commdlg/CommDlgError.h"
#include "win/commdlg/TemplateParts.h"
#include "win/kernel.h"
#include "win/kernel/HostPath.h"
#include "win/user/DialogTemplate.h"

namespace fs = std::filesystem;

namespace win::commdlg {
namespace {

// One entry of the file type list. Patterns may hold several wildcards separated by semicolons,
// which Matches splits.
struct Filter {
  std::string description, patterns;
};

// State of one dialog run. It lives on Run's stack, and FileProc reaches it through the window's
// DWL_USER slot, so it must outlast the modal call. The ofn record stays the caller's.
struct FileDlg {
  OPENFILENAME* ofn = nullptr;
  bool save = false;
  HWND dlg;
  std::vector<Filter> filters;
  int filter = 0;              // index into filters
  // While not empty this overrides the chosen filter, and picking a file type clears it.
  std::string custom;          // a pattern typed into the name edit
  std::string dir;             // DOS form, no trailing backslash except at a root
  LPOFNHOOKPROC hook = nullptr;
};

// Walks the caller's list of string pairs, description then patterns, until an empty description
// ends it. The strings must come in pairs, since the second is read without a test. A null list
// gives no filters.
std::vector<Filter> ParseFilters(LPCSTR p) {
  std::vector<Filter> v;
  while (p && *p) {
    Filter f;
    f.description = p;
    p += f.description.size() + 1;
    f.patterns = p;
    p += f.patterns.size() + 1;
    v.push_back(f);
  }
  return v;
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// A DOS name against patterns like "*.QDX;*.DAT", without regard to case;
// "*.*" takes names without a dot too, as DOS does.
bool Matches(const std::string& name, const std::string& patterns) {
  // Each pass takes the text up to the next semicolon. For "*.QDX; *.DAT" the first pass tries
  // "*.QDX", and the second starts at the blank, which is dropped, and tries "*.DAT". Empty pieces
  // match nothing.
  size_t start = 0;
  for (;;) {
    size_t end = patterns.find(';', start);
    std::string p = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
    p.erase(0, p.find_first_not_of(' '));
    if (p == "*.*") p = "*";
    if (!p.empty() && fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

// A root already ends in a backslash, so "C:\" and "A" give "C:\A", while "C:\DATA" and "A" give
// "C:\DATA\A".
std::string Join(const std::string& dir, const std::string& name) {
  if (!dir.empty() && dir.back() == '\\') return dir + name;
  return dir + "\\" + name;
}

// Splits at a colon as well as a backslash, so "C:A.TXT" gives "A.TXT". A path ending in a
// backslash gives an empty name, which Fill relies on to skip an entry.
std::string LastPart(const std::string& dos) {
  size_t slash = dos.find_last_of("\\:");
  return slash == std::string::npos ? dos : dos.substr(slash + 1);
}

bool IsRoot(const std::string& dos) { return dos.size() <= 3 && dos.size() >= 2 && dos[1] == ':'; }

// For a path with a drive, the backslash at index 2 belongs to the root and must stay: "C:\DATA"
// gives "C:\", but "C:\DATA\OLD" gives "C:\DATA". A root is its own parent.
std::string Parent(const std::string& dos) {
  size_t slash = dos.find_last_of('\\');
  if (slash == std::string::npos) return dos;
  if (slash <= 2) return dos.substr(0, 3);
  return dos.substr(0, slash);
}

// A typed pattern wins over the chosen filter. The index needs no check here because Init clamps
// it and FileProc stores only selections that are not negative.
std::string CurrentPatterns(FileDlg* f) {
  if (!f->custom.empty()) return f->custom;
  if (f->filters.empty()) return "*.*";
  return f->filters[static_cast<size_t>(f->filter)].patterns;
}

// Rebuilds both lists from f->dir and the current patterns, then shows the folder and drive to
// match. Call it after changing any of these, as nothing else refreshes the lists.
void Fill(FileDlg* f) {
  HWND files = GetDlgItem(f->dlg, lst1), dirs = GetDlgItem(f->dlg, lst2);
  // Redrawing is off while the lists fill, so they do not repaint for each entry. It must be
  // turned on again below, and the invalidation then paints the result once.
  SendMessage(files, WM_SETREDRAW, FALSE, 0);
  SendMessage(dirs, WM_SETREDRAW, FALSE, 0);
  SendMessage(files, LB_RESETCONTENT, 0, 0);
  SendMessage(dirs, LB_RESETCONTENT, 0, 0);
  if (!IsRoot(f->dir)) SendMessage(dirs, LB_ADDSTRING, 0, PtrToLParam("[..]"));
  std::string patterns = CurrentPatterns(f);
  if (auto host = HostPath::ToHost(f->dir)) {
    std::error_code ec;
    // The error_code forms keep an unreadable folder from throwing. The loop just ends, leaving
    // the entries found so far.
    for (fs::directory_iterator it(*host, ec), end; !ec && it != end; it.increment(ec)) {
      std::string dos = LastPart(HostPath::ToDos(it->path().string()));
      // Names that start with a dot are left out, as are entries whose DOS form has no last part.
      if (dos.empty() || dos[0] == '.') continue;
      // A separate error code, so that one entry whose type cannot be read does not end the whole
      // listing.
      std::error_code e2;
      if (it->is_directory(e2)) {
        // The brackets mark folders in the list. FileProc strips them again on a double click, so
        // the two must agree.
        std::string shown = "[" + dos + "]";
        SendMessage(dirs, LB_ADDSTRING, 0, PtrToLParam(shown.c_str()));
      } else if (Matches(dos, patterns)) {
        SendMessage(files, LB_ADDSTRING, 0, PtrToLParam(dos.c_str()));
      }
    }
  }
  SendMessage(files, WM_SETREDRAW, TRUE, 0);
  SendMessage(dirs, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(files, nullptr, TRUE);
  InvalidateRect(dirs, nullptr, TRUE);
  SetDlgItemText(f->dlg, stc1, f->dir.c_str());
  HWND drives = GetDlgItem(f->dlg, cmb2);
  // Relies on the order in which Init adds the drives: index 0 is c: and index 1 is z:.
  SendMessage(drives, CB_SETCURSEL, std::toupper(static_cast<unsigned char>(f->dir[0])) == 'Z' ? 1 : 0, 0);
}

// Moves the dialog to another folder and refills the lists. When the path does not translate or is
// not a folder it returns false with f->dir and the lists untouched, which Ok uses to tell folder
// names from file names.
bool ChangeDir(FileDlg* f, const std::string& dos) {
  auto host = HostPath::ToHost(dos);
  std::error_code ec;
  if (!host || !fs::is_directory(*host, ec)) return false;
  // Goes through the host path and back, so that parts such as ".." are resolved before the folder
  // is shown or joined with a name.
  f->dir = HostPath::ToDos(fs::weakly_canonical(*host, ec).string());
  // A bare "C:" gets its backslash, since a root is kept with one.
  if (f->dir.size() == 2) f->dir += "\\";
  Fill(f);
  return true;
}

// Copies out the answer; false (and the error) when a buffer is too small.
bool Answer(FileDlg* f, const std::string& path) {
  OPENFILENAME* o = f->ofn;
  // The terminator counts too: a path of 13 characters needs nMaxFile of at least 14.
  if (!o->lpstrFile || path.size() + 1 > o->nMaxFile) {
    // The platform leaves the size needed in the buffer's first word.
    if (o->lpstrFile && o->nMaxFile >= 2) {
      WORD need = static_cast<WORD>(std::min<size_t>(path.size() + 1, 0xFFFF));
      std::memcpy(o->lpstrFile, &need, sizeof need);
    }
    SetCommDlgError(FNERR_BUFFERTOOSMALL);
    return false;
  }
  std::memcpy(o->lpstrFile, path.c_str(), path.size() + 1);
  std::string title = LastPart(path);
  if (o->lpstrFileTitle && o->nMaxFileTitle) HostPath::CopyOut(title, o->lpstrFileTitle, o->nMaxFileTitle);
  // The offsets count from the start of the path. For "C:\DATA\A.TXT" the title is 5 of 13
  // characters, so nFileOffset is 8, and with the dot at 1 in the title nFileExtension is 10.
  // Without a dot, nFileExtension points at the terminator.
  size_t offset = path.size() - title.size();
  o->nFileOffset = static_cast<WORD>(offset);
  size_t dot = title.find_last_of('.');
  o->nFileExtension = static_cast<WORD>(dot == std::string::npos ? path.size() : offset + dot + 1);
  // The caller counts filters from 1, the dialog from 0. Zero is returned when there were no
  // filters.
  o->nFilterIndex = f->filters.empty() ? 0 : static_cast<DWORD>(f->filter + 1);
  // Both bits may be left from the caller's input, so they are cleared before the answer sets
  // them.
  o->Flags &= ~(OFN_READONLY | OFN_EXTENSIONDIFFERENT);
  if (IsDlgButtonChecked(f->dlg, chx1)) o->Flags |= OFN_READONLY;
  std::string ext = dot == std::string::npos ? "" : title.substr(dot + 1);
  if (o->lpstrDefExt && lstrcmpi(ext.c_str(), o->lpstrDefExt) != 0) o->Flags |= OFN_EXTENSIONDIFFERENT;
  // Uses f->dir, which Ok has already set to the folder of the chosen file rather than the one
  // last listed.
  if (!(o->Flags & OFN_NOCHANGEDIR)) SetCurrentDirectory(f->dir.c_str());
  return true;
}

// Acts on the name edit in a fixed order: a wildcard filters the list, a folder is opened, and
// anything else is taken as a file name and checked. Only the last case can end the dialog; a
// refused name leaves it open for another try.
void Ok(FileDlg* f) {
  char buf[512];
  GetDlgItemText(f->dlg, edt1, buf, sizeof buf);
  std::string text = buf;
  // For text of blanks only, the first erase removes everything, and the second is harmless
  // because npos + 1 wraps to 0.
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  if (text.empty()) return;
  if (HasWildcard(text)) {
    f->custom = text;
    Fill(f);
    return;
  }
  bool absolute = text.size() >= 2 && (text[1] == ':' || text[0] == '\\');
  std::string dos = absolute ? text : Join(f->dir, text);
  // Tried before the default extension is added, so that typing "DATA" opens a folder of that name
  // instead of looking for "DATA.TXT".
  if (ChangeDir(f, dos)) {
    SetDlgItemText(f->dlg, edt1, f->custom.empty() ? "" : f->custom.c_str());
    return;
  }
  // A name without an extension takes the default one.
  std::string name = LastPart(dos);
  const char* def = f->ofn->lpstrDefExt;
  // With a default of "TXT", "REPORT" becomes "REPORT.TXT", while "REPORT." keeps its dot and
  // gains nothing. A default holding a wildcard is not usable in a name and is skipped.
  if (name.find('.') == std::string::npos && def && *def && !HasWildcard(def)) dos += std::string(".") + def;
  std::string caption = f->save ? "Save As" : "Open";
  if (f->ofn->lpstrTitle) caption = f->ofn->lpstrTitle;
  auto host = HostPath::ToHost(dos);
  std::error_code ec;
  bool exists = host && fs::exists(*host, ec);
  auto parent_host = HostPath::ToHost(Parent(dos));
  // The folder is checked before the file, so a wrong folder is reported as a bad path even when
  // OFN_FILEMUSTEXIST is set.
  if (!host || !parent_host || !fs::is_directory(*parent_host, ec)) {
    std::string msg = dos + "\nPath does not exist.\nPlease verify that the correct path was given.";
    MessageBox(f->dlg, msg.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!exists && (f->ofn->Flags & OFN_FILEMUSTEXIST)) {
    std::string msg = dos + "\nFile not found.\nPlease verify that the correct file name was given.";
    MessageBox(f->dlg, msg.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The answer names the file in its real case when it exists.
  std::string path = exists ? HostPath::ToDos(*host) : Join(HostPath::ToDos(*parent_host), LastPart(dos));
  if (exists && f->save && (f->ofn->Flags & OFN_OVERWRITEPROMPT)) {
    std::string msg = path + " already exists.\nDo you want to replace it?";
    // Any reply but Yes returns to the open dialog with the name still in the edit.
    if (MessageBox(f->dlg, msg.c_str(), caption.c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
  }
  std::error_code e3;
  f->dir = HostPath::ToDos(parent_host->c_str());
  // The dialog closes even when Answer fails for lack of room. The FALSE result then looks like
  // Cancel, and the error Answer set tells the two apart.
  EndDialog(f->dlg, Answer(f, path) ? TRUE : FALSE);
}

// Fills the controls from the caller's record. The filter and the drive entries must be in place
// before ChangeDir, whose Fill reads the one and selects among the other.
void Init(FileDlg* f) {
  OPENFILENAME* o = f->ofn;
  HWND types = GetDlgItem(f->dlg, cmb1);
  for (const Filter& flt : f->filters) SendMessage(types, CB_ADDSTRING, 0, PtrToLParam(flt.description.c_str()));
  // An index of 0, or one past the last entry, starts at the first.
  int index = static_cast<int>(o->nFilterIndex);
  // The caller counts from 1: with three filters, an index of 2 selects entry 1, and 4 falls back
  // to entry 0.
  f->filter = index >= 1 && index <= static_cast<int>(f->filters.size()) ? index - 1 : 0;
  SendMessage(types, CB_SETCURSEL, static_cast<WPARAM>(f->filter), 0);
  HWND drives = GetDlgItem(f->dlg, cmb2);
  SendMessage(drives, CB_ADDSTRING, 0, PtrToLParam("c:"));
  SendMessage(drives, CB_ADDSTRING, 0, PtrToLParam("z:"));
  std::string start = o->lpstrInitialDir && *o->lpstrInitialDir ? o->lpstrInitialDir : "";
  if (start.empty()) {
    char cwd[512];
    GetCurrentDirectory(sizeof cwd, cwd);
    start = cwd;
  }
  // The buffer's first name, read no further than its size.
  std::string name = o->lpstrFile ? std::string(o->lpstrFile, strnlen(o->lpstrFile, o->nMaxFile)) : "";
  // A folder in the file name takes precedence over lpstrInitialDir.
  if (name.find('\\') != std::string::npos) {
    start = Parent(name);
    name = LastPart(name);
  }
  if (!ChangeDir(f, start)) ChangeDir(f, "C:\\");
  // ChangeDir has already listed the folder by the chosen filter, so a starting name such as
  // "*.DAT" needs a second Fill.
  if (HasWildcard(name)) {
    f->custom = name;
    Fill(f);
  }
  SetDlgItemText(f->dlg, edt1, name.c_str());
  // Keeps the name well within the 512 byte buffer that Ok reads it into.
  SendDlgItemMessage(f->dlg, edt1, EM_LIMITTEXT, 255, 0);
  if (o->Flags & OFN_READONLY) CheckDlgButton(f->dlg, chx1, 1);
}

// The dialog procedure. On WM_INITDIALOG the hook runs after Init, sees the controls filled, and
// gets the OPENFILENAME as its parameter. For later messages it runs first, and a nonzero result
// ends the handling.
BOOL FileProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* f = LParamToPtr<FileDlg>(lp);
    SetWindowLong(dlg, DWL_USER, lp);
    f->dlg = dlg;
    Init(f);
    if (f->hook) return static_cast<BOOL>(f->hook(dlg, msg, wp, PtrToLParam(f->ofn)));
    return TRUE;
  }
  auto* f = reinterpret_cast<FileDlg*>(static_cast<intptr_t>(GetWindowLong(dlg, DWL_USER)));
  // Messages can arrive before WM_INITDIALOG has stored the state.
  if (!f) return FALSE;
  if (f->hook) {
    if (UINT r = f->hook(dlg, msg, wp, lp)) return static_cast<BOOL>(r);
  }
  if (msg != WM_COMMAND) return FALSE;
  // The control's id comes in wp, and its notification code in the high word of lp.
  UINT code = HIWORD(lp);
  switch (wp) {
    case IDOK:
      Ok(f);
      return TRUE;
    case IDCANCEL:
      EndDialog(dlg, FALSE);
      return TRUE;
    case lst1: {
      int i = static_cast<int>(SendDlgItemMessage(dlg, lst1, LB_GETCURSEL, 0, 0));
      if (i < 0) return TRUE;
      char name[260];
      SendDlgItemMessage(dlg, lst1, LB_GETTEXT, static_cast<WPARAM>(i), PtrToLParam(name));
      if (code == LBN_SELCHANGE) SetDlgItemText(dlg, edt1, name);
      // A double click sets the name itself, not trusting that a selection change came first, and
      // then acts as OK.
      if (code == LBN_DBLCLK) {
        SetDlgItemText(dlg, edt1, name);
        Ok(f);
      }
      return TRUE;
    }
    case lst2:
      if (code == LBN_DBLCLK) {
        int i = static_cast<int>(SendDlgItemMessage(dlg, lst2, LB_GETCURSEL, 0, 0));
        if (i < 0) return TRUE;
        char entry[260];
        SendDlgItemMessage(dlg, lst2, LB_GETTEXT, static_cast<WPARAM>(i), PtrToLParam(entry));
        std::string name(entry);
        // Drops the brackets Fill added: "[DATA]" has 6 characters, so 4 are taken from index 1.
        // "[..]" becomes "..", which means the parent.
        if (name.size() >= 2) name = name.substr(1, name.size() - 2);
        ChangeDir(f, name == ".." ? Parent(f->dir) : Join(f->dir, name));
      }
      return TRUE;
    case cmb1:
      if (code == CBN_SELCHANGE) {
        int i = static_cast<int>(SendDlgItemMessage(dlg, cmb1, CB_GETCURSEL, 0, 0));
        if (i >= 0) f->filter = i;
        // A typed pattern would otherwise keep hiding the file type just chosen.
        f->custom.clear();
        Fill(f);
      }
      return TRUE;
    case cmb2:
      if (code == CBN_SELCHANGE) {
        int i = static_cast<int>(SendDlgItemMessage(dlg, cmb2, CB_GETCURSEL, 0, 0));
        ChangeDir(f, i == 1 ? "Z:\\" : "C:\\");
      }
      return TRUE;
    default:
      return FALSE;
  }
}

// Lays out the controls under the ids that Init, Fill and FileProc use. Labels come just before
// their controls, because a label's mnemonic moves the focus to the next control that can take it.
user::DialogTemplate Template(const FileDlg& f) {
  user::DialogTemplate t = ModalTemplate(f.ofn->lpstrTitle ? f.ofn->lpstrTitle : f.save ? "Save As" : "Open", 36, 24, 264, 134);
  auto& v = t.items;
  v.push_back(Item("Static", "File &Name:", stc3, SS_LEFT, 6, 6, 76, 9));
  v.push_back(Item("Edit", "", edt1, WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL | ES_OEMCONVERT, 6, 16, 90, 12));
  v.push_back(Item("ListBox", "", lst1, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY, 6, 32, 90, 68));
  v.push_back(Item("Static", "&Directories:", -1, SS_LEFT | WS_GROUP, 110, 6, 92, 9));
  // SS_NOPREFIX shows an ampersand in a folder name as it is instead of underlining the next
  // letter.
  v.push_back(Item("Static", "", stc1, SS_LEFT | SS_NOPREFIX, 110, 18, 92, 9));
  v.push_back(Item("ListBox", "", lst2, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY, 110, 32, 92, 68));
  v.push_back(Item("Static", f.save ? "Save File as &Type:" : "List Files of &Type:", stc2, SS_LEFT | WS_GROUP, 6,
                   104, 90, 9));
  v.push_back(Item("ComboBox", "", cmb1, CBS_DROPDOWNLIST | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 6, 114, 90, 36));
  v.push_back(Item("Static", "Dri&ves:", stc4, SS_LEFT | WS_GROUP, 110, 104, 92, 9));
  v.push_back(Item("ComboBox", "", cmb2, CBS_DROPDOWNLIST | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 110, 114, 92, 36));
  v.push_back(Item("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 208, 6, 50, 14));
  v.push_back(Item("Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 208, 24, 50, 14));
  if (!(f.ofn->Flags & OFN_HIDEREADONLY))
    v.push_back(Item("Button", "&Read Only", chx1, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 208, 68, 50, 12));
  return t;
}

// Shared by both entry points. It clears the error first, so that after a plain Cancel
// CommDlgExtendedError gives 0, and refuses a record of the wrong size before reading other
// fields.
BOOL Run(OPENFILENAME* ofn, bool save) {
  SetCommDlgError(0);
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
    SetCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  FileDlg f;
  f.ofn = ofn;
  f.save = save;
  f.filters = ParseFilters(ofn->lpstrFilter);
  if (ofn->Flags & OFN_ENABLEHOOK) f.hook = ofn->lpfnHook;
  int r = user::DialogBoxFromTemplate(ofn->hInstance, Template(f), ofn->hwndOwner, FileProc, PtrToLParam(&f));
  // -1 means the dialog could not be made, unlike the 0 that Cancel gives.
  if (r == -1) {
    SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }
  return r == TRUE;
}

}  // namespace
}  // namespace win::commdlg

BOOL GetOpenFileName(OPENFILENAME* ofn) { return win::commdlg::Run(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return win::commdlg::Run(ofn, true); }
