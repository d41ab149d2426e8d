/*
 * Runs a modal dialog on a temporary copy of an arrow record and writes the copy back only on OK.
 * Head style and size live in the record, while the shaft width belongs to a line style in the
 * document's pool, so it travels beside the copy. On OK a style with the new width is found or
 * added, and the record is pointed at it.
 */
#include "chart/ArrowStyle.h"

#include <algorithm>
#include <cstring>

#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "gfx/DashMasks.h"
#include "gfx/LineStyle.h"
#include "gfx/LineStylePool.h"
#include "base/MessageBox.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
// The resource ids last: they are macros.
#include "res/graphdlg.h"
#include "res/misc.h"

namespace {

constexpr int kTwipsPerPoint = 20;

// Passed through DialogBoxParam and kept in DWL_USER. It lives on EditArrowStyle's stack, which
// outlasts the modal dialog.
struct ArrowStyleEdit {
  ArrowRecord* copy;
  int width;  // shaft width in twips
};

// A number field kept to 0 .. limit; what does not read as a number keeps
// the value it had.
int ReadField(HWND dlg, int id, int limit, int had) {
  BOOL ok = FALSE;
  const UINT v = GetDlgItemInt(dlg, id, &ok, FALSE);
  // The limit is applied while the value is still unsigned, so a huge number becomes the limit and
  // not a negative int.
  return ok ? static_cast<int>(std::min<UINT>(v, static_cast<UINT>(limit))) : had;
}

void FillDialog(HWND dlg, const ArrowStyleEdit& e) {
  // Head styles above 2 are shown as the last button.
  const int style = std::min<int>(e.copy->headStyle, 2);
  CheckRadioButton(dlg, IDC_ARROW_STRAIGHT, IDC_ARROW_DOUBLE, IDC_ARROW_STRAIGHT + style);
  SetDlgItemInt(dlg, IDC_ARROW_HEAD, e.copy->headSize, FALSE);
  SetDlgItemInt(dlg, IDC_ARROW_SHAFT, static_cast<UINT>(e.width / kTwipsPerPoint), FALSE);
}

void ReadDialog(HWND dlg, ArrowStyleEdit* e) {
  for (int id = IDC_ARROW_STRAIGHT; id <= IDC_ARROW_DOUBLE; ++id)
    if (IsDlgButtonChecked(dlg, id)) e->copy->headStyle = static_cast<uint8_t>(id - IDC_ARROW_STRAIGHT);
  e->copy->headSize = static_cast<uint8_t>(ReadField(dlg, IDC_ARROW_HEAD, kMaxHeadSize, e->copy->headSize));
  // The largest width is 1638 points, or 32760 twips, which still fits 16 bits.
  e->width = kTwipsPerPoint * ReadField(dlg, IDC_ARROW_SHAFT, kMaxShaftPoints, e->width / kTwipsPerPoint);
}

BOOL CALLBACK ArrowStyleDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  // Null until WM_INITDIALOG stores the pointer, hence the test of `e` on OK and the direct use of
  // `lp` below.
  auto* e = reinterpret_cast<ArrowStyleEdit*>(GetWindowLong(dlg, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLong(dlg, DWL_USER, lp);
      FillDialog(dlg, *LParamToPtr<ArrowStyleEdit>(lp));
      return TRUE;
    case WM_COMMAND:
      if (wp == IDOK && e) ReadDialog(dlg, e);
      if (wp == IDOK || wp == IDCANCEL) EndDialog(dlg, static_cast<int>(wp));
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

int EditArrowStyle(ChartDoc* doc, HGLOBAL data) {
  // Both copies below move a whole ArrowRecord, so a smaller block is refused.
  if (!doc || !data || GlobalSize(data) < sizeof(ArrowRecord)) return IDCANCEL;
  HGLOBAL temp = GlobalAlloc(GMEM_MOVEABLE, sizeof(ArrowRecord));
  int result = IDCANCEL;
  {
    DataLock<ArrowRecord> copy(temp);
    if (!copy) {
      if (temp) GlobalFree(temp);
      WarningId(IDS_NO_MEMORY);
      return IDCANCEL;
    }
    std::memcpy(copy.get(), DataLock<ArrowRecord>(data).get(), sizeof(ArrowRecord));
    const LineStyle* line = GetArrayElement(copy->attrs.lineStyle, doc->lineStyles.get());
    const int pen = line ? DashMaskToPenStyle(line->dashMask) : PS_SOLID;
    const COLORREF color = line ? line->color : 0;
    ArrowStyleEdit edit{copy.get(), line ? line->width : 0};
    result = DialogBoxParam(HINSTANCE(), MAKEINTRESOURCE(IDD_ARROW_STYLE), doc->window, ArrowStyleDlgProc,
                            PtrToLParam(&edit));
    if (result == IDOK) {
      // The pool entry is not edited in place, because other objects can name the same style by
      // index.
      const int index = LineStylePoolFindOrAdd(1, pen, edit.width, color, doc->lineStyles.get());
      // When the pool gives no index the arrow keeps its old line style, but the head changes are
      // still stored.
      if (index >= 0) copy->attrs.lineStyle = static_cast<uint8_t>(index);
      std::memcpy(DataLock<ArrowRecord>(data).get(), copy.get(), sizeof(ArrowRecord));
    }
  }
  GlobalFree(temp);
  return result;
}
