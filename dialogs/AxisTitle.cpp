// The axis title's dialog, test and removal.
#include "dialogs/AxisTitle.h"

#include <algorithm>

#include "base/Measure.h"
#include "base/TaggedRecord.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/PageChanged.h"
#include "chart/PageObject.h"
#include "chart/SelectionOps.h"
#include "shell/ChartCommandTargets.h"
#include "ui/DialogFields.h"
#include "win/kernel/DataLock.h"
#include "win/user/Controls.h"
#include "win/user/Dialog.h"
// The resource ids last: they are macros.
#include "res/graphdlg.h"

namespace {

// Edits an axis title's placement in a modal dialog, tells whether a page object is an axis with a
// title, and removes the title. The dialog works on a copy of the axis record: Fill loads the
// controls from it, Store writes them back on OK, and only then is the copy written over the
// shared data. Removal works on the page object directly and is reached through a command slot
// that RegisterAxisTitle has to fill first.
constexpr int kDistanceUnit = 10;  // the title distance is kept in units of 10 twips
constexpr int kMeasureChars = 39;
enum Placement { kCenter = 0, kBeginning = 1, kEnd = 2 };
// Paragraph alignments.
constexpr uint8_t kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 3;

// Carries the copy to the dialog procedure. It lives on RunAxisTitleDialog's stack, which is
// enough because that call does not return before the dialog closes.
struct TitleRequest {
  AxisRecord* axis;
};

// The title's alignment follows its axis: a y axis's reads right to left
// up its side, a z axis's left; an x axis's follows the placement.
uint8_t TitleAlignment(int axis_type, int placement) {
  // For y and z axes the placement has no effect on the alignment.
  if (axis_type == 1) return kAlignRight;
  if (axis_type == 2) return kAlignLeft;
  return placement == kBeginning ? kAlignLeft : placement == kEnd ? kAlignRight : kAlignCentre;
}

void Fill(HWND dlg, const AxisRecord& a) {
  // A stored position above 2 checks the End button.
  CheckRadioButton(dlg, IDC_TITLE_CENTER, IDC_TITLE_END, IDC_TITLE_CENTER + std::min<int>(a.titlePosition, kEnd));
  SetDlgItemMeasure(dlg, IDC_TITLE_DISTANCE, a.titleDistance * kDistanceUnit);
  SetChecked(dlg, IDC_TITLE_PERPENDICULAR, a.titlePerpendicular == 1);
}

void Store(HWND dlg, AxisRecord* a) {
  // A result past the last button is held to 2, so it is stored as End.
  const int placement = std::min(GetCheckedRadioIndex(dlg, IDC_TITLE_CENTER, IDC_TITLE_END + 1), 2);
  char text[kMeasureChars + 1] = "";
  GetDlgItemText(dlg, IDC_TITLE_DISTANCE, text, sizeof text);
  // The cap of 327670 twips makes the quotient at most 32767, which fits the signed 16-bit field.
  // Division drops the remainder: 125 twips are stored as 12.
  const int twips = std::clamp(ParseMeasure(text), 0, 0x7FFF * kDistanceUnit);
  a->titlePosition = static_cast<uint8_t>(placement);
  a->titlePerpendicular = Checked(dlg, IDC_TITLE_PERPENDICULAR) ? 1 : 0;
  a->titleDistance = static_cast<int16_t>(twips / kDistanceUnit);
  // Worked out anew on each OK, replacing whatever paragraph alignment the title had.
  a->attrs.paragraph.alignment = TitleAlignment(a->axisType, placement);
}

BOOL CALLBACK AxisTitleDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  // Null until WM_INITDIALOG has stored the pointer, which is why IDOK tests it.
  auto* r = reinterpret_cast<TitleRequest*>(GetWindowLong(dlg, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLong(dlg, DWL_USER, lp);
      Fill(dlg, *LParamToPtr<TitleRequest>(lp)->axis);
      return TRUE;
    case WM_COMMAND:
      if (wp == IDOK && r) Store(dlg, r->axis);
      if (wp == IDOK || wp == IDCANCEL) EndDialog(dlg, static_cast<int>(wp));
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

int RunAxisTitleDialog(HWND owner, HGLOBAL axis_data, const std::function<void()>& before_store) {
  if (!axis_data || GlobalSize(axis_data) < sizeof(AxisRecord)) return 0;
  // The lock lasts for this statement only, so the data is not held locked while the dialog is
  // open.
  AxisRecord copy = *DataLock<AxisRecord>(axis_data);
  TitleRequest request{&copy};
  if (DialogBoxParam(HINSTANCE(), MAKEINTRESOURCE(IDD_AXIS_TITLE), owner, AxisTitleDlgProc, PtrToLParam(&request)) !=
      IDOK)
    return 0;
  // Runs only after OK and while the data still holds the old record, so the callback can save the
  // earlier state.
  if (before_store) before_store();
  *DataLock<AxisRecord>(axis_data) = copy;
  return 1;
}

// With need_title 0 an axis of type 0 to 2 is enough; with 1 its title must also have text. Other
// values give 0.
int IsTitledAxis(HGLOBAL axis, int need_title) {
  if (PageObjGetKind(axis) != OBJ_AXIS || (need_title != 0 && need_title != 1)) return 0;
  HGLOBAL data = PageObjGetData(axis);
  if (!data || GlobalSize(data) < sizeof(AxisRecord)) return 0;
  DataLock<AxisRecord> a(data);
  // Axis types above 2 do not count as titled, even if their record holds a title.
  if (!a || a->axisType > 2) return 0;
  return need_title == 0 || a->title.length != 0 ? 1 : 0;
}

int DeleteAxisTitle(ChartDoc* doc, HGLOBAL axis) {
  HGLOBAL data = PageObjGetData(axis);
  if (!doc || PageObjGetKind(axis) != OBJ_AXIS || !data || GlobalSize(data) < sizeof(AxisRecord)) return 0;
  HCURSOR cursor = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  SetCurrentView(doc);
  // Comes before the title is cleared, while the record still describes what is on the screen.
  InvalidateObjectArea(doc->window, axis);
  {
    DataLock<AxisRecord> a(data);
    // Frees the text through a local copy and then empties the record's field, so the record keeps
    // no reference to freed text.
    TextData title = a->title;
    FreeTextData(&title);
    a->title = TextData{};
  }
  SetPageModified(doc->window);
  SetCursor(cursor);
  return 1;
}

void RegisterAxisTitle() { AppChartCommandTargets().deleteAxisTitle = DeleteAxisTitle; }
