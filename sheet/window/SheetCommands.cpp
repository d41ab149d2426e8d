// The spreadsheet window's commands: Enter, Esc and the navigation keys with
// the End mode, the entry bar's changes, the table tabs, the calculation
// switches and the Range Association with its default ranges. Anything else
// it does not take shows "Ready" and goes on.
#include <algorithm>

#include "base/AppState.h"
#include "base/EntryBar.h"
#include "base/Status.h"
#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "chart/PageObject.h"
#include "curves/RoleVariables.h"
#include "docio/SheetClipboard.h"
#include "res/misc.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/RangeWindows.h"
#include "sheet/window/SheetChooser.h"
#include "sheet/window/SheetEditCommands.h"
#include "sheet/window/SheetEntry.h"
#include "sheet/window/SheetFormatCommands.h"
#include "sheet/window/SheetFrameSlots.h"
#include "sheet/window/SheetPrint.h"
#include "sheet/window/SheetWindow.h"
#include "shell/FrameServices.h"
#include "win/user.h"

namespace {

// In End mode the page, Home and arrow keys take their Ctrl forms.
UINT EndModeCommand(UINT id) {
  switch (id) {
    case IDM_KEY_PAGE_UP: return IDM_KEY_CTRL_PAGE_UP;
    case IDM_KEY_PAGE_DOWN: return IDM_KEY_CTRL_PAGE_DOWN;
    case IDM_KEY_HOME: return IDM_KEY_CTRL_HOME;
    case IDM_KEY_LEFT: return IDM_KEY_CTRL_LEFT;
    case IDM_KEY_UP: return IDM_KEY_CTRL_UP;
    case IDM_KEY_RIGHT: return IDM_KEY_CTRL_RIGHT;
    case IDM_KEY_DOWN: return IDM_KEY_CTRL_DOWN;
    // Other commands pass unchanged, so End followed by a menu command runs that command as usual.
    default: return id;
  }
}

bool IsNavigation(UINT id) {
  // Relies on the key commands having consecutive numbers. End and Edit lie inside that range but
  // are handled elsewhere, so they are taken out.
  return id == IDOK || (id >= IDM_KEY_PAGE_UP && id <= IDM_KEY_CTRL_DOWN && id != IDM_KEY_END && id != IDM_KEY_EDIT);
}

// The object stores the active pane as a child window id, which has to be looked up in the window.
HWND ActivePane(HWND window, const CSheetWindow& object) { return GetDlgItem(window, object.activePane); }

// Pointing off, the entry ended, the grid focused and the current cell shown.
void CancelPath(HWND window, CSheetWindow* object) {
  object->state &= static_cast<uint8_t>(~CSheetWindow::kPointing);
  SetEntryPending(object, false);
  if (HWND grid = PaneGrid(ActivePane(window, *object))) SetFocus(grid);
  const SheetSelection& s = object->selection;
  // Shows what the worksheet holds in the anchor cell, so an entry that was not committed first is
  // discarded. Esc depends on this.
  ShowCellInEntryBar(object->worksheet, s.anchor_table, s.anchor_row, s.anchor_column, true);
}

void NavigationPath(HWND window, CSheetWindow* object, UINT id) {
  HWND pane = ActivePane(window, *object);
  HWND edit = AppEntryBar().edit;
  // While the user is pointing, a navigation key moves the selection and writes its reference into
  // the unfinished entry. Enter is kept out, because it has to end the entry.
  if ((object->state & CSheetWindow::kPointing) && id != IDOK) {
    NavigateSheet(pane, id, true);
    InsertReferenceIntoEntry(edit, object->worksheet, &object->selection);
    if (edit && GetFocus() == edit) SelectAccelTable(ACCEL_POINTING);
    return;
  }
  // The entry is committed before the selection moves on, so the cell it was typed for is still
  // the current one.
  if (object->state & CSheetWindow::kEntryPending) CommitSheetEntry(object);
  SetEntryPending(object, false);
  if (id != IDOK) NavigateSheet(pane, id, true);
  // Shared with Esc: by now the entry is stored and no longer pending, so this only ends pointing
  // and shows the cell that is now current.
  CancelPath(window, object);
}

void EntryChangePath(CSheetWindow* object) {
  EntryBarState& bar = AppEntryBar();
  // Tells the user's typing from text the program puts into the bar itself, which must not start
  // an entry.
  if (!bar.settingText) {
    // Only the first change starts an entry. If a reference can be inserted at that point,
    // pointing begins as well.
    if (!(object->state & CSheetWindow::kEntryPending)) {
      SetEntryPending(object, true);
      if (InsertReferenceIntoEntry(bar.edit, object->worksheet, nullptr)) object->state |= CSheetWindow::kPointing;
    }
    SelectAccelTable(ACCEL_FIELD);
  }
  // The edit box inside the cell mirrors the bar, whoever changed the text. It gets at most 255
  // characters, and the caret goes to the end as if the user had typed there.
  if (object->cellEdit && IsWindow(object->cellEdit)) {
    std::string text = EntryBarText().substr(0, 255);
    SetWindowText(object->cellEdit, text.c_str());
    int end = static_cast<int>(text.size());
    SendMessage(object->cellEdit, EM_SETSEL, 0, MAKELPARAM(end, end));
  }
}

// Passes the recalculation request on but, unlike SheetChangedNotification, does not mark the
// worksheet as edited. The calculation commands use it because they change no data.
void SheetChanged(CSheetWindow* object, int recalc) {
  if (auto notify = AppChildHandlers().sheetChanged) notify(object->document, object->worksheet, recalc);
}

void ToggleEndMode(CSheetWindow* object) {
  object->state ^= CSheetWindow::kEndMode;
  ShowEndModeIndicator((object->state & CSheetWindow::kEndMode) != 0);
}

void FocusEntryBar() {
  HWND edit = AppEntryBar().edit;
  if (!edit) return;
  SetFocus(edit);
  // Leaves nothing selected, so that typing adds to the entry rather than replacing it.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0xFFFF, 0xFFFF));
}

void AutoRecalcCommand(CSheetWindow* object) {
  if (object->options & CSheetWindow::kAutoRecalc) {
    object->options &= static_cast<uint8_t>(~CSheetWindow::kAutoRecalc);
    return;
  }
  object->options |= CSheetWindow::kAutoRecalc;
  // Switching on recalculates at once, to catch up with changes made while it was off. Switching
  // off has returned above and leaves the values as they are.
  SheetChanged(object, 1);
}


void GridlinesCommand(HWND window, CSheetWindow* object) {
  object->worksheet->display_flags ^= kDisplayGridlines;
  // The switch is stored in the worksheet itself, so changing it makes the document need saving.
  DocSetModified(object->document, 1);
  SheetWindowInvalidate(window, false);
}

// Both range windows toggle off; without one open, the one that suits the association shows.
void RangeHighlighterCommand(HWND window) {
  RangeWindows& w = AppRangeWindows();
  if (w.highlighter)
    DestroyRangeHighlighter();
  else if (w.hints)
    DestroyHelpfulHints();
  else
    ShowRangeAssociationWindows(window);
}

// Every role of the association's side back to its default range.
void DefaultRangesCommand(CSheetWindow* object) {
  HGLOBAL curve = HGLOBAL::FromWord(object->boundCurve);
  // A window without an association, or one bound to something other than a curve, has no roles to
  // reset.
  if (!object->boundCurve || PageObjGetKind(curve) != OBJ_CURVE) return;
  HGLOBAL data = PageObjGetData(curve);
  if (!data) return;
  BuildCurveRoles(data, -1, object->dataSide);
  // The rebuilt roles are resolved against the document before anyone is notified, so the
  // listeners and the highlighter dialog see the new ranges.
  ResolveDataVariables(object->document, SideRoles(data, object->dataSide));
  SheetChangedNotification(object);
  if (HWND dialog = AppRangeWindows().highlighter) SendMessage(dialog, WM_RANGE_HIGHLIGHTER, kHighlighterRebuild, 0);
}

// The commands this window takes; false for the rest.
bool RunCommand(HWND window, CSheetWindow* object, UINT id, LPARAM lp) {
  switch (id) {
    case IDCANCEL: CancelPath(window, object); return true;
    case IDM_KEY_EDIT: FocusEntryBar(); return true;
    case IDC_ENTRY_EDIT:
      // Only a change of text matters here; the bar's other notifications count as taken and do
      // nothing.
      if (HIWORD(lp) == EN_CHANGE) EntryChangePath(object);
      return true;
    // Posted, not sent, so the window closes after this command has returned. HandleSheetCommand
    // still writes to the window's object once RunCommand is done.
    case IDM_CLOSE: PostMessage(window, WM_CLOSE, 0, 0); return true;
    // Saving a worksheet's window saves the chart document it belongs to.
    case IDM_SAVE:
    case IDM_SAVE_AS:
      // An empty slot does nothing, yet the command still counts as taken. The other slot commands
      // below behave alike.
      if (auto save = AppSheetFrameSlots().saveChart) save(object->pageWindow, id == IDM_SAVE_AS);
      return true;
    case IDM_PRINT:
    case IDM_PRINT_NOW: SheetPrintCommand(window); return true;
    case IDM_PRINT_SETUP: SheetPrintSetupCommand(window); return true;
    case IDM_PAGE_SETUP: SheetPageSetupCommand(window); return true;
    // Save Data writes the worksheet, overlays taken in, back to its data file.
    case IDM_SHEET_SAVE_DATA:
      if (auto save = AppSheetFrameSlots().saveDocumentWindow) save(window, 0, 0);
      return true;
    case IDM_SHEET_SAVE_DATA_AS:
      if (auto save = AppSheetFrameSlots().saveWorksheetAs) save(SheetWindowGetWorksheet(object));
      return true;
    case IDC_SHEET_NEXT_TABS: SheetWindowSelectTable(window, object->currentTable + 1); return true;
    case IDC_SHEET_PREV_TABS: SheetWindowSelectTable(window, object->currentTable - 1); return true;
    case IDM_NEW_TABLE: AddSheetTableCommand(window); return true;
    case IDM_CREATE_VARIABLE: CreateVariableCommand(window); return true;
    case IDM_LIST_VARIABLES: SheetVariablesDialog(window); return true;
    case IDM_CHANGE_TABLE: ChangeTableCommand(window); return true;
    case IDM_AUTO_RECALC: AutoRecalcCommand(object); return true;
    case IDM_AUTO_REDRAW:
      object->options ^= CSheetWindow::kAutoRedraw;
      SheetChangedNotification(object);
      return true;
    // Asks for a recalculation whether or not the automatic one is switched on.
    case IDM_FORCE_RECALC: SheetChanged(object, 1); return true;
    case IDM_DISPLAY_GRIDLINES: GridlinesCommand(window, object); return true;
    case IDM_RANGE_HIGHLIGHTER: RangeHighlighterCommand(window); return true;
    case IDM_DEFAULT_RANGES: DefaultRangesCommand(object); return true;
    case IDM_NEW_SHEET_TOOL: OpenNewSheetWindow(object->document); return true;
    case IDM_REDRAW:
    case IDM_REDRAW_GRAPH:
      if (auto redraw = AppSheetFrameSlots().redrawChart) redraw(object->pageWindow);
      return true;
    case IDM_ADD_GRAPH:
      if (auto add = AppSheetFrameSlots().addGraph) add(window);
      return true;
    default:
      if (id >= IDM_DEFAULT_RANGE_FIRST && id <= IDM_DEFAULT_RANGE_LAST) {
        GraphRangeCommand(window, static_cast<int>(id - IDM_DEFAULT_RANGE_FIRST));
        return true;
      }
      if (id >= IDM_RANGE_ASSOCIATION_NONE && id <= IDM_RANGE_ASSOCIATION_LAST) {
        // The offset is the highlight number itself: the None command gives 0, and the one after
        // it gives 1 for the first curve in the list.
        SetHighlightRange(window, static_cast<uint16_t>(id - IDM_RANGE_ASSOCIATION_NONE), 1);
        return true;
      }
      // The edit commands get the first chance and the format commands the second; navigation is
      // tried only when neither takes the id.
      if (RunSheetEditCommand(window, object, id) || RunSheetFormatCommand(window, id)) return true;
      if (!IsNavigation(id)) return false;
      NavigationPath(window, object, id);
      return true;
  }
}

}  // namespace

// For changes to the data or to what a graph shows of it. Listeners are told without a request to
// recalculate, then the window is marked modified and the worksheet edited.
void SheetChangedNotification(CSheetWindow* object) {
  if (auto notify = AppChildHandlers().sheetChanged) notify(object->document, object->worksheet, 0);
  SheetWindowSetModified(object, true);
  object->worksheet->calc_flags |= kCalcEdited;
}

int HandleSheetCommand(HWND window, UINT id, LPARAM lp) {
  if (!window || !IsWindow(window) || GetWindowLong(window, CHILD_LONG_KIND) != KIND_SHEET) return 0;
  CSheetWindow* object = SheetWindowObject(window);
  // The commands use the page window, document and worksheet without testing them again, so a
  // window lacking one of these takes no command.
  if (!object || !object->pageWindow || !object->document || !object->worksheet) return 0;
  // The key is translated before anything looks at it, so the rest of the code sees just the Ctrl
  // form: End then Left arrives as Ctrl+Left.
  if (object->state & CSheetWindow::kEndMode) id = EndModeCommand(id);
  if (id == IDM_KEY_END) {
    ToggleEndMode(object);
    // Returns before the reset below, which would switch off at once the mode that was just
    // switched on. Pressing End a second time leaves the mode.
    return 1;
  }
  if (!RunCommand(window, object, id, lp)) {
    SetStatusText("");
    return 0;
  }
  // End mode lasts for one command: whatever was taken ends it, while a command that was not taken
  // leaves it on.
  object->state &= static_cast<uint8_t>(~CSheetWindow::kEndMode);
  ShowEndModeIndicator(FALSE);
  return 1;
}

SheetFrameSlots& AppSheetFrameSlots() {
  // One set for the whole program, made on the first call. A slot may still be empty, which is why
  // callers test it before use.
  static SheetFrameSlots slots;
  return slots;
}

void RegisterSheetWindow() {
  // Hooks this window into the frame: commands reach HandleSheetCommand, and the clipboard its
  // range pictures, only through these slots.
  AppChildHandlers().sheetCommand = HandleSheetCommand;
  AppSheetClipboardSlots().rangePicture = CopyRangeAsMetafile;
  RegisterSheetMenus();
}
