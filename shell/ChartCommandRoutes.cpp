// Chart commands whose operations belong to subsystems that register them
// at start-up: each row calls its slot when it is filled.
#include "shell/ChartCommandRoutes.h"

#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "chart/TextEdit.h"
#include "res/misc.h"
#include "shell/ChartCommandTargets.h"
#include "shell/PageWindow.h"
#include "base/HandleList.h"
#include "base/MessageWindows.h"
#include "win/user.h"

namespace {

// Sends a command id to the function another subsystem has put in the shared ChartCommandTargets
// table. RoutedChartCommand tries three groups in turn, files and printing, formatting, then
// analysis, and stops at the first that answers 1. Call skips an empty slot and drops the
// operation's result, so a group's answer says only that the id was recognised. OleVerbCommand is
// a separate entry that turns a range of ids into verb numbers.
template <class F, class... Args>
void Call(F* slot, Args... args) {
  if (slot) slot(args...);
}

// Page Setup and Print Setup change the page: its view and layout follow.
void PageSetup(HWND window, int (*setup)(HWND)) {
  // The slot is tested here and not through Call because its answer matters: anything but IDOK,
  // such as a cancelled dialog, leaves the view and layout alone.
  if (!setup || setup(window) != IDOK) return;
  UpdatePageView(window);
  LayoutPageWindow(window);
  InvalidatePageChild(window, TRUE);
}

void Alignment(HWND window, UINT id) {
  const ChartCommandTargets& t = AppChartCommandTargets();
  // Attributes are shown on the tool bar after the alignment is applied, so that it reads the new
  // state.
  Call(t.applyAlignment, window, id);
  Call(t.showAttrsOnToolbar);
}

int FilesAndPrinting(HWND window, ChartDoc* doc, UINT id) {
  const ChartCommandTargets& t = AppChartCommandTargets();
  switch (id) {
    case IDM_INSERT_PICTURE: Call(t.insertPicture, doc, 1); return 1;
    case IDM_INSERT_TEXT_FILE: Call(t.importRtfFile, window); return 1;
    case IDM_PAGE_SETUP: PageSetup(window, t.runPageSetupDialog); return 1;
    // The last argument asks for the print dialog: 1 here, 0 for IDM_PRINT_NOW, which shares the
    // slot.
    case IDM_PRINT: Call(t.printChartPages, window, 1); return 1;
    case IDM_EXPORT_PICTURE: Call(t.exportPicture, doc); return 1;
    case IDM_PRINT_SETUP: PageSetup(window, t.chartPageSetup); return 1;
    case IDM_PRINT_NOW: Call(t.printChartPages, window, 0); return 1;
    case IDM_SAVE_GALLERY_GRAPH: Call(t.addToGallery); return 1;
    case IDM_CHART_LINKS: Call(t.chartLinksDialog, AppFrame(), doc); return 1;
    case IDM_INSERT_OBJECT: Call(t.insertObject, window); return 1;
    case IDM_PASTE_SPECIAL: Call(t.pasteSpecial, window); return 1;
    default: return 0;
  }
}

// A text object alone in the selection is formatted by editing its text in
// place; anything else opens its format dialog.
void FormatSelection(HWND window) {
  ChartDoc* doc = DocOfChartWindow(window);
  HGLOBAL selection = doc ? DocSelectionList(doc) : HGLOBAL();
  HGLOBAL first = HandleListItem(selection);
  // The count must be exactly 1: two selected text objects go to the format dialog, as does an
  // empty selection or a window without a document, where the handle is null.
  if (first && HandleListCount(selection) == 1 && PageObjGetKind(first) == OBJ_TEXT) {
    BeginTextEdit(window, nullptr, first);
    return;
  }
  Call(AppChartCommandTargets().formatSelection, window);
}

int Formatting(HWND window, UINT id) {
  const ChartCommandTargets& t = AppChartCommandTargets();
  switch (id) {
    case IDM_CLEAR_FORMAT: Call(t.clearSelectedElementFormat, window); return 1;
    case IDM_ROTATE_GRAPH: Call(t.rotateGraph, window); return 1;
    case IDM_LINE_STYLE: Call(t.runLineStyleDesigner, window); return 1;
    case IDM_FILL: Call(t.runObjectFill, window); return 1;
    case IDM_STYLE: FormatSelection(window); return 1;
    case IDM_NUMBERS: Call(t.formatSelectionNumbers, window); return 1;
    case IDM_COLOR: Call(t.runColorSelection, window); return 1;
    case IDM_CURVE_SYMBOLS: Call(t.curveSymbols, window); return 1;
    case IDM_DATA_LABELS: Call(t.formatDataLabels, window); return 1;
    case IDS_MENU_ROW_HEIGHT: Call(t.setTableChartRowHeight, window); return 1;
    case IDS_MENU_COLUMN_WIDTH: Call(t.setTableChartColumnWidth, window); return 1;
    case IDM_PARAGRAPH: Call(t.paragraphFormat, AppFrame()); return 1;
    case IDM_CHARACTER: Call(t.characterFormat, window); return 1;
    case IDM_POSITION: Call(t.characterPosition); return 1;
    case IDS_MENU_ALIGNMENT: Call(t.alignment, window); return 1;
    case IDM_ADD_AXIS: Call(t.addAxis, window); return 1;
    case IDM_ADD_AXIS_TITLE: Call(t.startAddAxisTitle, window); return 1;
    case IDM_ADD_LEGEND: Call(t.addLegend, window); return 1;
    case IDS_MENU_SLICE_FORMAT: Call(t.formatPieSlice, window); return 1;
    default:
      // The alignment commands are recognised as a range, so their ids must stay consecutive, from
      // 277 to 280, with no other command between them.
      if (id < IDM_ALIGN_LEFT || id > IDM_ALIGN_JUSTIFY) return 0;
      Alignment(window, id);
      return 1;
  }
}

int Analysis(HWND window, ChartDoc* doc, UINT id) {
  const ChartCommandTargets& t = AppChartCommandTargets();
  switch (id) {
    case IDM_ADD_FORMULA: Call(t.runFormulaSolver, doc); return 1;
    case IDM_FORMULA_SOLVER: Call(t.formulaSolverDialog, doc); return 1;
    case IDM_FULL_SCREEN_PREVIEW: Call(t.showFullScreenPreview, doc); return 1;
    case IDM_CURVE_FIT: Call(t.runFitDll, window, 1); return 1;
    case IDM_SURFACE_FIT: Call(t.runFitDll, window, 2); return 1;
    default: return 0;
  }
}

}  // namespace

ChartCommandTargets& AppChartCommandTargets() {
  // Static storage starts zeroed, so each slot is null until its subsystem registers. Being local
  // to the function, the table exists whenever the first registration asks for it.
  static ChartCommandTargets targets;
  return targets;
}

int RoutedChartCommand(HWND window, ChartDoc* doc, UINT id) {
  return FilesAndPrinting(window, doc, id) || Formatting(window, id) || Analysis(window, doc, id);
}

int OleVerbCommand(UINT id, HGLOBAL first) {
  // The verb number is the distance from the first id: 6401 gives verb 0 and 6403 gives verb 2.
  if (id < IDM_OLE_VERB_FIRST || id > IDM_OLE_VERB_LAST) return 0;
  // Only an OLE object has verbs; any other first object, or none, does nothing.
  if (first && PageObjGetKind(first) == OBJ_OLE)
    Call(AppChartCommandTargets().activateOleObject, static_cast<int>(id - IDM_OLE_VERB_FIRST), first);
  // The id counts as taken even when no verb ran, which keeps the caller from searching its other
  // tables.
  return 1;
}
