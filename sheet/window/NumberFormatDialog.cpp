/*
 * Lets the user pick, type or delete a number format and shows a sample value drawn with it. A
 * NumberFormatPageState carries the work: InitNumberFormatPage chooses the list to edit,
 * NumberFormatPageInit fills the controls, NumberFormatPageCommand reacts to them,
 * NumberFormatPageApply turns the typed template into a list index, and EndNumberFormatPage
 * settles who owns the list. Formats are known by their position in that list, so a deletion must
 * renumber the document's users as well as the page's own index. The sample text and colour are
 * kept in the state, so that painting can repeat them without formatting the number again.
 */
#include "sheet/window/NumberFormatDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/StyleRef.h"
#include "chart/ChartDoc.h"
#include "dialogs/StyleRefs.h"
#include "res/ssdlg.h"
#include "sheet/FormatNumber.h"
#include "sheet/NumberFormat.h"
#include "ui/DialogLook.h"
#include "ui/InterfaceObjects.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr int kCategoryCount = 8;
constexpr COLORREF kSampleBackground = RGB(192, 192, 192);
constexpr int kSampleIndent = 3;
constexpr LPARAM kBuiltInItem = 0xFFFF0000;

int SelectedCategory(HWND dialog) {
  const LRESULT i = SendDlgItemMessage(dialog, IDC_NF_CLASS, LB_GETCURSEL, 0, 0);
  return i < 0 ? 0 : static_cast<int>(SendDlgItemMessage(dialog, IDC_NF_CLASS, LB_GETITEMDATA, i, 0));
}

// The selected format's list data: index in the low word, 0xFFFF in the high
// word for a built-in one; -1 with nothing selected.
LRESULT SelectedFormatData(HWND dialog) {
  const LRESULT i = SendDlgItemMessage(dialog, IDC_NF_TEMPLATES, LB_GETCURSEL, 0, 0);
  return i < 0 ? -1 : SendDlgItemMessage(dialog, IDC_NF_TEMPLATES, LB_GETITEMDATA, i, 0);
}

// LB_ADDSTRING returns the row the name landed in, and the category number is stored on that row,
// so SelectedCategory reads the number from the item data rather than from the row.
void FillCategories(HWND dialog) {
  for (int c = 0; c < kCategoryCount; ++c) {
    char name[40] = {};
    NumberFormatCategoryName(c, name, sizeof name);
    const LRESULT at = SendDlgItemMessage(dialog, IDC_NF_CLASS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SendDlgItemMessage(dialog, IDC_NF_CLASS, LB_SETITEMDATA, at, c);
  }
}

// The templates of the category (all of them for "All"), in list order.
void FillFormats(HWND dialog, const NumberFormatPageState& state, int category) {
  HWND box = GetDlgItem(dialog, IDC_NF_TEMPLATES);
  SendMessage(box, LB_RESETCONTENT, 0, 0);
  int index = 0;
  // The index advances for skipped formats too, so it is a position in the whole list and not a
  // row of the box. If only the formats at 2 and 5 match the category, rows 0 and 1 carry 2 and 5.
  for (HGLOBAL n = *state.list; n; n = HandleListNext(n), ++index) {
    DataLock<const NumberFormat> f(HandleListItem(n));
    if (!f || (category != kCategoryGeneral && f->category != category)) continue;
    const std::string shown = TemplateForDisplay(f->template_text);
    const LRESULT at = SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    // A built-in format at index 3 is stored as 0xFFFF0003 and a deletable one as 3; LOWORD gives
    // 3 for both. The index therefore has to fit in 16 bits.
    SendMessage(box, LB_SETITEMDATA, at, index | ((f->flags & kFormatBuiltIn) ? kBuiltInItem : 0));
  }
}

void SelectFormatIndex(HWND dialog, int index) {
  HWND box = GetDlgItem(dialog, IDC_NF_TEMPLATES);
  const LRESULT count = SendMessage(box, LB_GETCOUNT, 0, 0);
  // Clearing the selection first leaves nothing selected when the index is not among the rows of
  // the current category.
  SendMessage(box, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  for (LRESULT i = 0; i < count; ++i)
    if (LOWORD(SendMessage(box, LB_GETITEMDATA, i, 0)) == index) SendMessage(box, LB_SETCURSEL, i, 0);
}

// The index of the built-in template "General"; 0 when the list lacks it.
int GeneralIndex(HGLOBAL list) {
  char general[kTemplateMax + 1] = "General";
  LoadString(AppInstance(), IDS_TEMPLATE_GENERAL, general, sizeof general);
  return std::max(FindNumberFormat(list, general), 0);
}

// Formats the request's value, keeps the text and colour in the state and draws at once on a
// borrowed DC, without waiting for WM_PAINT. The colour is written only when the format supplies
// one, so callers reset sampleColour beforehand; otherwise the colour of the previous format would
// carry over.
void SetSample(NumberFormatPageState* state, const NumberFormat* format) {
  FormattedNumber out{};
  FormatNumber(state->request->sampleValue, format, &out);
  if (out.has_colour) state->sampleColour = out.colour;
  std::snprintf(state->sampleText, sizeof state->sampleText, "%s", out.text);
  if (HDC dc = GetDC(state->dialog)) {
    DrawNumberFormatSample(dc, state);
    ReleaseDC(state->dialog, dc);
  }
}

// The users of formats after a deleted one move down with them; those of the
// deleted one show General.
void RenumberAfterDelete(ChartDoc* doc, int deleted, int count, int general) {
  if (!doc) return;
  IndexMap map(doc, doc);
  // The count is the one before the deletion, while the new indices, General's included, are those
  // after it. With 5 formats, 2 deleted and General at 0, the map is 0 to 0, 1 to 1, 2 to 0, 3 to
  // 2 and 4 to 3.
  for (int i = 0; i < count; ++i) IndexMapAdd(i, i < deleted ? i : i == deleted ? general : i - 1, &map);
  VisitAllNumberFormatRefs(doc, 0, 1, RenumberStyleRef, &map);
}

// Removes the selected format from the list and frees it, then repairs what refers to formats by
// index: the document's references and the page's currentIndex. A built-in format, or no
// selection, ends the call with nothing changed.
void DeleteSelectedFormat(NumberFormatPageState* state) {
  const LRESULT data = SelectedFormatData(state->dialog);
  if (data < 0 || (data & kBuiltInItem)) return;
  // Both numbers are taken before the removal, because RenumberAfterDelete needs the old count and
  // the old position.
  const int index = LOWORD(data), count = HandleListCount(*state->list);
  HGLOBAL node = HandleListNth(*state->list, index);
  if (!node) return;
  HGLOBAL item = HandleListItem(node);
  HandleListRemove(state->list, item);
  GlobalFree(item);
  state->listChanged = 1;
  // Looked up after the removal, since General itself moves down by one when it stood behind the
  // deleted format.
  const int general = GeneralIndex(*state->list);
  // A list built for this page is not yet the document's, so no reference in the document counts
  // by it and there is nothing to renumber.
  if (state->list != &state->ownList) RenumberAfterDelete(state->request->document, index, count, general);
  if (state->currentIndex == index)
    state->currentIndex = static_cast<int16_t>(general);
  else if (state->currentIndex > index)
    --state->currentIndex;
  FillFormats(state->dialog, *state, SelectedCategory(state->dialog));
  SendDlgItemMessage(state->dialog, IDC_NF_TEMPLATES, LB_SETCURSEL, 0, 0);
  ShowSelectedNumberFormat(state);
}

BOOL CALLBACK NumberFormatDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result = FALSE;
  if (DialogLookMessage(dialog, msg, wp, lp, &result)) return result;
  // Null until WM_INITDIALOG has stored the pointer, which is why the cases below test it and
  // WM_INITDIALOG takes the state from lp instead.
  auto* state = reinterpret_cast<NumberFormatPageState*>(GetWindowLong(dialog, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLong(dialog, DWL_USER, lp);
      SubclassDialogButtons(dialog);
      NumberFormatPageInit(dialog, LParamToPtr<NumberFormatPageState>(lp));
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(dialog, &ps);
      if (state) DrawNumberFormatSample(dc, state);
      EndPaint(dialog, &ps);
      return TRUE;
    }
    case WM_COMMAND:
      if (!state) return FALSE;
      // The control's handle travels in the low word of lp and the notification code in the high
      // word. OK and Cancel are not ids the page handles, so they come back as 0 and reach the
      // tests below.
      if (NumberFormatPageCommand(LOWORD(wp), HWND(LOWORD(lp)), HIWORD(lp), state)) return TRUE;
      // When the template is refused, Apply returns FALSE and the dialog stays open with the typed
      // text.
      if (wp == IDOK && NumberFormatPageApply(state)) EndDialog(dialog, IDOK);
      if (wp == IDCANCEL) EndDialog(dialog, IDCANCEL);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

// Covers a state that goes out of scope without an explicit end; after an explicit one the `ended`
// flag turns this call into a no-op.
NumberFormatPageState::~NumberFormatPageState() { EndNumberFormatPage(this); }

void InitNumberFormatPage(NumberFormatRequest* request, NumberFormatPageState* state) {
  state->request = request;
  ChartDoc* doc = request->document;
  if (doc && doc->numberFormats) {
    // Points at the document's own handle variable rather than a copy, so additions and deletions
    // take effect in the document immediately, even if the user then cancels.
    state->list = &doc->numberFormats;
  } else {
    state->ownList = BuildDefaultNumberFormats();
    state->list = &state->ownList;
    // Marked as changed from the start, so EndNumberFormatPage gives the default list to a
    // document that has none, even when the user edited nothing.
    state->listChanged = 1;
  }
  state->currentIndex = request->formatIndex;
  if (request->formatIndex < 0) state->currentIndex = static_cast<int16_t>(GeneralIndex(*state->list));
  state->sampleText[0] = 0;
  state->sampleColour = 0;
  state->font = AppInterfaceObjects().boldFont;
}

void EndNumberFormatPage(NumberFormatPageState* state) {
  if (!state || state->ended) return;
  state->ended = true;
  ChartDoc* doc = state->request ? state->request->document : nullptr;
  if (state->listChanged && doc) DocSetModified(doc, 1);
  if (state->list != &state->ownList) return;
  // The document is checked again here: if it has gained a list meanwhile, or there is no
  // document, the page's list is freed instead of replacing anything. Clearing ownList afterwards
  // drops the page's claim in both cases.
  if (state->listChanged && doc && !doc->numberFormats) {
    doc->numberFormats = state->ownList;
  } else {
    HandleListFreeAll(&state->ownList);
  }
  state->ownList = HGLOBAL();
}

void NumberFormatPageInit(HWND dialog, NumberFormatPageState* state) {
  state->dialog = dialog;
  FillCategories(dialog);
  NumberFormat current{};
  const int category = NumberFormatListGet(*state->list, state->currentIndex, &current) ? current.category : 0;
  SendDlgItemMessage(dialog, IDC_NF_CLASS, LB_SETCURSEL, category, 0);
  FillFormats(dialog, *state, category);
  SelectFormatIndex(dialog, state->currentIndex);
  // The limit matches the buffers of kTemplateMax + 1 characters that read this field, so a typed
  // template is not cut off when it is fetched.
  SendDlgItemMessage(dialog, IDC_NF_TEMPLATE, EM_LIMITTEXT, kTemplateMax, 0);
  ShowSelectedNumberFormat(state);
}

int NumberFormatPageCommand(int id, HWND /*control*/, int notification, NumberFormatPageState* state) {
  HWND dialog = state->dialog;
  switch (id) {
    case IDC_NF_CLASS:
      if (notification != LBN_SELCHANGE) return 1;
      FillFormats(dialog, *state, SelectedCategory(dialog));
      SendDlgItemMessage(dialog, IDC_NF_TEMPLATES, LB_SETCURSEL, 0, 0);
      ShowSelectedNumberFormat(state);
      return 1;
    case IDC_NF_TEMPLATES:
      if (notification == LBN_SELCHANGE) ShowSelectedNumberFormat(state);
      // Posted rather than sent, so the list box finishes its double-click notification before OK
      // is processed and the dialog closes.
      if (notification == LBN_DBLCLK) PostMessage(dialog, WM_COMMAND, IDOK, 0);
      return 1;
    case IDC_NF_TEMPLATE: {
      HWND edit = GetDlgItem(dialog, IDC_NF_TEMPLATE);
      // Filling the field from ShowSelectedNumberFormat also raises EN_CHANGE. The focus test lets
      // through only changes made while the user is in the field; without it, choosing a format in
      // the list would clear its own selection.
      if (notification != EN_CHANGE || GetFocus() != edit) return 1;
      SendDlgItemMessage(dialog, IDC_NF_TEMPLATES, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
      EnableWindow(GetDlgItem(dialog, IDC_NF_DELETE), FALSE);
      char text[kTemplateMax + 1] = {};
      GetWindowText(edit, text, sizeof text);
      PreviewNumberFormatTemplate(text, state);
      return 1;
    }
    case IDC_NF_DELETE: DeleteSelectedFormat(state); return 1;
    default: return 0;
  }
}

// Looks the typed template up in the whole list, whatever its category, and reuses a match without
// marking the list changed. Only an unknown template is validated and added, under the category
// selected at that moment.
BOOL NumberFormatPageApply(NumberFormatPageState* state) {
  char typed[kTemplateMax + 1] = {};
  GetDlgItemText(state->dialog, IDC_NF_TEMPLATE, typed, sizeof typed);
  const std::string stored = TemplateFromEntry(typed);
  int index = FindNumberFormat(*state->list, stored.c_str());
  if (index < 0) {
    // Refused here, so that the message belongs to the dialog that stays open.
    NumberFormat check{};
    if (!NumberFormatInit(&check, stored.c_str(), SelectedCategory(state->dialog), FALSE)) {
      WarningIdOwner(state->dialog, IDS_FORMAT_INVALID);
      return FALSE;
    }
    index = AddNumberFormat(state->list, stored.c_str(), SelectedCategory(state->dialog), FALSE);
    if (index < 0) return FALSE;
    state->listChanged = 1;
  }
  state->currentIndex = static_cast<int16_t>(index);
  return TRUE;
}

void ShowSelectedNumberFormat(NumberFormatPageState* state) {
  HWND dialog = state->dialog;
  const LRESULT data = SelectedFormatData(dialog);
  EnableWindow(GetDlgItem(dialog, IDC_NF_DELETE), data < 0 || !(data & kBuiltInItem));
  NumberFormat format{};
  const bool selected = data >= 0 && NumberFormatListGet(*state->list, LOWORD(data), &format);
  const std::string shown = selected ? TemplateForDisplay(format.template_text) : std::string();
  SetDlgItemText(dialog, IDC_NF_TEMPLATE, shown.c_str());
  SendDlgItemMessage(dialog, IDC_NF_TEMPLATE, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  state->sampleColour = 0;
  if (state->request->hasSample) SetSample(state, selected ? &format : nullptr);
}

void PreviewNumberFormatTemplate(const char* text, NumberFormatPageState* state) {
  if (!state->request->hasSample) return;
  NumberFormat format{};
  const std::string stored = TemplateFromEntry(text);
  // A half-typed template that does not parse leaves the last valid sample on display.
  if (!NumberFormatInit(&format, stored.c_str(), SelectedCategory(state->dialog), FALSE)) return;
  state->sampleColour = 0;
  SetSample(state, &format);
}

void DrawNumberFormatSample(HDC dc, NumberFormatPageState* state) {
  HWND box = GetDlgItem(state->dialog, IDC_NF_SAMPLE);
  if (!box) return;
  RECT r;
  GetWindowRect(box, &r);
  // The DC belongs to the dialog, so the control's screen rectangle is converted to the dialog's
  // client coordinates, as two points.
  MapWindowPoints(HWND(), state->dialog, reinterpret_cast<POINT*>(&r), 2);
  InflateRect(&r, -1, -1);
  DrawControlInset(dc, r);
  // The clip region, font and colours set below last only until RestoreDC, which matters because
  // the DC is supplied by the caller.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  HBRUSH grey = CreateSolidBrush(kSampleBackground);
  FillRect(dc, &r, grey);
  DeleteObject(grey);
  if (state->font) SelectObject(dc, state->font);
  SetTextColor(dc, state->sampleColour);
  SetBkColor(dc, kSampleBackground);
  SetBkMode(dc, OPAQUE);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  const int length = static_cast<int>(strnlen(state->sampleText, sizeof state->sampleText));
  // Centres the line vertically: with top 10, bottom 40 and a text height of 16, the text starts
  // at 17 and ends at 33, 7 from either edge.
  TextOut(dc, r.left + kSampleIndent, (r.top + r.bottom - tm.tmHeight) / 2, state->sampleText, length);
  RestoreDC(dc, saved);
}

int RunNumberFormatDialog(NumberFormatRequest* request) {
  if (!request) return 0;
  NumberFormatPageState state;
  InitNumberFormatPage(request, &state);
  const int answer = DialogBoxParam(AppInstance(), MAKEINTRESOURCE(IDD_NUMBER_FORMAT), request->owner,
                                    NumberFormatDlgProc, PtrToLParam(&state));
  // Any answer but IDOK, a dialog that could not be created included, leaves the request's index
  // as it was.
  if (answer == IDOK) request->formatIndex = state.currentIndex;
  EndNumberFormatPage(&state);
  return answer == IDOK ? 1 : 0;
}
