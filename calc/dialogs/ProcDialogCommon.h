// What the processing parameter dialogs share: the record and worksheet they
// edit, ranges shown as reference or variable texts and parsed back, and the
// record that receives the fields (the curve's own, or with "&Graph output"
// cleared a copy the driver runs into a worksheet of its own).
#pragma once

#include <initializer_list>

#include "sheet/CellRange.h"
#include "ui/DialogFields.h"
#include "win/user.h"

struct ProcessingDialogBlock;
class Worksheet;

struct ProcDialogState {
  ProcessingDialogBlock* block;
  const Worksheet* sheet;  // the curve's source worksheet
};

// Runs the dialog of that template over the block; IDOK or IDCANCEL.
int RunProcDialog(HINSTANCE instance, UINT id, DLGPROC proc, HWND owner, ProcessingDialogBlock* block);
// Keeps the state and gives the buttons their look (the first thing of WM_INITDIALOG).
void InitProcDialog(HWND dialog, LPARAM state);
ProcDialogState* ProcStateOf(HWND dialog);
// Whether the record edited is the curve's own (not a new processing's).
bool EditsCurveRecord(const ProcDialogState* state);

void EnableItems(HWND dialog, std::initializer_list<int> ids, bool on);
// The range as text, resolved against the sheet first when `resolve`.
void ShowRange(HWND dialog, int id, const Worksheet* sheet, const CellRange& stored, bool resolve = true);
// Every field parses as one range; otherwise "Invalid range specification",
// the focus on the first bad field, and false.
bool CheckRangeFields(HWND dialog, const Worksheet* sheet, std::initializer_list<int> ids);
CellRange ReadRangeField(HWND dialog, int id, const Worksheet* sheet);
// The record to write the fields into; 0 after "Insufficient memory".
HGLOBAL TargetRecord(HWND dialog, HGLOBAL record, int graphOutputId);
