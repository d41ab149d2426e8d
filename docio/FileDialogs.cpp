/*
 * Runs the common Open and Save dialogs with filter lists from the string table or from the
 * caller. A list is loaded and split, PrepareDialog fills the fields the dialogs share, and each
 * function then adds its own title, extension and starting filter. For data files the filter
 * chosen is turned into a file type, and it is remembered in a file-wide variable for the next
 * call. The program's look comes from a hook pointer, so MakeFileDialogHook has to run before the
 * first dialog that should have it.
 */
#include "docio/FileDialogs.h"

#include <cstring>
#include <string>

#include "base/MessageWindows.h"
#include "res/misc.h"
#include "res/oledlg.h"
#include "sheet/Worksheet.h"
#include "ui/DialogLook.h"
#include "win/commdlg.h"
#include "win/user.h"

namespace {

constexpr int kFileBuffer = 256;
constexpr int kTitleBuffer = 128;
LPOFNHOOKPROC g_fileDialogHook = nullptr;
DWORD g_dataFilter = 1;  // the data-file dialog starts at the filter chosen last

// A filter list from the string table: entries separated by "|", the last
// character naming the separator; the dialog wants them ended by NULs.
std::string LoadFilter(UINT id) {
  char text[512] = "";
  int n = LoadString(HINSTANCE(), id, text, sizeof text);
  if (n <= 0) return "";
  // The text must end with its own separator: "Data|*.DAT|" becomes "Data", NUL, "*.DAT", NUL.
  const char separator = text[n - 1];
  std::string out(text, static_cast<size_t>(n));
  for (char& c : out)
    if (c == separator) c = '\0';
  // The last separator ended the last pattern; this second NUL ends the whole list, which is also
  // where FilterIndexOf stops.
  return out + '\0';
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The first filter whose pattern holds the extension; the one after the last
// when none does.
DWORD FilterIndexOf(const std::string& filters, const char* ext) {
  const std::string want = Upper(ext ? ext : "");
  DWORD index = 1;
  // Each turn steps over one description and one pattern, so index counts pairs from 1 as the
  // dialog does. With patterns *.DAT and *.TXT, "txt" gives 2 and an unknown extension gives 3.
  for (size_t at = 0; at < filters.size() && filters[at];) {
    const std::string name = filters.c_str() + at;
    at += name.size() + 1;
    const std::string pattern = filters.c_str() + at;
    at += pattern.size() + 1;
    // An empty string is found in every pattern, so without the first test a missing extension
    // would select filter 1.
    if (!want.empty() && Upper(pattern).find(want) != std::string::npos) return index;
    ++index;
  }
  return index;
}

// Only pointers are stored, so filters, file and title must outlive the dialog call. The file
// buffer needs 256 bytes and must hold a valid string, since the dialog shows it as the first
// name; title needs 128. Callers set Flags beforehand, because the hook's flag is added to them
// here and a later assignment would drop it.
void PrepareDialog(OPENFILENAME* ofn, HWND owner, const std::string& filters, char* file, char* title) {
  ofn->lStructSize = sizeof *ofn;
  ofn->hwndOwner = owner;
  ofn->lpstrFilter = filters.c_str();
  ofn->lpstrFile = file;
  ofn->nMaxFile = kFileBuffer;
  ofn->lpstrFileTitle = title;
  ofn->nMaxFileTitle = kTitleBuffer;
  if (g_fileDialogHook) {
    ofn->lpfnHook = g_fileDialogHook;
    ofn->Flags |= OFN_ENABLEHOOK;
  }
}

}  // namespace

int ShowOpenDataFileDialog(HWND owner, char* file, char* title, int* type) {
  const std::string filters = LoadFilter(IDS_FILTER_DATA_IMPORT);
  if (filters.empty()) return 0;
  OPENFILENAME ofn;
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  PrepareDialog(&ofn, owner, filters, file, title);
  ofn.lpstrDefExt = "DAT";
  ofn.nFilterIndex = g_dataFilter;
  if (!GetOpenFileName(&ofn)) return 0;
  // Reached on OK alone, so a cancelled dialog leaves the remembered filter as it was.
  g_dataFilter = ofn.nFilterIndex;
  if (type) *type = FileTypeOfFilter(IDS_FILTER_DATA_IMPORT, ofn.nFilterIndex);
  return 1;
}

bool ChooseMovedDataFile(char* path, uint8_t* type) {
  char title[kFileBuffer] = "";
  // Goes through an int because the dialog writes one, while the caller keeps the type in a byte;
  // on cancel neither the byte nor its value changes.
  int chosen = *type;
  if (!ShowOpenDataFileDialog(AppFrame(), path, title, &chosen)) return false;
  *type = static_cast<uint8_t>(chosen);
  return true;
}

// An older chart's moved data file: the data files' dialog.
bool ChooseOlderDataFile(char* path, int size) {
  // The dialog works on local buffers, so the caller's path stays untouched on cancel or when the
  // choice doesn't fit.
  char file[kFileBuffer] = "", title[kFileBuffer] = "";
  DWORD index = 1;
  if (!ShowOpenFileDialog(AppFrame(), IDS_FILTER_DATA, file, title, nullptr, "DAT", &index)) return false;
  const size_t n = std::strlen(file);
  // The ending NUL needs room too: a path of 255 characters fits a size of 256 but not 255.
  if (n >= static_cast<size_t>(size)) return false;
  std::memcpy(path, file, n + 1);
  return true;
}

// The tables follow the order of the entries in the matching filter strings, so a change to one
// needs the same change in the other. Index 2 of the charts list gives 5; index 0, an index past
// the table or another filter id gives 0.
int FileTypeOfFilter(UINT filter, DWORD index) {
  static const int kData[] = {kDataFileNative, kDataFileText,  kDataFileDif,
                              kDataFileLotus,  kDataFileExcel, kDataFileQuattro};
  static const int kAll[] = {0, 1, 2, 3, 4, 14, 5, 6};
  static const int kCharts[] = {14, 5, 6};
  auto pick = [index](const int* table, DWORD n) { return index >= 1 && index <= n ? table[index - 1] : 0; };
  switch (filter) {
    case IDS_FILTER_DATA_IMPORT: return pick(kData, 6);
    case IDS_FILTER_ALL_DOCUMENTS: return pick(kAll, 8);
    case IDS_FILTER_CHARTS: return pick(kCharts, 3);
    default: return 0;
  }
}

int ShowOpenFileDialog(HWND owner, UINT filter, char* file, char* title, const char* dialogTitle, const char* ext,
                       DWORD* filterIndex) {
  const std::string filters = LoadFilter(filter);
  if (filters.empty()) return 0;
  OPENFILENAME ofn;
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  PrepareDialog(&ofn, owner, filters, file, title);
  ofn.lpstrTitle = dialogTitle;
  ofn.lpstrDefExt = ext && std::strlen(ext) <= 3 ? ext : "*.*";
  ofn.nFilterIndex = FilterIndexOf(filters, ext);
  if (!GetOpenFileName(&ofn)) return 0;
  if (filterIndex) *filterIndex = ofn.nFilterIndex;
  return 1;
}

int ShowSaveFileDialog(HWND owner, UINT filter, char* file, char* title, const char* ext) {
  const std::string filters = LoadFilter(filter);
  if (filters.empty()) return 0;
  OPENFILENAME ofn;
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  PrepareDialog(&ofn, owner, filters, file, title);
  ofn.lpstrDefExt = ext;
  ofn.nFilterIndex = 1;
  return GetSaveFileName(&ofn) ? 1 : 0;
}

int ShowPictureFileDialog(HWND owner, bool save, const char* dialogTitle, const std::string& filters,
                          DWORD* filterIndex, const char* dir, const char* ext, char* file, char* title) {
  OPENFILENAME ofn;
  ofn.Flags = OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  // The caller's last pattern already has its NUL; this one closes the list. The copy is a named
  // local so that it lives until the dialog returns.
  const std::string list = filters + '\0';
  PrepareDialog(&ofn, owner, list, file, title);
  ofn.lpstrTitle = dialogTitle;
  // A null directory leaves the choice of starting folder to the dialog.
  ofn.lpstrInitialDir = dir && *dir ? dir : nullptr;
  ofn.lpstrDefExt = ext;
  ofn.nFilterIndex = *filterIndex;
  const BOOL ok = save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
  *filterIndex = ofn.nFilterIndex;
  return ok ? 1 : 0;
}

// A non-zero result tells the common dialog that the message is dealt with, and 0 lets its usual
// handling go on. That is why the buttons are subclassed at WM_INITDIALOG and 0 is still returned.
UINT FixDialogHook(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  if (PaintDialogFrame(dialog, msg, wp, lp)) return 1;
  if (msg == WM_CTLCOLOR) return DialogCtlColor(dialog, msg, HDC(static_cast<uint16_t>(wp)), lp).value;
  if (msg == WM_INITDIALOG) SubclassDialogButtons(dialog);
  return 0;
}

void MakeFileDialogHook() { g_fileDialogHook = FixDialogHook; }
