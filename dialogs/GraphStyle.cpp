// The launcher of the curve style dialogs and the controls they share.
#include "dialogs/GraphStyle.h"

#include <algorithm>

#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "chart/GraphStyles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/FillStyle.h"
#include "gfx/FillStylePool.h"
#include "gfx/StyleRecords.h"
#include "ui/DialogFields.h"
#include "ui/DialogLook.h"
#include "win/kernel/DataLock.h"
#include "win/user/Controls.h"
#include "win/user/Dialog.h"
// The resource ids last: they are macros.
#include "res/graphdlg.h"

namespace {

// Runs the style dialog that fits a curve's kind. RunGraphStyleDialog copies the curve and graph
// records into a context, the dialog's handlers work on those copies through one common dialog
// procedure, and after OK the copies are written back; a changed kind then restyles the graph. The
// records are locked only while they are copied, not while the dialog is open. Helpers for the
// controls and the fill rules that several dialogs share work on the same context.
constexpr uint8_t kPreprocessRaw = 0x40;  // side flags bit 6
constexpr uint8_t kFillSolid = 0, kFillNone = 1, kFillPattern = 5;

struct IndexBox {
  int id;
  uint8_t flag;
};
constexpr IndexBox kIndexBoxes[] = {
    {IDC_STYLE_COLORMAP, kIndexColorMap},          {IDC_INDEX_FILL_COLORS, kIndexFillColors},
    {IDC_INDEX_LINE_COLORS, kIndexLineColors},     {IDC_INDEX_LINE_STYLES, kIndexLineStyles},
    {IDC_INDEX_FILL_PATTERNS, kIndexFillPatterns},
};

// Templates differ in their controls. Storing asks this first, so that an option whose box the
// template lacks keeps its value.
bool Has(HWND dialog, int id) { return GetDlgItem(dialog, id) != HWND(); }

// The curve kinds by the dialog that shows them.
struct KindDialog {
  uint8_t kind;
  uint16_t dialog;
};
// A kind without a row has no dialog: StyleDialogOfKind gives 0 and the launcher stops. A dialog
// id new to this table also needs its case in RunKindDialog.
constexpr KindDialog kKindDialogs[] = {
    {0, IDD_LINE_STYLE},    {1, IDD_BAR_STYLE},     {7, IDD_GANTT_STYLE},         {8, IDD_HILO_STYLE},
    {14, IDD_PARETO_STYLE}, {25, IDD_RIBBON_STYLE}, {31, IDD_COLUMN_ERROR_STYLE}, {36, IDD_CANDLESTICK_STYLE},
    {2, IDD_BAR_STYLE},     {23, IDD_BAR_STYLE},    {24, IDD_BAR_STYLE},          {26, IDD_BAR_STYLE},
};

// The graph style of each bar kind, for a changed format.
struct KindStyle {
  uint8_t kind;
  uint8_t style;
};
constexpr KindStyle kBarStyles[] = {{1, 2}, {2, 3}, {23, 32}, {26, 35}, {24, 33}};

// A changed kind: the graph takes the kind's graph style and the curve's
// roles are made for the new kind.
void ChangeKind(const GraphStyleContext& c) {
  // A kind without a row, such as 0, leaves the graph type alone, and so does a style that cannot
  // be fetched; the roles are rebuilt in either case.
  for (const KindStyle& k : kBarStyles) {
    if (k.kind != c.newKind) continue;
    GraphStyleRecord record{};
    if (GetGraphStyle(k.style, &record)) ChangeGraphType(c.doc, c.graph, record);
  }
  BuildCurveRoles(PageObjGetData(c.curve), -1, c.side);
}

struct StyleDialogRun {
  const StyleDialogHandlers* handlers;
  GraphStyleContext* context;
};

BOOL CALLBACK StyleDlgProc(HWND d, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result = FALSE;
  if (DialogLookMessage(d, msg, wp, lp, &result)) return result;
  // Still null for messages that come before WM_INITDIALOG has stored the pointer, hence the test
  // under WM_COMMAND.
  auto* run = reinterpret_cast<StyleDialogRun*>(GetWindowLong(d, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLong(d, DWL_USER, lp);
      SubclassDialogButtons(d);
      run = LParamToPtr<StyleDialogRun>(lp);
      run->handlers->load(d, *run->context);
      return TRUE;
    // Here wp is the bare control id and the notification code sits in the high word of lp, the
    // 16-bit message layout. OK stores before EndDialog, while the controls can still be read.
    case WM_COMMAND:
      if (!run) return FALSE;
      if (wp == IDOK) run->handlers->store(d, run->context);
      if (wp == IDOK || wp == IDCANCEL)
        EndDialog(d, static_cast<int>(wp));
      else if (HIWORD(lp) == BN_CLICKED)
        run->handlers->clicked(d, static_cast<UINT>(wp), run->context);
      return TRUE;
    default: return FALSE;
  }
}

int RunKindDialog(uint16_t dialog, HWND owner, GraphStyleContext* c) {
  switch (dialog) {
    case IDD_BAR_STYLE: return RunBarStyleDialog(owner, c);
    case IDD_LINE_STYLE: return RunLineStyleDialog(owner, c);
    case IDD_GANTT_STYLE: return RunGanttStyleDialog(owner, c);
    case IDD_PARETO_STYLE: return RunParetoStyleDialog(owner, c);
    case IDD_COLUMN_ERROR_STYLE: return RunColumnErrorStyleDialog(owner, c);
    case IDD_RIBBON_STYLE: return RunRibbonStyleDialog(owner, c);
    case IDD_HILO_STYLE:
    case IDD_CANDLESTICK_STYLE: return RunHiLoStyleDialog(owner, dialog, c);
    default: return 0;
  }
}

}  // namespace

uint16_t StyleDialogOfKind(int curve_kind) {
  for (const KindDialog& k : kKindDialogs)
    if (k.kind == curve_kind) return k.dialog;
  return 0;
}

int RunGraphStyleDialog(ChartDoc* doc, HGLOBAL curve, int side, const std::function<void(bool)>& before_store) {
  HGLOBAL curve_data = PageObjGetData(curve);
  HGLOBAL graph = DocOwningGraph(doc, curve);
  HGLOBAL graph_data = PageObjGetData(graph);
  if (!doc || side < 0 || side > 1 || !curve_data || GlobalSize(curve_data) < sizeof(CurveRecord) || !graph_data ||
      GlobalSize(graph_data) < sizeof(GraphRecord))
    return 0;
  GraphStyleContext c{};
  c.doc = doc, c.graph = graph, c.curve = curve, c.side = side, c.newKind = -1;
  {
    DataLock<CurveRecord> kept_curve(curve_data);
    DataLock<GraphRecord> kept_graph(graph_data);
    if (!kept_curve || !kept_graph) return 0;
    c.copy = *kept_curve;
    c.graphCopy = *kept_graph;
  }
  c.curveKind = c.copy.curveKind[side];
  HGLOBAL parts;
  DocCollectGraphParts(graph, OBJ_CURVE, &parts, DCO_RAW_KIND);
  c.curveCount = HandleListCount(parts);
  HandleListRemove(&parts, HGLOBAL());
  const uint16_t dialog = StyleDialogOfKind(c.curveKind);
  if (!dialog || RunKindDialog(dialog, doc->window, &c) != IDOK) return 0;
  // Picking the kind the curve already has is no rebuild: from kind 1, a choice of 2 rebuilds,
  // while 1 or -1 does not.
  const bool rebuilt = c.newKind >= 0 && c.newKind != c.curveKind;
  if (before_store) before_store(rebuilt);
  {
    // Both records are written whole, so a handler must make its edits in the copies; what it or
    // `before_store` changed directly in these records is overwritten here.
    DataLock<CurveRecord> stored_curve(curve_data);
    DataLock<GraphRecord> stored_graph(graph_data);
    if (!stored_curve || !stored_graph) return 0;
    *stored_curve = c.copy;
    *stored_graph = c.graphCopy;
  }
  // Has to follow the store: it works on the real curve and graph, and the copies would otherwise
  // overwrite what it changed.
  if (rebuilt) ChangeKind(c);
  InvalidateGraphScaling(graph);
  return 1;
}

void LoadSharedStyleControls(HWND d, const GraphStyleContext& c) {
  SetChecked(d, IDC_OVERLAY_GRID, c.graphCopy.overlayGrid != 0);
  SetChecked(d, IDC_USE_2D_FONTS, (c.graphCopy.view.flags & VP_2D_FONTS) != 0);
  for (const IndexBox& b : kIndexBoxes) SetChecked(d, b.id, (c.copy.colorOptions & b.flag) != 0);
  SetChecked(d, IDC_PREPROCESS_RAW, (c.copy.sideFlags & kPreprocessRaw) != 0);
  if (HWND raw = GetDlgItem(d, IDC_PREPROCESS_RAW)) EnableWindow(raw, c.copy.processKind != 0);
}

// The index boxes are loaded by the shared code but not stored here; a dialog sets colorOptions
// itself, as the line dialog does through IndexFlagsFromBoxes. The raw option is written only when
// the curve has a process kind, the same condition that enables its box.
void StoreSharedStyleControls(HWND d, GraphStyleContext* c) {
  if (Has(d, IDC_OVERLAY_GRID)) c->graphCopy.overlayGrid = Checked(d, IDC_OVERLAY_GRID) ? 1 : 0;
  if (Has(d, IDC_USE_2D_FONTS)) {
    const uint8_t rest = c->graphCopy.view.flags & static_cast<uint8_t>(~VP_2D_FONTS);
    c->graphCopy.view.flags = static_cast<uint8_t>(rest | (Checked(d, IDC_USE_2D_FONTS) ? VP_2D_FONTS : 0));
  }
  if (Has(d, IDC_PREPROCESS_RAW) && c->copy.processKind) {
    const bool raw = Checked(d, IDC_PREPROCESS_RAW);
    c->copy.sideFlags = static_cast<uint8_t>((c->copy.sideFlags & ~kPreprocessRaw) | (raw ? kPreprocessRaw : 0));
  }
}

uint8_t IndexFlagsFromBoxes(HWND d, const int* ids, int count) {
  uint8_t flags = 0;
  for (int i = 0; i < count; ++i)
    for (const IndexBox& b : kIndexBoxes)
      if (b.id == ids[i] && Checked(d, b.id)) flags |= b.flag;
  return flags;
}

void RepoolCurveFill(GraphStyleContext* c, FillFollows otherwise) {
  const uint8_t o = c->copy.colorOptions;
  // Later tests win, so the order is the precedence: indexed colours with indexed patterns give a
  // pattern fill, and a colour map on top of both makes it solid again.
  int kind = otherwise == FillFollows::None ? kFillNone : -1;
  if (o & kIndexFillColors) kind = kFillSolid;
  if (o & kIndexFillPatterns) kind = kFillPattern;
  if (o & kIndexColorMap) kind = kFillSolid;
  // A file's curve may name no style: it starts from the default fill.
  FillStyleRecord record{};
  const FillStyle* style = DocGetFillStyle(c->doc, c->copy.attrs.fillStyle);
  if (style)
    FillStyleToRecord(&record, style);
  else
    DefaultFillStyleRecord(&record);
  // With Kept and no index option an existing style stays as it is. A curve without a style goes
  // on, so that the default fill enters the pool and the curve names it.
  if (kind < 0 && style) return;
  if (kind >= 0) record.kind = static_cast<uint8_t>(kind);
  const int index = FillStylePoolAddRecord(record, c->doc->fillStyles.get());
  if (index < 0) {
    NoMemoryMessage();
    return;
  }
  c->copy.attrs.fillStyle = static_cast<uint8_t>(index);
  c->copy.attrs.mask |= kAttrFillStyle;
}

int RunStyleDialog(HWND owner, uint16_t template_id, const StyleDialogHandlers& handlers, GraphStyleContext* c) {
  // Lives on this stack frame, which is enough because DialogBoxParam returns only after the
  // dialog has closed.
  StyleDialogRun run{&handlers, c};
  return DialogBoxParam(HINSTANCE(), MAKEINTRESOURCE(template_id), owner, StyleDlgProc, PtrToLParam(&run));
}

int ReadStyleField(HWND d, int id, int limit, int had) {
  BOOL ok = FALSE;
  const UINT v = GetDlgItemInt(d, id, &ok, FALSE);
  // With a limit of 100, 250 gives 100 and an empty field gives `had`. The limit must not be
  // negative, as the cast would turn it into a huge one.
  return ok ? static_cast<int>(std::min<UINT>(v, static_cast<UINT>(limit))) : had;
}
