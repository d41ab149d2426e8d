// The Axis dialog: its state, the tabbed host and OK.
#include "dialogs/AxisDialog.h"

#include <cstring>
#include <memory>

#include "base/ColorList.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "dialogs/AxisPages.h"
#include "dialogs/StyleDeltas.h"
#include "gfx/LineStylePool.h"
#include "shell/ChartCommandTargets.h"
#include "ui/ColorCombo.h"
#include "ui/TabDialog.h"
#include "win/kernel/DataLock.h"
#include "win/user/Controls.h"
// The resource ids last: they are macros.
#include "res/graphdlg.h"
#include "res/misc.h"

namespace {

// Edits an axis through a tabbed dialog working on a detached copy. RunAxisDialog copies the
// records into an AxisDialogState, builds the tabs and stores the state back only when the dialog
// ends with IDOK. CAxisDialog passes tab changes and control commands to the page functions with
// one shared AxisPageContext; leaving a page reads its controls into the state and may be refused.
// OpenAxisDialogState turns line style indexes into editable records, and CloseAxisDialogState
// turns the edited ones back into pool indexes.
constexpr uint8_t kOtherLimitsHeld = 0x01;

struct PageRow {
  uint16_t page;
  UINT title;
};
// The pages in tab order; the limits page's template follows the scaling.
constexpr PageRow kPages[] = {
    {IDD_AXIS_STYLE, IDS_AXIS_TAB_STYLE},
    {IDD_AXIS_LINEAR, IDS_AXIS_TAB_LIMITS},
    {IDD_AXIS_LABELS, IDS_AXIS_TAB_LABELS},
    {IDD_AXIS_GRID, IDS_AXIS_TAB_GRID},
    {IDD_AXIS_TICKS, IDS_AXIS_TAB_TICKS},
    {IDD_AXIS_NUMBERS, IDS_AXIS_TAB_NUMBERS},
    {IDD_AXIS_CONVERSIONS, IDS_AXIS_TAB_CONVERSIONS},
    {IDD_AXIS_LOCATION, IDS_AXIS_TAB_LOCATION},
};

AxisDialogLineEdit LineOf(ChartDoc* doc, int index) {
  AxisDialogLineEdit e{};
  const LineStyle* style = DocGetLineStyle(doc, index);
  if (style)
    LineStyleToRecord(&e.record, style);
  else
    DefaultLineStyleRecord(&e.record);
  // -1 records that the index named no style and that the record holds the defaults.
  e.index = style ? index : -1;
  return e;
}

// The scale class is tested first, so a date axis uses the date pair whatever its `scale` says.
int PairOf(const AxisRecord& a) {
  if (a.scaleClass == 3) return kPairDate;
  return a.scale == 1 ? kPairLog : kPairLinear;
}

// The pool index of an edited line; the old one when the pool is full.
uint8_t Pooled(ChartDoc* doc, const AxisDialogLineEdit& e, uint8_t old_index, bool* told) {
  // An unedited line keeps its index and never reaches the pool, so storing the dialog adds no
  // entries for it.
  if (!e.changed) return old_index;
  // A missing document is handled like a full pool. `told` is shared by all the lines of one
  // store, which limits the message to one.
  const int index = doc ? LineStylePoolAddRecord(e.record, doc->lineStyles.get()) : -1;
  if (index >= 0) return static_cast<uint8_t>(index);
  if (!*told) NoMemoryMessage();
  *told = true;
  return old_index;
}

class CAxisDialog : public CTabDialog {
 public:
  // The number format page is opened only when its close function exists too, so whatever is
  // opened here can be closed by the destructor. A null context_.numbers afterwards means the tab
  // is left out.
  CAxisDialog(HWND owner, AxisDialogState* state) : CTabDialog(IDD_AXIS, owner) {
    stripAreaId = IDC_AXIS_TABS;
    pageAreaId = IDC_AXIS_PAGE;
    thirdAreaId = IDC_AXIS_THIRD;
    context_.state = state;
    BuildColorList(&context_.colors);
    const ChartCommandTargets& t = AppChartCommandTargets();
    if (t.openNumberFormatPage && t.closeNumberFormatPage) {
      const double sample = state->copy.rangeEnd;
      context_.numbers = t.openNumberFormatPage(state->doc, owner, state->copy.attrs.numberFormat, &sample);
    }
  }
  ~CAxisDialog() override {
    // Releases the list that the constructor built; the dialog object must therefore outlive its
    // window, which draws colours from it.
    HandleListFreeAll(&context_.colors);
    if (context_.numbers) AppChartCommandTargets().closeNumberFormatPage(context_.numbers);
  }
  bool HasNumbersPage() const { return context_.numbers != nullptr; }
  // The Number Format page draws its sample.
  static void PaintNumbers(CTabDialog* dialog, CTabPage*, HDC dc) {
    // The cast holds because RunAxisDialog registers this painter only on a CAxisDialog.
    const AxisPageContext& c = static_cast<CAxisDialog*>(dialog)->context_;
    if (auto paint = AppChartCommandTargets().paintNumberFormatPage; paint && c.numbers) paint(c.numbers, dc);
  }

  void HandleCommand(HWND dialog, UINT id, WORD lo, WORD hi) override {
    switch (id) {
      case IDM_TAB_LEAVING: Leave(dialog, hi); return;
      case IDM_TAB_SHOWN: EnterAxisPage(dialog, Showing(hi), &context_); return;
      case IDOK:
        // OK has to leave the current page as a tab change would, or the edits still in its
        // controls would miss the state. A refusal keeps the dialog open and puts the focus back.
        Leave(dialog, static_cast<uint16_t>(currentPageId));
        if (flags & kLeaveAllowed)
          EndDialog(dialog, IDOK);
        else
          RestoreTabFocus(this);
        return;
      // Cancel skips Leave, so nothing is validated and the caller stores nothing.
      case IDCANCEL: EndDialog(dialog, IDCANCEL); return;
      default:
        // Filling the controls raises change notices of its own; `loading` keeps them from being
        // taken for the user's edits.
        if (!context_.loading && currentPageId >= 0)
          AxisPageCommand(dialog, Showing(static_cast<uint16_t>(currentPageId)), id, hi, &context_);
        (void)lo;
    }
  }
  void DrawOwnerItem(HWND, void* item) override {
    DrawColorComboItem(static_cast<const DRAWITEMSTRUCT*>(item), context_.colors);
  }

 private:
  // The template a page id shows (the limits page's changes with the scaling).
  uint16_t Showing(uint16_t page) const {
    // A tab keeps its page id while its templateId may change, and the page functions need the
    // template to know which controls are there. An id with no tab is returned unchanged.
    for (const CTabPage* p : pages)
      if (p->pageId == page) return p->templateId;
    return page;
  }
  void Leave(HWND dialog, uint16_t page) {
    // Leaving is allowed until the page refuses; the old focus target is cleared as well, so an
    // earlier refusal cannot steer this one.
    flags |= kLeaveAllowed;
    refocusControl = HWND();
    if (!LeaveAxisPage(dialog, Showing(page), &context_)) {
      flags &= static_cast<uint8_t>(~kLeaveAllowed);
      refocusControl = context_.refocus;
      return;
    }
    // The scaling in the copy may differ once the style page has been read, so the limits tab
    // picks its template again before it is next shown.
    if (page == IDD_AXIS_STYLE)
      if (CTabPage* limits = GetTabPage(IDD_AXIS_LINEAR, this))
        limits->templateId = LimitsTemplate(context_.state->copy);
  }
  AxisPageContext context_{};
};

}  // namespace

void OpenAxisDialogState(ChartDoc* doc, const AxisRecord& axis, const GraphRecord* graph, uint16_t flags,
                         AxisDialogState* out) {
  *out = AxisDialogState{};
  out->doc = doc;
  out->copy = axis;
  AxisRecord& a = out->copy;
  // Without held limits for the other scaling, the current range stands in for them.
  if (!(a.otherLimitsHeld & kOtherLimitsHeld)) {
    a.otherMin = a.rangeStart;
    a.otherMax = a.rangeEnd;
  }
  // Every pair is first given the other limits, then the pair in use gets the real range, so the
  // order matters. A log axis of 1 to 1000 with other limits 0 to 50 ends with 0 to 50 for linear
  // and date, and 1 to 1000 for log.
  for (auto& pair : out->limits) pair[0] = a.otherMin, pair[1] = a.otherMax;
  out->limits[PairOf(a)][0] = a.rangeStart;
  out->limits[PairOf(a)][1] = a.rangeEnd;
  if (graph) {
    out->frameStyle = static_cast<uint8_t>(FrameStyleOf(graph->attrs.flags));
    out->frameThickness = graph->frameThickness;
    out->twoDFonts = (graph->view.flags & VP_2D_FONTS) ? 1 : 0;
    out->lines[kLineFrame] = LineOf(doc, graph->attrs.lineStyle);
  } else {
    // Without a graph the frame line still gets a valid default record, and the frame fields keep
    // the zeros from the reset above.
    out->lines[kLineFrame] = LineOf(doc, -1);
  }
  out->lines[kLineAxis] = LineOf(doc, a.attrs.lineStyle);
  out->lines[kLineGridMajor] = LineOf(doc, a.gridMajorStyle);
  out->lines[kLineGridMinor] = LineOf(doc, a.gridMinorStyle);
  out->lines[kLineTickMajor] = LineOf(doc, a.tickMajorStyle);
  out->lines[kLineTickMinor] = LineOf(doc, a.tickMinorStyle);
  out->flags = flags;
}

void CloseAxisDialogState(const AxisDialogState& s, AxisRecord* axis, GraphRecord* graph) {
  *axis = s.copy;
  bool told = false;
  const AxisDialogLineEdit* l = s.lines;
  // The whole copy has been stored by now, so each old index passed in is the copy's own and
  // survives when the line is unchanged or the pool is full.
  axis->attrs.lineStyle = Pooled(s.doc, l[kLineAxis], axis->attrs.lineStyle, &told);
  if (l[kLineAxis].changed) axis->attrs.mask |= kAttrLineStyle;
  axis->gridMajorStyle = Pooled(s.doc, l[kLineGridMajor], axis->gridMajorStyle, &told);
  axis->gridMinorStyle = Pooled(s.doc, l[kLineGridMinor], axis->gridMinorStyle, &told);
  axis->tickMajorStyle = Pooled(s.doc, l[kLineTickMajor], axis->tickMajorStyle, &told);
  axis->tickMinorStyle = Pooled(s.doc, l[kLineTickMinor], axis->tickMinorStyle, &told);
  if (!graph) return;
  graph->attrs.flags = WithFrameStyle(graph->attrs.flags, s.frameStyle);
  graph->frameThickness = s.frameThickness;
  // Replaces the one font bit and keeps the graph's other view flags.
  graph->view.flags = static_cast<uint8_t>((graph->view.flags & ~VP_2D_FONTS) | (s.twoDFonts ? VP_2D_FONTS : 0));
  graph->attrs.lineStyle = Pooled(s.doc, l[kLineFrame], graph->attrs.lineStyle, &told);
}

int RunAxisDialog(ChartDoc* doc, HGLOBAL axis_data, int used_by_curves, HGLOBAL graph, UINT start_title,
                  const std::function<void()>& before_store) {
  if (!doc || !axis_data || GlobalSize(axis_data) < sizeof(AxisRecord)) return 0;
  HGLOBAL graph_data = PageObjGetData(graph);
  // Graph data too small for a GraphRecord is treated as no graph, and the dialog then edits the
  // axis alone.
  const bool has_graph = graph_data && GlobalSize(graph_data) >= sizeof(GraphRecord);
  const uint16_t flags = static_cast<uint16_t>((used_by_curves ? kAxisUsedByCurves : 0) |
                                               (has_graph && GraphIsXYZ(graph_data) ? kAxisOfXYZGraph : 0));
  auto state = std::make_unique<AxisDialogState>();
  {
    // The lock covers only the copying: this block ends before the dialog opens, and the state
    // holds values, not pointers into the record.
    DataLock<AxisRecord> axis(axis_data);
    if (!axis) return 0;
    if (has_graph)
      OpenAxisDialogState(doc, *axis, DataLock<GraphRecord>(graph_data).get(), flags, state.get());
    else
      OpenAxisDialogState(doc, *axis, nullptr, flags, state.get());
  }
  CAxisDialog dialog(doc->window, state.get());
  for (const PageRow& row : kPages) {
    const bool numbers = row.page == IDD_AXIS_NUMBERS;
    if (numbers && !dialog.HasNumbersPage()) continue;
    if (AddTabPage(row.page, row.title, numbers ? CAxisDialog::PaintNumbers : nullptr, nullptr, &dialog) < 0) return 0;
    if (row.title == start_title) dialog.initialPageId = row.page;
  }
  // Must follow the loop, since the tab has to exist before its template can be set; Leave repeats
  // this when the style page closes.
  if (CTabPage* limits = GetTabPage(IDD_AXIS_LINEAR, &dialog)) limits->templateId = LimitsTemplate(state->copy);
  if (TabDialogRun(&dialog) != IDOK) return 0;
  // An empty std::function would throw when called, hence the test.
  if (before_store) before_store();
  DataLock<AxisRecord> axis(axis_data);
  if (!axis) return 0;
  // The temporary lock lasts until the end of the full statement, so the graph record stays locked
  // for the whole call.
  if (has_graph)
    CloseAxisDialogState(*state, axis.get(), DataLock<GraphRecord>(graph_data).get());
  else
    CloseAxisDialogState(*state, axis.get(), nullptr);
  return 1;
}
