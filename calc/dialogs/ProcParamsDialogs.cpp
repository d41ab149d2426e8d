/*
 * Implements eight parameter dialogs on one shared protocol. Each is described by a DialogKind, a
 * set of functions plus the number of its range fields, and its window procedure just forwards to
 * ProcDialog with that description. On opening, the show function fills the controls from the
 * record. On OK, Accept checks the ranges, runs the kind's own check, obtains the target record
 * and lets the read function write into it. Control values are therefore the working state while
 * the dialog is open, and the parameter record is not touched before OK.
 */
#include "calc/dialogs/ProcParamsDialogs.h"

#include <algorithm>

#include "calc/ProcessingKinds.h"
#include "calc/ProcessingParams.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "res/ssdlg.h"
#include "ui/DialogFields.h"
#include "ui/DialogLook.h"
#include "calc/dialogs/ProcDialogCommon.h"
#include "base/MessageBox.h"
#include "win/kernel/DataLock.h"
#include "win/user/Dialog.h"

namespace {

constexpr int kRanges[3] = {IDC_PROC_RANGE_1, IDC_PROC_RANGE_2, IDC_PROC_RANGE_3};

// What one dialog does besides the common protocol: it shows its record,
// reacts to its own controls and reads them back into the target record.
struct DialogKind {
  // Takes its record through RecordOf, since ProcDialog passes null as the last argument.
  void (*show)(HWND dialog, ProcDialogState* s, const void* record);
  bool (*command)(HWND dialog, int id, int code);  // true when handled
  bool (*check)(HWND dialog, ProcDialogState* s);  // further checks before writing
  void (*read)(HWND dialog, ProcDialogState* s, void* record);
  // Number of range fields Accept validates. It must match what the read function reads, because
  // ReadRangeField does not report a text that fails to parse.
  int ranges;
};

template <typename T>
T RecordOf(ProcDialogState* s) {
  // Works on a copy, so the lock is released before any control is filled. If the record cannot be
  // locked, the dialog shows zeroed parameters.
  T p{};
  if (DataLock<const T> r(s->block->record); r) p = *r;
  return p;
}

void ShowRanges(HWND dialog, ProcDialogState* s, const CellRange* ranges, int count) {
  for (int i = 0; i < count; ++i) ShowRange(dialog, kRanges[i], s->sheet, ranges[i]);
}

void ReadRanges(HWND dialog, ProcDialogState* s, CellRange* ranges, int count) {
  for (int i = 0; i < count; ++i) ranges[i] = ReadRangeField(dialog, kRanges[i], s->sheet);
}

bool CheckRanges(HWND dialog, ProcDialogState* s, int count) {
  // Only two and three fields are handled; another count would pass unchecked, so a new dialog
  // with a different number needs its own case.
  switch (count) {
    case 2: return CheckRangeFields(dialog, s->sheet, {kRanges[0], kRanges[1]});
    case 3: return CheckRangeFields(dialog, s->sheet, {kRanges[0], kRanges[1], kRanges[2]});
    default: return true;
  }
}

// The number of the edit, or `old` when it holds none.
double DoubleField(HWND dialog, int id, double old) {
  double v;
  return GetDlgItemDouble(dialog, id, &v) ? v : old;
}

// ---- gridding ----
void ShowGrid(HWND dialog, ProcDialogState* s, const void*) {
  GriddingParams p = RecordOf<GriddingParams>(s);
  const CellRange ranges[3] = {p.x, p.y, p.z};
  ShowRanges(dialog, s, ranges, 3);
  SetChecked(dialog, IDC_GRID_NORMALIZE, p.normalize);
  SetDlgItemDouble(dialog, IDC_GRID_EXPONENT, p.exponent);
  // The three arrays run in parallel: box i switches edit i, which shows value i. GridCommand
  // holds the same pairing for clicks.
  const int boxes[3] = {IDC_GRID_LIMIT_X, IDC_GRID_LIMIT_Y, IDC_GRID_LIMIT_RADIUS};
  const int edits[3] = {IDC_GRID_X_LIMIT, IDC_GRID_Y_LIMIT, IDC_GRID_RADIUS};
  const bool on[3] = {p.limitX != 0, p.limitY != 0, p.limitRadius != 0};
  const double values[3] = {p.xLimit, p.yLimit, p.radiusLimit};
  for (int i = 0; i < 3; ++i) {
    SetChecked(dialog, boxes[i], on[i]);
    SetDlgItemDouble(dialog, edits[i], values[i]);
    // A limit that is off still shows its stored value, but greyed.
    EnableItems(dialog, {edits[i]}, on[i]);
  }
  SetDlgItemDouble(dialog, IDC_REG_X_MIN, p.xMin);
  SetDlgItemDouble(dialog, IDC_REG_X_MAX, p.xMax);
  SetDlgItemLong(dialog, IDC_REG_X_COUNT, p.xLines);
  SetDlgItemDouble(dialog, IDC_REG_Y_MIN, p.yMin);
  SetDlgItemDouble(dialog, IDC_REG_Y_MAX, p.yMax);
  SetDlgItemLong(dialog, IDC_REG_Y_COUNT, p.yLines);
}

bool GridCommand(HWND dialog, int id, int) {
  // Maps a limit box to its edit; 0 means the control is not one of the three boxes and the
  // command is left unhandled.
  int edit = id == IDC_GRID_LIMIT_X        ? IDC_GRID_X_LIMIT
             : id == IDC_GRID_LIMIT_Y      ? IDC_GRID_Y_LIMIT
             : id == IDC_GRID_LIMIT_RADIUS ? IDC_GRID_RADIUS
                                           : 0;
  if (!edit) return false;
  const bool on = Checked(dialog, id);
  EnableItems(dialog, {edit}, on);
  // Ticking a limit selects the whole text of its edit and moves the focus there, so typing
  // replaces the old value.
  if (on) {
    SendDlgItemMessage(dialog, edit, EM_SETSEL, 0, -1);
    SetFocus(GetDlgItem(dialog, edit));
  }
  return true;
}

void ReadGrid(HWND dialog, ProcDialogState* s, void* record) {
  auto* p = static_cast<GriddingParams*>(record);
  CellRange r[3];
  ReadRanges(dialog, s, r, 3);
  p->x = r[0], p->y = r[1], p->z = r[2];
  // Copied after the ranges are stored, because the assignment at the end replaces the whole
  // record and would otherwise bring the old ranges back.
  GriddingParams q = *p;
  q.normalize = Checked(dialog, IDC_GRID_NORMALIZE);
  // The fallback is the value already in the target record, so an edit without a number changes
  // nothing.
  q.exponent = DoubleField(dialog, IDC_GRID_EXPONENT, q.exponent);
  q.limitX = Checked(dialog, IDC_GRID_LIMIT_X);
  q.limitY = Checked(dialog, IDC_GRID_LIMIT_Y);
  q.limitRadius = Checked(dialog, IDC_GRID_LIMIT_RADIUS);
  // Limits are read whether or not their box is ticked, so a value is kept for when the limit is
  // switched on again.
  q.xLimit = DoubleField(dialog, IDC_GRID_X_LIMIT, q.xLimit);
  q.yLimit = DoubleField(dialog, IDC_GRID_Y_LIMIT, q.yLimit);
  q.radiusLimit = DoubleField(dialog, IDC_GRID_RADIUS, q.radiusLimit);
  q.xMin = DoubleField(dialog, IDC_REG_X_MIN, q.xMin);
  q.xMax = DoubleField(dialog, IDC_REG_X_MAX, q.xMax);
  q.yMin = DoubleField(dialog, IDC_REG_Y_MIN, q.yMin);
  q.yMax = DoubleField(dialog, IDC_REG_Y_MAX, q.yMax);
  q.xLines = GetDlgItemLong(dialog, IDC_REG_X_COUNT);
  // The field is 16 bits wide, so the number is clamped before narrowing: 40000 is stored as 32767
  // instead of wrapping to a negative count.
  q.yLines = static_cast<int16_t>(std::clamp<LONG>(GetDlgItemLong(dialog, IDC_REG_Y_COUNT), INT16_MIN, INT16_MAX));
  *p = q;
}

// ---- sorting ----
void ShowSort(HWND dialog, ProcDialogState* s, const void*) {
  SortParams p = RecordOf<SortParams>(s);
  const CellRange ranges[3] = {p.titles, p.values, p.key};
  ShowRanges(dialog, s, ranges, 3);
}

void ReadSort(HWND dialog, ProcDialogState* s, void* record) {
  auto* p = static_cast<SortParams*>(record);
  CellRange r[3];
  ReadRanges(dialog, s, r, 3);
  // The order matches ShowSort: field one holds the titles, field two the values and field three
  // the key.
  p->titles = r[0], p->values = r[1], p->key = r[2];
}

// ---- contours ----
void EnableLevels(HWND dialog, bool on) {
  // The labels are switched together with their edits, so the whole group greys out while
  // automatic levels are on.
  EnableItems(dialog,
              {IDC_REG_X_MIN_LABEL, IDC_REG_X_MIN, IDC_REG_X_MAX_LABEL, IDC_REG_X_MAX, IDC_CONTOUR_INCREMENT_LABEL,
               IDC_CONTOUR_INCREMENT},
              on);
}

void ShowContour(HWND dialog, ProcDialogState* s, const void*) {
  ContourParams p = RecordOf<ContourParams>(s);
  const CellRange ranges[3] = {p.x, p.y, p.z};
  ShowRanges(dialog, s, ranges, 3);
  SetChecked(dialog, IDC_PROC_AUTO, p.autoLevel);
  // The contour dialog uses the X minimum and maximum controls for its lowest and highest level;
  // ReadContour reads them back in the same roles.
  SetDlgItemDouble(dialog, IDC_REG_X_MIN, p.lowest);
  SetDlgItemDouble(dialog, IDC_REG_X_MAX, p.highest);
  SetDlgItemDouble(dialog, IDC_CONTOUR_INCREMENT, p.increment);
  EnableLevels(dialog, !p.autoLevel);
}

bool ContourCommand(HWND dialog, int id, int) {
  if (id != IDC_PROC_AUTO) return false;
  // Automatic levels and manual levels exclude each other, hence the negation.
  EnableLevels(dialog, !Checked(dialog, id));
  return true;
}

void ReadContour(HWND dialog, ProcDialogState* s, void* record) {
  auto* p = static_cast<ContourParams*>(record);
  CellRange r[3];
  ReadRanges(dialog, s, r, 3);
  p->x = r[0], p->y = r[1], p->z = r[2];
  ContourParams q = *p;
  q.autoLevel = Checked(dialog, IDC_PROC_AUTO);
  // With automatic levels the manual numbers in the record are left alone, so they reappear in the
  // dialog later.
  if (!q.autoLevel) {
    q.lowest = DoubleField(dialog, IDC_REG_X_MIN, q.lowest);
    q.highest = DoubleField(dialog, IDC_REG_X_MAX, q.highest);
    q.increment = DoubleField(dialog, IDC_CONTOUR_INCREMENT, q.increment);
  }
  *p = q;
}

// ---- interpolation ----
bool KeepsSource(ProcDialogState* s) {
  DataLock<const CurveRecord> c(PageObjGetData(s->block->curve));
  // Counts as false when the curve's data cannot be locked.
  return c && (c->sideFlags & CURVE_SIDE_KEEP_SOURCE);
}

void ShowInterp(HWND dialog, ProcDialogState* s, const void*) {
  InterpolationParams p = RecordOf<InterpolationParams>(s);
  const CellRange ranges[2] = {p.x, p.y};
  ShowRanges(dialog, s, ranges, 2);
  SetChecked(dialog, IDC_INTERP_PARAMETRIC, p.parametric);
  // Point numbers apply only to a curve that is not parametric, so a record with both set is shown
  // with the values button chosen.
  const bool points = p.xInput == 1 && !p.parametric;
  CheckRadioButton(dialog, IDC_REG_POINT_NUMBERS, IDC_REG_VALUES, points ? IDC_REG_POINT_NUMBERS : IDC_REG_VALUES);
  SetDlgItemLong(dialog, IDC_REG_X_COUNT, p.samples);
  // A new processing starts with the box ticked; when the curve's own record is edited, the box
  // shows the flag the curve has now.
  SetChecked(dialog, IDC_REG_SHOW_SOURCE, !EditsCurveRecord(s) || KeepsSource(s));
}

bool InterpCommand(HWND dialog, int id, int) {
  switch (id) {
    case IDC_REG_POINT_NUMBERS:
      // Point numbers and the parametric option exclude each other. Choosing one corrects the
      // other here, and the corrections made in code send no further click notifications.
      if (Checked(dialog, id)) SetChecked(dialog, IDC_INTERP_PARAMETRIC, false);
      return true;
    case IDC_INTERP_PARAMETRIC:
      if (Checked(dialog, id)) CheckRadioButton(dialog, IDC_REG_POINT_NUMBERS, IDC_REG_VALUES, IDC_REG_VALUES);
      return true;
    case IDC_PROC_GRAPH_OUTPUT:
      // The source can be shown only along with graph output: clearing graph output clears this
      // box, and ticking this box turns graph output on again.
      if (!Checked(dialog, id)) SetChecked(dialog, IDC_REG_SHOW_SOURCE, false);
      return true;
    case IDC_REG_SHOW_SOURCE:
      if (Checked(dialog, id)) SetChecked(dialog, IDC_PROC_GRAPH_OUTPUT, true);
      return true;
    default: return false;
  }
}

void ReadInterp(HWND dialog, ProcDialogState* s, void* record) {
  auto* p = static_cast<InterpolationParams*>(record);
  CellRange r[2];
  ReadRanges(dialog, s, r, 2);
  p->x = r[0], p->y = r[1];
  p->parametric = Checked(dialog, IDC_INTERP_PARAMETRIC);
  // 1 stands for point numbers and 2 for values, the same coding ShowInterp tests.
  p->xInput = Checked(dialog, IDC_REG_POINT_NUMBERS) ? 1 : 2;
  p->samples = GetDlgItemLong(dialog, IDC_REG_X_COUNT);
  // Whether the source stays visible is a flag of the curve, not of the parameter record. It is
  // written only with graph output, so a detached run leaves the curve as it was.
  if (Checked(dialog, IDC_PROC_GRAPH_OUTPUT)) {
    DataLock<CurveRecord> c(PageObjGetData(s->block->curve));
    if (c) {
      // Changes just the one bit and keeps the curve's other side flags.
      c->sideFlags = Checked(dialog, IDC_REG_SHOW_SOURCE) ? c->sideFlags | CURVE_SIDE_KEEP_SOURCE
                                                          : c->sideFlags & ~CURVE_SIDE_KEEP_SOURCE;
    }
  }
}

// ---- histograms ----
constexpr int kBinFields[6] = {IDC_HIST_X_MIN, IDC_HIST_X_MAX, IDC_HIST_X_BINS,
                               IDC_HIST_Y_MIN, IDC_HIST_Y_MAX, IDC_HIST_Y_BINS};

void EnableBins(HWND dialog, bool on) {
  for (int id : kBinFields) EnableItems(dialog, {id}, on);
}

void ShowHistogram(HWND dialog, ProcDialogState* s, const void*) {
  HistogramParams p = RecordOf<HistogramParams>(s);
  const CellRange ranges[2] = {p.x, p.y};
  ShowRanges(dialog, s, ranges, 2);
  SetDlgItemDouble(dialog, IDC_HIST_X_MIN, p.xMin);
  SetDlgItemDouble(dialog, IDC_HIST_X_MAX, p.xMax);
  // Passed as UINT but shown as signed, so a negative bin count appears with its minus sign.
  SetDlgItemInt(dialog, IDC_HIST_X_BINS, static_cast<UINT>(p.xBins), TRUE);
  SetDlgItemDouble(dialog, IDC_HIST_Y_MIN, p.yMin);
  SetDlgItemDouble(dialog, IDC_HIST_Y_MAX, p.yMax);
  SetDlgItemInt(dialog, IDC_HIST_Y_BINS, static_cast<UINT>(p.yBins), TRUE);
  SetChecked(dialog, IDC_PROC_AUTO, p.autoBinning);
  SetChecked(dialog, IDC_HIST_ROUNDING, p.binRounding);
  SetChecked(dialog, IDC_HIST_FIRST_PRIORS, p.firstBinPriors);
  SetChecked(dialog, IDC_HIST_LAST_SUCCESSORS, p.lastBinSuccessors);
  SetChecked(dialog, IDC_HIST_TWO_VALUES, p.variables == 2);
  // The bin fields can be edited only while automatic binning is off; HistogramCommand keeps this
  // up as the box is clicked.
  EnableBins(dialog, !p.autoBinning);
}

bool HistogramCommand(HWND dialog, int id, int) {
  if (id != IDC_PROC_AUTO) return false;
  EnableBins(dialog, !Checked(dialog, id));
  return true;
}

int16_t BinsField(HWND dialog, int id, int16_t old) {
  BOOL ok = FALSE;
  const int v = static_cast<int>(GetDlgItemInt(dialog, id, &ok, TRUE));
  // An edit without a valid number keeps the old count. Other values are clamped to the 16-bit
  // field, so 40000 becomes 32767.
  return ok ? static_cast<int16_t>(std::clamp(v, static_cast<int>(INT16_MIN), static_cast<int>(INT16_MAX))) : old;
}

void ReadHistogram(HWND dialog, ProcDialogState* s, void* record) {
  auto* p = static_cast<HistogramParams*>(record);
  CellRange r[2];
  ReadRanges(dialog, s, r, 2);
  p->x = r[0], p->y = r[1];
  // Taken once the ranges are in the record, as the final assignment writes every field back.
  HistogramParams q = *p;
  // Limits and bin counts are read even with automatic binning on, when their edits are greyed but
  // still hold their text.
  q.xMin = DoubleField(dialog, IDC_HIST_X_MIN, q.xMin);
  q.xMax = DoubleField(dialog, IDC_HIST_X_MAX, q.xMax);
  q.yMin = DoubleField(dialog, IDC_HIST_Y_MIN, q.yMin);
  q.yMax = DoubleField(dialog, IDC_HIST_Y_MAX, q.yMax);
  q.xBins = BinsField(dialog, IDC_HIST_X_BINS, q.xBins);
  q.yBins = BinsField(dialog, IDC_HIST_Y_BINS, q.yBins);
  q.autoBinning = Checked(dialog, IDC_PROC_AUTO);
  q.binRounding = Checked(dialog, IDC_HIST_ROUNDING);
  q.firstBinPriors = Checked(dialog, IDC_HIST_FIRST_PRIORS);
  q.lastBinSuccessors = Checked(dialog, IDC_HIST_LAST_SUCCESSORS);
  // The box chooses between two variables and one; ShowHistogram ticks it only for 2.
  q.variables = Checked(dialog, IDC_HIST_TWO_VALUES) ? 2 : 1;
  *p = q;
}

// ---- box-whisker and error-bar statistics ----
void ShowBoxWhisker(HWND dialog, ProcDialogState* s, const void*) {
  BoxWhiskerParams p = RecordOf<BoxWhiskerParams>(s);
  const CellRange ranges[3] = {p.values, p.names, p.tests};
  ShowRanges(dialog, s, ranges, 3);
}

void ReadBoxWhisker(HWND dialog, ProcDialogState* s, void* record) {
  auto* p = static_cast<BoxWhiskerParams*>(record);
  CellRange r[3];
  ReadRanges(dialog, s, r, 3);
  // The same order as in ShowBoxWhisker: values, names, tests.
  p->values = r[0], p->names = r[1], p->tests = r[2];
}

void ShowErrorBars(HWND dialog, ProcDialogState* s, const void*) {
  ErrorBarParams p = RecordOf<ErrorBarParams>(s);
  const CellRange ranges[2] = {p.x, p.y};
  ShowRanges(dialog, s, ranges, 2);
  CheckRadioButton(dialog, IDC_ERRBAR_DEVIATION, IDC_ERRBAR_ERROR,
                   p.statistic == 1 ? IDC_ERRBAR_ERROR : IDC_ERRBAR_DEVIATION);
}

void ReadErrorBars(HWND dialog, ProcDialogState* s, void* record) {
  auto* p = static_cast<ErrorBarParams*>(record);
  CellRange r[2];
  ReadRanges(dialog, s, r, 2);
  p->x = r[0], p->y = r[1];
  p->statistic = Checked(dialog, IDC_ERRBAR_ERROR) ? 1 : 0;
}

// ---- tubes ----
constexpr uint16_t kRadiusSourceBits = 0x03, kClosedPath = 0x04;

void ShowTube(HWND dialog, ProcDialogState* s, const void*) {
  TubeParams p = RecordOf<TubeParams>(s);
  const CellRange ranges[3] = {p.x, p.y, p.z};
  ShowRanges(dialog, s, ranges, 3);
  const bool fromRange = (p.flags & kRadiusSourceBits) == 1;
  CheckRadioButton(dialog, IDC_TUBE_CONSTANT, IDC_TUBE_FROM_RANGE, fromRange ? IDC_TUBE_FROM_RANGE : IDC_TUBE_CONSTANT);
  // Only the edit of the source in use is filled; the other is left as the dialog template has it.
  if (fromRange) {
    ShowRange(dialog, IDC_TUBE_RADII, s->sheet, p.radii);
  } else {
    SetDlgItemDouble(dialog, IDC_TUBE_RADIUS, p.radius);
  }
  SetDlgItemInt(dialog, IDC_TUBE_RING_POINTS, static_cast<UINT>(p.ringPoints), TRUE);
  SetChecked(dialog, IDC_TUBE_CLOSED, p.flags & kClosedPath);
}

void FocusEdit(HWND dialog, int edit) {
  SendDlgItemMessage(dialog, edit, EM_SETSEL, 0, -1);
  SetFocus(GetDlgItem(dialog, edit));
}

bool TubeCommand(HWND dialog, int id, int code) {
  HWND item = GetDlgItem(dialog, id);
  switch (id) {
    case IDC_TUBE_CONSTANT:
    case IDC_TUBE_FROM_RANGE:
      // Clicking a radius button passes the focus on to its edit, but only if the button itself
      // holds the focus at that moment.
      if (GetFocus() == item) FocusEdit(dialog, id == IDC_TUBE_CONSTANT ? IDC_TUBE_RADIUS : IDC_TUBE_RADII);
      return true;
    case IDC_TUBE_RADIUS:
    case IDC_TUBE_RADII:
      // Typing into an edit chooses its radius source.
      if (code == EN_CHANGE && GetFocus() == item)
        CheckRadioButton(dialog, IDC_TUBE_CONSTANT, IDC_TUBE_FROM_RANGE,
                         id == IDC_TUBE_RADIUS ? IDC_TUBE_CONSTANT : IDC_TUBE_FROM_RANGE);
      return true;
    default: return false;
  }
}

bool CheckTube(HWND dialog, ProcDialogState* s) {
  // Checks only the radius source that is chosen, so a bad text in the other edit does not block
  // OK.
  if (!Checked(dialog, IDC_TUBE_FROM_RANGE)) {
    if (GetWindowTextLength(GetDlgItem(dialog, IDC_TUBE_RADIUS)) == 0) {
      WarningId(IDS_TUBE_NO_RADIUS);
      SetFocus(GetDlgItem(dialog, IDC_TUBE_RADIUS));
      return false;
    }
  } else if (!CheckRangeFields(dialog, s->sheet, {IDC_TUBE_RADII})) {
    return false;
  }
  BOOL ok = FALSE;
  const int points = static_cast<int>(GetDlgItemInt(dialog, IDC_TUBE_RING_POINTS, &ok, TRUE));
  // Refuses a missing number as well as fewer than two points; ReadTube relies on this lower
  // bound.
  if (!ok || points < 2) {
    WarningId(IDS_TUBE_RING_POINTS);
    SetFocus(GetDlgItem(dialog, IDC_TUBE_RING_POINTS));
    return false;
  }
  return true;
}

void ReadTube(HWND dialog, ProcDialogState* s, void* record) {
  auto* p = static_cast<TubeParams*>(record);
  CellRange r[3];
  ReadRanges(dialog, s, r, 3);
  p->x = r[0], p->y = r[1], p->z = r[2];
  const bool fromRange = Checked(dialog, IDC_TUBE_FROM_RANGE);
  // Clears the radius source and closed-path bits and keeps the rest. Flags of 0x86 become 0x80,
  // and with a radius range and an open path the result is 0x81.
  uint16_t flags = static_cast<uint16_t>(p->flags & ~(kRadiusSourceBits | kClosedPath));
  if (fromRange) flags |= 1;
  if (Checked(dialog, IDC_TUBE_CLOSED)) flags |= kClosedPath;
  p->flags = flags;
  // Only the chosen source is written, so the other radius setting stays in the record.
  if (fromRange) {
    p->radii = ReadRangeField(dialog, IDC_TUBE_RADII, s->sheet);
  } else {
    p->radius = DoubleField(dialog, IDC_TUBE_RADIUS, p->radius);
  }
  const int points = static_cast<int>(GetDlgItemInt(dialog, IDC_TUBE_RING_POINTS, nullptr, TRUE));
  // Only the upper end needs limiting here, as CheckTube has already turned away anything below 2:
  // 40000 becomes 32767.
  p->ringPoints = static_cast<int16_t>(std::min(points, static_cast<int>(INT16_MAX)));
}

// Stand in for kinds without controls or checks of their own, so the function pointers can be
// called without a null test.
bool NoCommand(HWND, int, int) { return false; }
bool NoCheck(HWND, ProcDialogState*) { return true; }

// ---- the common protocol ----
bool Accept(HWND dialog, const DialogKind& kind) {
  ProcDialogState* s = ProcStateOf(dialog);
  // The box-whisker ranges too are checked and leave the curve's record
  // alone when the run is detached, like every other dialog's.
  if (!CheckRanges(dialog, s, kind.ranges) || !kind.check(dialog, s)) return false;
  HGLOBAL target = TargetRecord(dialog, s->block->record, IDC_PROC_GRAPH_OUTPUT);
  if (!target) return false;
  // The lock lasts only for this statement, so the record is unlocked again before the dialog
  // ends.
  if (DataLock<uint8_t> r(target); r) kind.read(dialog, s, r.get());
  EndDialog(dialog, IDOK);
  return true;
}

BOOL ProcDialog(const DialogKind& kind, HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result = FALSE;
  // The shared look code sees each message first; what it handles never reaches the switch below.
  if (DialogLookMessage(dialog, msg, wp, lp, &result)) return result;
  switch (msg) {
    case WM_INITDIALOG:
      InitProcDialog(dialog, lp);
      // Set before the kind's show function runs, so that function could still change it. Each
      // dialog therefore opens with graph output on.
      SetChecked(dialog, IDC_PROC_GRAPH_OUTPUT, true);
      kind.show(dialog, ProcStateOf(dialog), nullptr);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDOK: Accept(dialog, kind); return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        // The control's id comes from wp and the notification code from the high word of lp;
        // TubeCommand depends on that code to recognise EN_CHANGE.
        default: return kind.command(dialog, LOWORD(wp), HIWORD(lp)) ? TRUE : FALSE;
      }
    default: return FALSE;
  }
}

// The initialisers follow the member order show, command, check, read and range count. A new
// dialog needs one such entry and a window procedure that forwards to ProcDialog.
const DialogKind kGrid{ShowGrid, GridCommand, NoCheck, ReadGrid, 3};
const DialogKind kSort{ShowSort, NoCommand, NoCheck, ReadSort, 3};
const DialogKind kContour{ShowContour, ContourCommand, NoCheck, ReadContour, 3};
const DialogKind kInterp{ShowInterp, InterpCommand, NoCheck, ReadInterp, 2};
const DialogKind kHistogram{ShowHistogram, HistogramCommand, NoCheck, ReadHistogram, 2};
const DialogKind kBoxWhisker{ShowBoxWhisker, NoCommand, NoCheck, ReadBoxWhisker, 3};
const DialogKind kErrorBars{ShowErrorBars, NoCommand, NoCheck, ReadErrorBars, 2};
const DialogKind kTube{ShowTube, TubeCommand, CheckTube, ReadTube, 3};

}  // namespace

BOOL GridParamsDlgProc(HWND d, UINT m, WPARAM w, LPARAM l) { return ProcDialog(kGrid, d, m, w, l); }
BOOL SortParamsDlgProc(HWND d, UINT m, WPARAM w, LPARAM l) { return ProcDialog(kSort, d, m, w, l); }
BOOL ContourParamsDlgProc(HWND d, UINT m, WPARAM w, LPARAM l) { return ProcDialog(kContour, d, m, w, l); }
BOOL InterpParamsDlgProc(HWND d, UINT m, WPARAM w, LPARAM l) { return ProcDialog(kInterp, d, m, w, l); }
BOOL HistogramParamsDlgProc(HWND d, UINT m, WPARAM w, LPARAM l) { return ProcDialog(kHistogram, d, m, w, l); }
BOOL BoxWhiskerParamsDlgProc(HWND d, UINT m, WPARAM w, LPARAM l) { return ProcDialog(kBoxWhisker, d, m, w, l); }
BOOL ErrorBarParamsDlgProc(HWND d, UINT m, WPARAM w, LPARAM l) { return ProcDialog(kErrorBars, d, m, w, l); }
BOOL TubeParamsDlgProc(HWND d, UINT m, WPARAM w, LPARAM l) { return ProcDialog(kTube, d, m, w, l); }
