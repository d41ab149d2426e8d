// Graph > Add Axis.
#include "dialogs/NewAxis.h"

#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "chart/ChartDoc.h"
#include "chart/GraphStyles.h"
#include "chart/ObjectList.h"
#include "chart/PageEdits.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/SelectionOps.h"
#include "shell/ChartCommandTargets.h"
#include "win/kernel/DataLock.h"
#include "win/user/Controls.h"
#include "win/user/Dialog.h"
// The resource ids last: they are macros.
#include "res/graphdlg.h"

namespace {

constexpr int kMaxAxes = 12;
constexpr uint8_t kShowAxisOnly = 0x04;
enum AxisType { kX = 0, kY = 1, kZ = 2 };

// The graph types that offer a y axis first; the others a z axis.
bool OffersYFirst(int graph_type) {
  return graph_type == 2 || (graph_type >= 7 && graph_type <= 9) || (graph_type >= 11 && graph_type <= 13);
}

// A z axis makes these flat graph types their 3-D forms.
int WithZAxis(int graph_type) {
  switch (graph_type) {
    case 3: return 4;
    case 5: return 6;
    case 7: return 8;
    default: return graph_type;
  }
}

BOOL CALLBACK NewAxisDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      const int first = OffersYFirst(static_cast<int>(lp)) ? IDC_NEW_AXIS_Y : IDC_NEW_AXIS_Z;
      CheckRadioButton(dlg, IDC_NEW_AXIS_X, IDC_NEW_AXIS_Z, first);
      SetFocus(GetDlgItem(dlg, first));
      return FALSE;
    }
    case WM_COMMAND:
      if (wp == IDOK) {
        int chosen = kX;
        for (int id = IDC_NEW_AXIS_X; id <= IDC_NEW_AXIS_Z; ++id)
          if (IsDlgButtonChecked(dlg, id)) chosen = id - IDC_NEW_AXIS_X;
        EndDialog(dlg, chosen);
      } else if (wp == IDCANCEL) {
        EndDialog(dlg, -1);
      }
      return TRUE;
    default: return FALSE;
  }
}

int GraphType(HGLOBAL graph) {
  DataLock<GraphRecord> g(PageObjGetData(graph));
  return g ? g->graphType : 0;
}

int AddAxisSlot(HWND window) { return AddAxisCommand(window) ? 1 : 0; }

}  // namespace

double NewAxisOffset(int axis_type, int n) {
  if (axis_type != kY) return (n - 1) * 0.15;
  return n % 2 ? (n - 1) * 0.075 : (n - 2) * -0.075 - 1.0;
}

HGLOBAL AddAxisCommand(HWND window) {
  ChartDoc* doc = DocOfChartWindow(window);
  HGLOBAL graph = doc ? DocOwningGraph(doc, HandleListItem(DocSelectionList(doc))) : HGLOBAL();
  if (!graph) return HGLOBAL();
  // A file's graph may carry more than the twelve axes one can add.
  const int axes = DocCountGraphAxes(doc, graph, -1);
  if (axes >= kMaxAxes) return WarningId(IDS_TOO_MANY_AXES), HGLOBAL();
  if (axes == 0) return WarningId(IDS_NO_AXES_HERE), HGLOBAL();
  const int graph_type = GraphType(graph);
  const int type = DialogBoxParam(HINSTANCE(), MAKEINTRESOURCE(IDD_NEW_AXIS), window, NewAxisDlgProc, graph_type);
  if (type < kX || type > kZ) return HGLOBAL();
  HGLOBAL axis = CreateAxisObject(doc, type, nullptr, graph_type);
  if (!axis) return NoMemoryMessage(), HGLOBAL();
  PlaceInGraphGroup(doc, graph, axis);
  // One step: Undo takes the axis away and gives a graph the z axis turned
  // 3-D its type and view back.
  const bool turns_3d = type == kZ && WithZAxis(graph_type) != graph_type;
  HGLOBAL created, changed;
  if (HandleListAppend(&created, axis) && (!turns_3d || HandleListAppend(&changed, graph)))
    RecordCreationUndo(window, created, changed);
  HandleListRemove(&created, HGLOBAL());
  HandleListRemove(&changed, HGLOBAL());
  {
    DataLock<AxisRecord> a(PageObjGetData(axis));
    a->showFlags = kShowAxisOnly;
    a->offset = NewAxisOffset(type, DocCountGraphAxes(doc, graph, type));
  }
  if (turns_3d) {
    DataLock<GraphRecord>(PageObjGetData(graph))->graphType = static_cast<uint16_t>(WithZAxis(graph_type));
    PageObjResetView(graph);
  }
  InvalidateGraphScaling(graph);
  InvalidatePage(window);
  SetPageModified(window);
  return axis;
}

void RegisterNewAxis() { AppChartCommandTargets().addAxis = AddAxisSlot; }
