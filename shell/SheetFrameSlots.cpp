// The frame's side of what spreadsheet windows ask of it.
#include "sheet/window/SheetFrameSlots.h"

#include "base/MessageWindows.h"
#include "res/misc.h"
#include "shell/FileCommands.h"
#include "shell/FrameProcs.h"
#include "shell/GraphCommands.h"
#include "shell/PageWindow.h"
#include "win/user.h"

namespace {

void RedrawChart(HWND chart_window) { InvalidatePageChild(chart_window, TRUE); }

// The Add Graph tool is down while Graph Selection shows.
void AddGraph(HWND sheet_window) {
  SetCurrentTool(IDM_ADD_GRAPH);
  CreateGraphFromSheetWindow(sheet_window);
  EndCurrentTool();
}

}  // namespace

void RegisterSheetFrameSlots() {
  SheetFrameSlots& s = AppSheetFrameSlots();
  s.showEntryBar = ShowEntryBar;
  s.redrawChart = RedrawChart;
  s.addGraph = AddGraph;
  s.saveChart = SaveChartCommand;
  s.saveDocumentWindow = SaveDocumentWindow;
  s.saveWorksheetAs = SaveWorksheetAs;
  s.loadDataFileSheet = LoadDataFileSheet;
}
