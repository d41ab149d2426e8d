// The chart command handler. Commands are tested in ascending order of id;
// an id it does not know goes back to the frame. The operations it routes
// to live with their subsystems; those that other subsystems register at
// start-up are reached through shell/ChartCommandRoutes.
#include "shell/ChartCommands.h"
#include "text/editor/TextEditor.h"

#include "base/Abort.h"
#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/MessageWindows.h"
#include "chart/ChartDoc.h"
#include "chart/Guides.h"
#include "chart/ObjectList.h"
#include "chart/PageEdits.h"
#include "chart/PageUndo.h"
#include "chart/Selection.h"
#include "chart/SelectionOps.h"
#include "chart/TextEdit.h"
#include "dialogs/CurrentAttrs.h"
#include "docio/ChartClipboard.h"
#include "res/misc.h"
#include "sheet/window/SheetChooser.h"
#include "shell/AddData.h"
#include "shell/ChartCommandRoutes.h"
#include "shell/ChartCommandTargets.h"
#include "shell/CurveProcessing.h"
#include "shell/DrawingTools.h"
#include "shell/FileCommands.h"
#include "shell/FrameServices.h"
#include "shell/GraphCommands.h"
#include "shell/ImageDialogs.h"
#include "shell/PagePaste.h"
#include "shell/PagePlacements.h"
#include "shell/PageWindow.h"
#include "shell/PointEdit.h"
#include "shell/Settings.h"
#include "text/TextObjects.h"
#include "win/kernel/DataLock.h"
#include "win/user/Controls.h"

namespace {

// Carries out a chart window's commands on its document. HandleChartCommand finds the document and
// the first selected object, then offers the id to point editing, to the OLE verbs and last to
// CommandTable, whose default passes it on to RoutedChartCommand; 0 comes back when none of them
// takes it. Copy, Cut, Clear, Paste and Undo go to the active in-place text editor when there is
// one, and to the page otherwise. Formatting handlers share the application's current attributes
// and take an undo snapshot before they change the selection.
constexpr int16_t kBold = 700;
constexpr int16_t kSemiBold = 500;

// ---- Cut, Copy and Clear ------------------------------------------------------------
// The selection widened for formatting, recorded for undo.
void FormattingSnapshot(HWND window) { SaveFormattingUndo(window); }

// These are flag bits joined with OR. kCopySelection is 0x40 plus 8, so it includes the kCopyPages
// bit and only 0x40 tells the two apart; cutting a selection passes 4 | 0x48 = 0x4C.
constexpr int kCopyCut = 4, kCopyPages = 8, kCopySelection = 0x48;

// Copy, and the first half of Cut: the selected pages, a lone OLE object or
// the selection. True when something went to the clipboard.
bool CopyCommand(HWND window, ChartDoc* doc, HGLOBAL first, int cut) {
  if (HWND editor = GetActiveTextEditor()) {
    SendMessage(editor, WM_COMMAND, IDM_COPY, 0);
    // True lets Cut go on to ClearCommand, which looks up the active editor again and clears
    // there.
    return true;
  }
  const ChartCommandTargets& t = AppChartCommandTargets();
  // Selected pages take precedence over selected objects. An unregistered operation gives false,
  // so Cut then clears nothing.
  if (DocPageSelection(doc)) return t.copyChartSelection && t.copyChartSelection(window, cut | kCopyPages);
  if (HandleListCount(DocSelectionList(doc)) == 1 && PageObjGetKind(first) == OBJ_OLE) {
    if (!t.copyOleObjectToClipboard) return false;
    // The lock must outlast the copy, which is handed a pointer straight into the object's data;
    // it is released on return.
    DataLock<uint8_t> ole(PageObjGetData(first));
    return ole && t.copyOleObjectToClipboard(ole.get());
  }
  return t.copyChartSelection && t.copyChartSelection(window, cut | kCopySelection);
}

void ClearCommand(HWND window, ChartDoc* doc, HGLOBAL first) {
  if (HWND editor = GetActiveTextEditor()) {
    SendMessage(editor, WM_COMMAND, IDM_CLEAR, 0);
    return;
  }
  // An axis selected on its title loses only the title.
  if (HandleListCount(DocSelectionList(doc)) == 1 && PageObjGetDisplayKind(first) == DISPLAY_AXIS_TITLE) {
    // The snapshot has to come before the title is removed, or Undo would have only the axis
    // without its title.
    FormattingSnapshot(window);
    if (auto remove_title = AppChartCommandTargets().deleteAxisTitle) remove_title(doc, first);
    return;
  }
  // The order matters: the selection is adjusted first so that the snapshot records the adjusted
  // list, and both come before DeleteSelection removes the objects.
  AdjustSelectionForOperation(window, kOperationDeletion);
  SaveChartUndoState(window, kOperationDeletion, DocSelectionList(doc));
  DeleteSelection(window);
}

// Cut clears only what it could copy: nothing is lost to a clipboard that
// never got it.
void CutCommand(HWND window, ChartDoc* doc, HGLOBAL first) {
  if (CopyCommand(window, doc, first, kCopyCut)) ClearCommand(window, doc, first);
}

// ---- Attribute and font switches -----------------------------------------------------

void FontStyleSwitch(HWND window, UINT id) {
  FormattingSnapshot(window);
  // The switch flips the application's current font, not each object's own, and applies the
  // resulting value. A selection of mixed bold and plain text therefore gets one common weight.
  FontRecord& font = AppCurrentTextAttrs().font;
  const ChartCommandTargets& t = AppChartCommandTargets();
  switch (id) {
    case IDM_BOLD:
      // Only a weight of exactly 700 counts as bold and drops to 500; any other, such as 400 or
      // 500, rises to 700.
      font.lfWeight = font.lfWeight == kBold ? kSemiBold : kBold;
      if (t.applyFontWeight) t.applyFontWeight(window, static_cast<int16_t>(font.lfWeight));
      break;
    case IDM_ITALIC:
      font.lfItalic = font.lfItalic ? 0 : 1;
      if (t.applyFontItalic) t.applyFontItalic(window, font.lfItalic);
      break;
    default:
      font.lfUnderline = font.lfUnderline ? 0 : 1;
      if (t.applyFontUnderline) t.applyFontUnderline(window, font.lfUnderline);
      break;
  }
}

void AttributeSwitch(HWND window, ChartDoc* doc, UINT id) {
  FormattingSnapshot(window);
  // AttributeSwitchBlock flips the current attributes as well as describing the change, so it must
  // be called just once for each command.
  const StyleAttrs block = AttributeSwitchBlock(id);
  const ChartCommandTargets& t = AppChartCommandTargets();
  if (t.applyAttrsToSelection) t.applyAttrsToSelection(doc, &block);
  if (t.showAttrsOnToolbar) t.showAttrsOnToolbar();
}

// ---- The in-place editor's windows ---------------------------------------------------
HWND ActiveEditor(HWND window) {
  HWND draw = PageDrawWindow(window);
  return draw ? GetDlgItem(draw, IDC_TEXT_EDITOR) : HWND();
}

void SymbolWindows(HWND window, UINT id) {
  // The symbol pickers serve an open in-place editor; without one the flags are left as they are.
  if (!ActiveEditor(window)) return;
  EditorViewFlags& f = AppEditorViewFlags();
  if (id == IDM_GREEK_SYMBOLS) {
    // At most one picker is on. With Greek showing, the Math command turns Math on and Greek off,
    // so the picker stays open; Math again clears both flags and the picker is told to hide.
    f.greekSymbols ^= 1;
    if (f.greekSymbols && f.mathSymbols) f.mathSymbols = 0;
  } else {
    f.mathSymbols ^= 1;
    if (f.greekSymbols && f.mathSymbols) f.greekSymbols = 0;
  }
  if (auto show = AppChartCommandTargets().showSymbolPicker)
    show(PageDrawWindow(window), ActiveEditor(window), f.greekSymbols || f.mathSymbols);
}

void TextRulerCommand(HWND window) {
  EditorViewFlags& f = AppEditorViewFlags();
  f.textRuler ^= 1;
  if (auto show = AppChartCommandTargets().showTextRuler) show(window, f.textRuler);
}

// ---- Page navigation ------------------------------------------------------------------
void ShowPage(HWND window, ChartDoc* doc, int number) {
  // Callers give a page number, but the document keeps its current page as an index, so the number
  // is converted first.
  DocSetCurrentPage(doc, DocPageIndexOfNumber(doc, number));
  ClearSelectionFlags(window);
  InvalidatePageChild(window, TRUE);
}

void PageNavigation(HWND window, ChartDoc* doc, UINT id, UINT lp_high) {
  AppClipboardCopyState().pasteCount = -1;
  ClearSelection(window);
  int current = DocCurrentPageNumber(doc);
  int count = 0;
  DocPageCount(doc, &count);
  switch (id) {
    case IDM_KEY_PAGE_UP:
      if (current > 0) ShowPage(window, doc, current - 1);
      break;
    case IDM_KEY_PAGE_DOWN:
      // Page numbers start at 0. In a document of 3 pages the last is 2, and 2 + 1 < 3 fails, so
      // Page Down stays there.
      if (current + 1 < count) ShowPage(window, doc, current + 1);
      break;
    default: {
      // The wanted page number arrives in the high word of lParam. Going to the page already shown
      // repaints nothing, though the selection has been cleared above.
      int target = DocPageIndexOfNumber(doc, static_cast<int>(lp_high));
      if (target != DocCurrentPage(doc)) {
        DocSetCurrentPage(doc, target);
        InvalidatePageChild(window, TRUE);
        ClearSelectionFlags(window);
      }
      break;
    }
  }
}

// ---- Drop shadow, processing ------------------------------------------------------------
void RepaintPage(HWND window, BOOL erase) {
  if (HWND draw = PageDrawWindow(window)) InvalidateRect(draw, nullptr, erase);
}

void DropShadowCommand(HWND window, ChartDoc* doc, HGLOBAL first) {
  // A shadowed text object as the first of the selection turns the shadows off.
  int state = IsTextShadowed(first) ? 0 : 1;
  FormattingSnapshot(window);
  // An answer of 0 ends the command with the document not marked modified and the page not
  // repainted.
  if (!SetSelectionTextShadow(DocSelectionList(doc), state)) return;
  DocSetModified(doc, 1);
  RepaintPage(window, TRUE);
}

// Edit Processing acts on the first selected object only when it is a curve.
void EditProcessingCommand(HWND window, HGLOBAL first) {
  if (PageObjGetKind(first) != OBJ_CURVE) return;
  SetCurveProcessing(window, first, CurveGetProcessKind(PageObjGetData(first)), 0, 1);
}

void RecalcDataCommand(HWND window, ChartDoc* doc) {
  if (ProcessPageCurves(doc, 1)) RepaintPage(window, FALSE);
}

void AddGraphCommand(HWND window) {
  // The palette window may not exist; when it does, its button is pressed to match the tool, which
  // is current only while the graph command runs.
  if (HWND palette = AppDrawingPalette().window) SendMessage(palette, WM_PRESS_TOOL, IDM_ADD_GRAPH, 0);
  SetCurrentTool(IDM_ADD_GRAPH);
  GraphSelectionCommand(window);
  EndCurrentTool();
}

void SaveDataAs(ChartDoc* doc, HGLOBAL first) {
  if (PageObjGetKind(first) == OBJ_CURVE) SaveWorksheetAs(DocGetWorksheet(doc, DocObjectWorksheet(doc, first, 0)));
}

void DrawingToolsCommand(HWND window) {
  // XOR flips just the drawing tools bit and keeps the other bars' bits; the flags are then read
  // back to decide between showing and hiding.
  SetBarFlags(AppBarFlags() ^ BAR_DRAWINGTOOLS);
  ShowDrawingTools((AppBarFlags() & BAR_DRAWINGTOOLS) != 0);
  // The chart window takes the focus back so that keys keep reaching it after the tools window
  // appears or goes.
  SetFocus(window);
}

// Undo goes to an open in-place editor first (a nonzero lParam undoes there,
// from the menu as from the keys; 0 would only take a snapshot); else the
// page snapshot, which may belong to another chart window, is undone there,
// on its page.
void UndoCommand(UINT id) {
  // Only Undo looks for an editor; Redo leaves the handle null and takes the page path below.
  HWND editor = id == IDM_UNDO ? GetActiveTextEditor() : HWND();
  if (editor) {
    SendMessage(editor, WM_COMMAND, id, MAKELPARAM(1, 1));
    return;
  }
  ChartDoc* doc = AppChartUndo().document;
  HWND window = doc ? FindPageWindow(doc) : HWND();
  // The snapshot's document no longer has a window, so the snapshot can't be shown or undone and
  // is dropped.
  if (!window) {
    ForgetChartUndo();
    return;
  }
  // The first child of the MDI client is the active one, so a window already in front is not
  // activated again. A window with an owner is not an MDI child and is left out.
  if (GetWindow(AppMdiClient(), GW_CHILD) != window && !GetWindow(window, GW_OWNER))
    SendMessage(AppMdiClient(), WM_MDIACTIVATE, window.value, 0);
  HGLOBAL first = HandleListItem(AppChartUndo().objects);
  // The snapshot applies only while its first object is still in the document. With 5 objects,
  // indexes 0 to 4 pass, and an index of 5 or more ends the command.
  if (!first || DocObjectIndex(doc, first) >= DocObjectCount(doc, nullptr)) return;
  // The page that holds the object is brought up before the undo, so that the user sees what
  // changes.
  if (PageObjGetPage(first) != DocCurrentPage(doc)) {
    DocSetCurrentPage(doc, PageObjGetPage(first));
    InvalidatePageChild(window, TRUE);
  }
  UndoChartChange();
}

void PasteCommand(HWND window, UINT lp_high) {
  // The editor receives the caller's high word unchanged in its own lParam; a paste into the page
  // has no use for it.
  if (HWND editor = GetActiveTextEditor())
    SendMessage(editor, WM_COMMAND, IDM_PASTE, MAKELPARAM(0, lp_high));
  else
    PasteIntoPage(window);
}

// Explore Data again ends it; otherwise the tool is the current one only
// once editing has started on a curve.
void ExploreDataCommand(HWND window) {
  if (AppPointEdit()) {
    EndActivePageModes();
    EndCurrentTool();
  } else if (BeginPointEdit(window)) {
    SetCurrentTool(IDM_EXPLORE_DATA);
  }
}

void EditorChanged(ChartDoc* doc, UINT code) {
  // The code is the editor's notification. Only EN_CHANGE marks the document modified; others are
  // taken without effect.
  if (code == EN_CHANGE) DocSetModified(doc, 1);
}

int CommandTable(HWND window, ChartDoc* doc, HGLOBAL first, UINT id, UINT lp_high) {
  switch (id) {
    case IDOK:
    case IDM_REDRAW: InvalidatePageChild(window, TRUE); return 1;
    // The close is posted, so this handler has returned before the window starts to close.
    case IDM_CLOSE: PostMessage(window, WM_CLOSE, 0, 0); return 1;
    case IDM_SAVE:
    case IDM_SAVE_AS: SaveChartCommand(window, id == IDM_SAVE_AS); return 1;
    case IDM_UNDO:
    case IDM_REDO: UndoCommand(id); return 1;
    case IDM_PASTE: PasteCommand(window, lp_high); return 1;
    case IDM_CUT: CutCommand(window, doc, first); return 1;
    case IDM_COPY: CopyCommand(window, doc, first, 0); return 1;
    case IDM_CLEAR: ClearCommand(window, doc, first); return 1;
    case IDM_NEW_SHEET_TOOL: OpenNewSheetWindow(doc); return 1;
    case IDM_STOP_REDRAW: g_abortFlag = 1; return 1;
    case IDM_SEND_TO_BACK: SendSelectionBackward(window, 1); return 1;
    case IDM_BRING_TO_FRONT: BringSelectionForward(window, 1); return 1;
    case IDM_MOVE: ImagePositionCommand(window); return 1;
    case IDM_SIZE: ImageSizeCommand(window); return 1;
    case IDM_SHOW_GUIDES: DocToggleGuides(doc); return 1;
    case IDM_SNAP_TO_GRID: DocToggleSnapToGrid(doc); return 1;
    case IDM_MOVE_FORWARD: BringSelectionForward(window, 0); return 1;
    case IDM_MOVE_BACKWARD: SendSelectionBackward(window, 0); return 1;
    case IDM_FILL_SWITCH:
    case IDM_TRANSPARENT:
    case IDM_FRAME_NONE:
    case IDM_FRAME_SINGLE:
    case IDM_FRAME_OFFSET:
    case IDM_FRAME_RAISED: AttributeSwitch(window, doc, id); return 1;
    case IDM_DROP_SHADOW: DropShadowCommand(window, doc, first); return 1;
    case IDM_BOLD:
    case IDM_ITALIC:
    case IDM_UNDERLINE: FontStyleSwitch(window, id); return 1;
    case IDM_BACKDROP: InsertBackdrop(window); return 1;
    case IDM_DRAW_ARROW:
    case IDM_DRAW_CIRCLE:
    case IDM_DRAW_LINE:
    case IDM_DRAW_ARC:
    case IDM_DRAW_RECTANGLE:
    case IDM_DRAW_WEDGE:
    case IDM_DRAW_CAPTION:
    case IDM_DRAW_BEZIER:
    case IDM_DRAW_POLYLINE:
    case IDM_DRAW_POLYGON:
    case IDM_ZOOM: SetCurrentTool(static_cast<int>(id)); return 1;
    case IDM_ADD_DATA: AddDataCommand(window); return 1;
    case IDM_CHANGE_DATA: ChangeCurveWorksheet(window); return 1;
    case IDM_CHANGE_GRAPH: ChangeGraphStyleCommand(window); return 1;
    case IDM_ADD_GRAPH: AddGraphCommand(window); return 1;
    case IDM_TRANSPOSE_DATA: TransposeCurveData(window); return 1;
    case IDM_EDIT_PROCESSING: EditProcessingCommand(window, first); return 1;
    case IDM_EXPLORE_DATA: ExploreDataCommand(window); return 1;
    case IDM_SPREADSHEET: OpenCurveSheet(window); return 1;
    case IDM_ZOOM_FIT:
    case IDM_ZOOM_33:
    case IDM_ZOOM_50:
    case IDM_ZOOM_66:
    case IDM_ZOOM_100:
      // The zoom step is the distance from IDM_ZOOM_FIT, so Fit gives 0 and the five ids must stay
      // consecutive and in this order. The pick tolerance is updated after the new zoom is in
      // force.
      ApplyPageZoom(static_cast<int>(id - IDM_ZOOM_FIT));
      UpdatePickTolerance(window);
      return 1;
    case IDM_SAVE_DATA_AS: SaveDataAs(doc, first); return 1;
    case IDM_SAVE_DATA: SaveCurveDataFile(); return 1;
    case IDM_RECALC_DATA: RecalcDataCommand(window, doc); return 1;
    case IDM_TEXT_RULER: TextRulerCommand(window); return 1;
    case IDM_GREEK_SYMBOLS:
    case IDM_MATH_SYMBOLS: SymbolWindows(window, id); return 1;
    case IDM_DRAWING_TOOLS: DrawingToolsCommand(window); return 1;
    case IDC_TEXT_EDITOR: EditorChanged(doc, lp_high); return 1;
    case IDM_KEY_PAGE_UP:
    case IDM_KEY_PAGE_DOWN:
    case IDM_GOTO_PAGE: PageNavigation(window, doc, id, lp_high); return 1;
    case IDM_KEY_LEFT:
    case IDM_KEY_BACK_TAB: NextSelectable(window, 2); return 1;
    case IDM_KEY_RIGHT:
    case IDM_KEY_TAB: NextSelectable(window, 1); return 1;
    case IDM_KEY_UP:
    // The up and down keys do nothing but still count as taken, so they don't go back to the
    // frame.
    case IDM_KEY_DOWN: return 1;
    default: return RoutedChartCommand(window, doc, id);
  }
}

}  // namespace

// Flips or sets the current attribute for the id and returns a block whose mask names what
// changed. Ids other than the fill and transparent switches are taken as frame styles, so callers
// must pass only the ids grouped in CommandTable.
StyleAttrs AttributeSwitchBlock(UINT id) {
  CurrentAttrs& current = AppCurrentAttrs();
  StyleAttrs block = {};
  // The fill state is read when the lambda is called, not here, so the fill switch below reports
  // its flipped value.
  auto filled_bit = [&] { return current.filled ? SA_FILLED : uint16_t{0}; };
  if (id == IDM_FILL_SWITCH) {
    current.filled ^= 1;
    block.mask = kAttrFilled;
    block.flags = filled_bit();
  } else if (id == IDM_TRANSPARENT) {
    current.transparent ^= 1;
    block.mask = kAttrTransparent;
    block.flags = current.transparent ? SA_TRANSPARENT : 0;
  } else {
    // Choosing the style that is already current turns the frame off.
    int style = static_cast<int>(id - IDM_FRAME_NONE);
    // With style 2 current, choosing 2 again gives 0, while choosing 3 replaces it. IDM_FRAME_NONE
    // is 0 in either case.
    if (style == current.frameStyle) style = 0;
    current.frameStyle = static_cast<uint8_t>(style);
    // A frame change carries the fill bit too, so the selection takes the current fill setting
    // together with the frame.
    block.mask = kAttrFrame | kAttrFilled;
    block.flags = static_cast<uint16_t>((style << SA_FRAME_STYLE_SHIFT) | filled_bit());
    block.frameValue = kFrameValue;
  }
  return block;
}

int HandleChartCommand(HWND window, UINT id, UINT /*lp_low*/, UINT lp_high) {
  ChartDoc* doc = DocOfChartWindow(window);
  if (!doc) return 0;
  // Point editing sees the id before the other handlers, so while it claims a command the
  // selection and page handlers don't run.
  if (PointEditCommand(window, id & 0xFFFF)) return 1;
  HGLOBAL first = HandleListItem(DocSelectionList(doc));
  if (OleVerbCommand(id & 0xFFFF, first)) return 1;
  return CommandTable(window, doc, first, id & 0xFFFF, lp_high);
}

// Adapts the frame's slot, which passes lParam whole, to the handler, which wants its two words
// apart; the high word carries page numbers and notification codes.
int ChartCommandSlot(HWND window, UINT id, LPARAM lp) { return HandleChartCommand(window, id, LOWORD(lp), HIWORD(lp)); }

void RegisterChartCommands() { AppChildHandlers().chartCommand = ChartCommandSlot; }
