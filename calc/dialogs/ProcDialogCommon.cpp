/*
 * Carries the steps the processing dialogs share. RunProcDialog builds the state and passes it to
 * the modal dialog, InitProcDialog stores it in the window, and ProcStateOf fetches it back for
 * later messages. Ranges travel as text: ShowRange writes a field, CheckRangeFields validates it
 * and ReadRangeField parses it again. On OK, TargetRecord picks the memory block that receives the
 * edited fields.
 */
#include "calc/dialogs/ProcDialogCommon.h"

#include <algorithm>
#include <string>

#include "calc/CellReference.h"
#include "calc/ProcessingKinds.h"
#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "res/ssdlg.h"
#include "ui/DialogLook.h"
#include "base/MessageBox.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/Memory.h"
#include "win/user/Dialog.h"

namespace {

constexpr size_t kRangeTextChars = 127;

}  // namespace

int RunProcDialog(HINSTANCE instance, UINT id, DLGPROC proc, HWND owner, ProcessingDialogBlock* block) {
  ChartDoc* doc = block->doc;
  // Can live on the stack because DialogBoxParam returns only after the dialog has closed.
  ProcDialogState state{block, DocGetWorksheet(doc, DocCurveWorksheet(doc, block->curve, 1))};
  return DialogBoxParam(instance, MAKEINTRESOURCE(id), owner, proc, PtrToLParam(&state));
}

void InitProcDialog(HWND dialog, LPARAM state) {
  SetWindowLong(dialog, DWL_USER, state);
  SubclassDialogButtons(dialog);
}

ProcDialogState* ProcStateOf(HWND dialog) {
  return reinterpret_cast<ProcDialogState*>(GetWindowLong(dialog, DWL_USER));
}

bool EditsCurveRecord(const ProcDialogState* state) {
  return state->block->record && state->block->record == PageObjGetProcParams(state->block->curve);
}

void EnableItems(HWND dialog, std::initializer_list<int> ids, bool on) {
  for (int id : ids)
    if (HWND item = GetDlgItem(dialog, id)) EnableWindow(item, on);
}

void ShowRange(HWND dialog, int id, const Worksheet* sheet, const CellRange& stored, bool resolve) {
  CellRange range = stored;
  if (sheet && resolve) ClipRangeToSheet(sheet, stored, &range);
  std::string text;
  RangeRefOrVariableText(sheet, &text, range, kRangeTextChars);
  SetDlgItemText(dialog, id, text.c_str());
}

namespace {

bool ParseField(HWND dialog, int id, const Worksheet* sheet, CellRange* out) {
  char text[kRangeTextChars + 1] = {};
  // Text beyond 127 characters is cut, the same limit ShowRange passes on when it writes a field.
  GetDlgItemText(dialog, id, text, sizeof text);
  return ParseRangeText(sheet, text, out) != 0;
}

}  // namespace

bool CheckRangeFields(HWND dialog, const Worksheet* sheet, std::initializer_list<int> ids) {
  for (int id : ids) {
    CellRange range;
    if (!ParseField(dialog, id, sheet, &range)) {
      WarningId(IDS_INVALID_RANGE);
      SetFocus(GetDlgItem(dialog, id));
      return false;
    }
  }
  return true;
}

CellRange ReadRangeField(HWND dialog, int id, const Worksheet* sheet) {
  CellRange range{};
  // The parse result is dropped here, so the field must have passed CheckRangeFields first.
  ParseField(dialog, id, sheet, &range);
  return range;
}

HGLOBAL TargetRecord(HWND dialog, HGLOBAL record, int graphOutputId) {
  HGLOBAL& detached = DetachedParams();
  if (detached) GlobalFree(detached);
  // Cleared before either return path, so no copy from an earlier run stays registered.
  detached = 0;
  if (Checked(dialog, graphOutputId)) return record;
  const DWORD size = GlobalSize(record);
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!copy) {
    NoMemoryMessage();
    return 0;
  }
  {
    DataLock<uint8_t> to(copy);
    DataLock<const uint8_t> from(record);
    // The whole block is copied, so fields the dialog does not write keep their values in the
    // copy.
    std::copy(from.get(), from.get() + size, to.get());
  }
  detached = copy;
  return copy;
}
