/*
 * Runs a modal gallery dialog and puts the chosen graph on a chart page. GraphGalleryDialog reads
 * the gallery index into a GalleryDialog on its stack and publishes it through g_dialog, where the
 * dialog procedure finds it. Refresh fills the list box with the entries that pass the category
 * and 3-D filter, and each line carries its entry index as item data, which drawing, information,
 * editing and deletion use to get back to the entry. OK only records that index; the graph is
 * applied after the dialog has closed.
 */
#include "shell/GraphGallery.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "base/WaitCursor.h"
#include "chart/ChartDoc.h"
#include "chart/PageEdits.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/SelectionOps.h"
#include "docio/GalleryApply.h"
#include "docio/GalleryFiles.h"
#include "docio/GalleryIndex.h"
#include "docio/GalleryInfoDialog.h"
#include "res/oledlg.h"
#include "shell/FrameServices.h"
#include "shell/PageWindow.h"
#include "shell/Settings.h"
#include "ui/DialogLook.h"
#include "win/kernel.h"
#include "win/kernel/HostPath.h"
#include "win/windows.h"

namespace {

constexpr int kColumnWidth = 98, kLineHeight = 74;
// The category list's lines in the order the string gives them.
constexpr int kLineCategory[kGalleryCategories] = {0, 2, 1, 3};

// State of one run of the dialog. `previews` and `previewRead` run parallel to `list`, so a change
// in the list's length must be followed by FreePreviews.
struct GalleryDialog {
  GalleryList list;
  std::vector<HBITMAP> previews;  // read once, by entry
  std::vector<bool> previewRead;
  Worksheet* sheet = nullptr;
  int category = 0, threeD = 0;
  int chosen = -1;
  char settings[kSettingsPathSize] = "";
};

// The dialog is started without a parameter, so its procedure takes its state from here. Null
// means no gallery is open, and the procedure then handles nothing itself.
GalleryDialog* g_dialog = nullptr;

// Reads a preview the first time its line is drawn. The read flag is set even when no bitmap came
// back, so a file without a preview is not read again at each repaint.
HBITMAP PreviewOf(GalleryDialog* d, int entry) {
  if (entry < 0 || entry >= static_cast<int>(d->list.size())) return HBITMAP();
  if (!d->previewRead[static_cast<size_t>(entry)]) {
    d->previews[static_cast<size_t>(entry)] = ReadGalleryPreview(d->list[static_cast<size_t>(entry)].path.c_str());
    d->previewRead[static_cast<size_t>(entry)] = true;
  }
  return d->previews[static_cast<size_t>(entry)];
}

// Deletes the bitmaps and resizes both vectors to the current list. With nothing read yet it just
// sizes them, which must happen before PreviewOf indexes them.
void FreePreviews(GalleryDialog* d) {
  for (HBITMAP b : d->previews)
    if (b) DeleteObject(b);
  d->previews.assign(d->list.size(), HBITMAP());
  d->previewRead.assign(d->list.size(), false);
}

// Gives an index into `list`, not a list box line; -1 when no line is selected.
int SelectedEntry(HWND dlg) {
  HWND list = GetDlgItem(dlg, IDC_GG_LIST);
  const LRESULT line = SendMessage(list, LB_GETCURSEL, 0, 0);
  return line < 0 ? -1 : static_cast<int>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(line), 0));
}

// Both fields are set even without an entry or a readable file, so the text of an earlier
// selection does not stay behind.
void ShowInfo(HWND dlg, GalleryDialog* d) {
  const int entry = SelectedEntry(dlg);
  GalleryInfo info{};
  std::string name, text;
  if (entry >= 0 && ReadGalleryInfo(&info, d->list[static_cast<size_t>(entry)].path.c_str(), false)) {
    name = info.name;
    char format[64] = "", description[1024] = "";
    LoadString(AppInstance(), IDS_GALLERY_USED_FOR, format, sizeof format);
    // The usage is put in lower case because it lands inside the sentence that the format string
    // supplies.
    AnsiLower(info.usage);
    std::snprintf(description, sizeof description, format, info.usage, info.comments);
    text = description;
  }
  SetDlgItemText(dlg, IDC_GG_NAME, name.c_str());
  SetDlgItemText(dlg, IDC_GG_DESCRIPTION, text.c_str());
}

// The graphs of the chosen category and 2-D or 3-D, the first selected.
void Refresh(HWND dlg, GalleryDialog* d) {
  const LRESULT line = SendDlgItemMessage(dlg, IDC_GG_CATEGORY, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives -1 when nothing is selected; the first category is used then.
  d->category = kLineCategory[line >= 0 && line < kGalleryCategories ? line : 0];
  d->threeD = IsDlgButtonChecked(dlg, IDC_GG_3D) ? 1 : 0;
  HWND list = GetDlgItem(dlg, IDC_GG_LIST);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (size_t i = 0; i < d->list.size(); ++i) {
    const GalleryEntry& e = d->list[i];
    if (e.category != d->category || e.threeD != d->threeD) continue;
    const LRESULT at = SendMessage(list, LB_ADDSTRING, 0, 0);
    SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
  }
  // Setting the selection by message sends no LBN_SELCHANGE, so ShowInfo has to be called
  // directly.
  SendMessage(list, LB_SETCURSEL, 0, 0);
  ShowInfo(dlg, d);
}

void DrawLine(GalleryDialog* d, const DRAWITEMSTRUCT* di) {
  // An empty owner-drawn list box asks for item -1 to be drawn, and that has no entry behind it.
  if (di->itemID == static_cast<UINT>(-1)) return;
  HBRUSH white = HBRUSH(GetStockObject(WHITE_BRUSH));
  FillRect(di->hDC, &di->rcItem, white);
  if (HBITMAP preview = PreviewOf(d, static_cast<int>(di->itemData))) {
    HDC memory = CreateCompatibleDC(di->hDC);
    HGDIOBJ old = SelectObject(memory, preview);
    BitBlt(di->hDC, di->rcItem.left + 1, di->rcItem.top + 1, kGalleryPreviewWidth, kGalleryPreviewHeight, memory, 0, 0,
           SRCCOPY);
    // The preview must leave the memory DC before the DC goes, since a bitmap still selected into
    // a DC cannot be deleted by FreePreviews.
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  if (di->itemState & (ODS_SELECTED | ODS_FOCUS)) {
    // R2_NOT inverts the pixels under the outline, so the frame shows on light and dark previews
    // alike; the null brush leaves the picture inside untouched.
    const int mix = SetROP2(di->hDC, R2_NOT);
    HGDIOBJ brush = SelectObject(di->hDC, GetStockObject(NULL_BRUSH));
    Rectangle(di->hDC, di->rcItem.left + 1, di->rcItem.top + 1, di->rcItem.right - 1, di->rcItem.bottom - 1);
    SelectObject(di->hDC, brush);
    SetROP2(di->hDC, mix);
  }
}

void EditInfo(HWND dlg, GalleryDialog* d) {
  const int entry = SelectedEntry(dlg);
  if (entry < 0) return;
  GalleryEntry& e = d->list[static_cast<size_t>(entry)];
  GalleryInfo info{};
  if (!ReadGalleryInfo(&info, e.path.c_str())) return;
  int changes = 0;
  // Cancel, or OK with no change reported, leaves the file as it is.
  if (RunGraphInfoDialog(dlg, &info, IDS_GRAPH_INFO, &changes) != IDOK || !changes) return;
  if (!RewriteGalleryInfo(info, e.path.c_str())) return;
  // The index also holds the category, so a new one is written there and the list refilled, as the
  // entry no longer passes the filter. Other changes live in the gallery file alone, and ShowInfo
  // reads them back from it.
  if (changes & kGalleryCategoryChanged && info.category != e.category) {
    e.category = info.category;
    WriteGalleryIndex(d->settings, d->list);
    Refresh(dlg, d);
  } else {
    ShowInfo(dlg, d);
  }
}

// The entry being deleted must already be out of `list`, or it would match itself and its files
// would be kept.
bool NamedByAnother(const GalleryList& list, const std::string& path) {
  for (const GalleryEntry& e : list)
    if (e.path == path || e.sample == path) return true;
  return false;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A path that has no host form is skipped, and the result of the removal is not reported.
void RemoveFile(const std::string& dos) {
  if (std::optional<std::string> host = win::HostPath::ToHost(dos)) std::remove(host->c_str());
}

// Takes the entry out of the list and the index first, then removes the files that no remaining
// entry names, either as its graph or as its sample.
void DeleteGraph(HWND dlg, GalleryDialog* d) {
  const int entry = SelectedEntry(dlg);
  if (entry < 0) return;
  GalleryInfo info{};
  // `info` starts zeroed, so the question has an empty name when the file cannot be read.
  ReadGalleryInfo(&info, d->list[static_cast<size_t>(entry)].path.c_str(), false);
  if (MessageBoxId(dlg, MB_YESNO | MB_ICONQUESTION, IDS_GALLERY_DELETE_QUESTION, info.name) != IDYES) return;
  // A copy, because the erase destroys the entry while its paths are still needed below.
  const GalleryEntry gone = d->list[static_cast<size_t>(entry)];
  FreePreviews(d);
  d->list.erase(d->list.begin() + entry);
  // The first call freed the bitmaps under the old indexes; this one sizes the vectors to the
  // shorter list.
  FreePreviews(d);
  WriteGalleryIndex(d->settings, d->list);
  if (!NamedByAnother(d->list, gone.path)) RemoveFile(gone.path);
  // Only a sample the gallery wrote beside its file: never the user's own
  // data file elsewhere.
  if (!gone.sample.empty() && !NamedByAnother(d->list, gone.sample) && FolderOf(gone.sample) == FolderOf(gone.path))
    RemoveFile(gone.sample);
  // Entries behind the deleted one moved down by one, so the item data in the list box is stale
  // until it is refilled.
  Refresh(dlg, d);
}

void InitDialog(HWND dlg, GalleryDialog* d) {
  SubclassDialogButtons(dlg);
  char lines[128] = "";
  LoadString(AppInstance(), IDS_GALLERY_CATEGORIES, lines, sizeof lines);
  HWND combo = GetDlgItem(dlg, IDC_GG_CATEGORY);
  int selected = 0;
  // The string is cut in place at each bar. An empty piece ends the loop, so "A||B" would add only
  // A.
  char* at = lines;
  for (int i = 0; i < kGalleryCategories && *at; ++i) {
    char* bar = std::strchr(at, '|');
    if (bar) *bar = 0;
    SendMessage(combo, CB_ADDSTRING, 0, PtrToLParam(at));
    if (kLineCategory[i] == d->category) selected = i;
    at = bar ? bar + 1 : at + std::strlen(at);
  }
  SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  CheckDlgButton(dlg, IDC_GG_3D, d->threeD ? 1 : 0);
  // Graphs take their sample data; another worksheet comes only from the caller.
  CheckDlgButton(dlg, IDC_GG_SAMPLE, d->sheet ? 0 : 1);
  EnableWindow(GetDlgItem(dlg, IDC_GG_SAMPLE), FALSE);
  HWND list = GetDlgItem(dlg, IDC_GG_LIST);
  SendMessage(list, LB_SETCOLUMNWIDTH, kColumnWidth, 0);
  SendMessage(list, LB_SETITEMHEIGHT, 0, kLineHeight);
  // Must come last, as it reads the combo box and the 3-D check box set above.
  Refresh(dlg, d);
}

BOOL CALLBACK GraphGalleryProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result;
  if (DialogLookMessage(dlg, msg, wp, lp, &result)) return result;
  GalleryDialog* d = g_dialog;
  if (!d) return FALSE;
  switch (msg) {
    case WM_INITDIALOG: InitDialog(dlg, d); return TRUE;
    // An owner-drawn control can ask for its height before WM_INITDIALOG, which g_dialog, set
    // before DialogBox, already allows for.
    case WM_MEASUREITEM: LParamToPtr<MEASUREITEMSTRUCT>(lp)->itemHeight = kLineHeight; return TRUE;
    case WM_DRAWITEM: DrawLine(d, LParamToPtr<DRAWITEMSTRUCT>(lp)); return TRUE;
    case WM_COMMAND:
      // The command id is the whole of `wp`; the notification code is the high word of `lp`.
      switch (wp) {
        case IDC_GG_CATEGORY:
          if (HIWORD(lp) == CBN_SELCHANGE) Refresh(dlg, d);
          return TRUE;
        case IDC_GG_3D: Refresh(dlg, d); return TRUE;
        case IDC_GG_LIST:
          if (HIWORD(lp) == LBN_SELCHANGE) ShowInfo(dlg, d);
          // Posted rather than called, so the dialog ends only after the list box's notification
          // has returned.
          if (HIWORD(lp) == LBN_DBLCLK) PostMessage(dlg, WM_COMMAND, IDOK, 0);
          return TRUE;
        case IDC_GG_EDIT_INFO: EditInfo(dlg, d); return TRUE;
        case IDC_GG_DELETE: DeleteGraph(dlg, d); return TRUE;
        case IDOK:
          // Read now, because the list box is gone once DialogBox returns.
          d->chosen = SelectedEntry(dlg);
          EndDialog(dlg, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

// Tries the given window, then the current chart, and makes a new chart only when neither has a
// document.
HWND TargetWindow(HWND page_window) {
  if (PageWindowDoc(page_window)) return page_window;
  if (PageWindowDoc(AppCurrentChart())) return AppCurrentChart();
  return NewUntitledChart();
}

}  // namespace

int GraphGalleryDialog(HWND owner, HWND page_window, void* worksheet, int category, int three_d) {
  GalleryDialog d;
  d.sheet = static_cast<Worksheet*>(worksheet);
  d.category = category;
  d.threeD = three_d ? 1 : 0;
  GetSettingsFilePath(d.settings);
  {
    WaitCursor wait;
    ReadGalleryIndex(d.settings, &d.list);
  }
  FreePreviews(&d);
  // The previous pointer is put back afterwards, so a gallery opened from within another does not
  // leave the outer one without its state.
  GalleryDialog* outer = g_dialog;
  g_dialog = &d;
  const int answer = DialogBox(AppInstance(), MAKEINTRESOURCE(IDD_GRAPH_GALLERY), owner, GraphGalleryProc);
  g_dialog = outer;
  FreePreviews(&d);
  // OK with no line selected leaves `chosen` at -1 and counts as a cancel.
  if (answer != IDOK || d.chosen < 0) return 0;
  HWND window = TargetWindow(page_window);
  HGLOBAL made;
  if (!window || !ApplyGalleryGraph(window, d.list[static_cast<size_t>(d.chosen)], kGallerySampleData, d.sheet, &made))
    return 0;
  // The handle value is taken and the undo state saved while `made` still holds the new graph; the
  // list is given up only after both.
  const int graph = HandleListItem(made).value;
  SaveChartUndoState(window, kOperationNewObject, made);
  HandleListRemove(&made, HGLOBAL());
  InvalidatePage(window);
  return graph;
}

void RegisterGraphGallery() { AppFrameServices().graphGalleryDialog = GraphGalleryDialog; }
