// The chart menu's state when it opens: which items the selection, the
// in-place editor and the document allow, their check marks, and the Format
// items that a table or pie curve renames. Greyed items also lose their
// accelerators, since the accelerators ask the menu first.
#include "shell/ChartMenus.h"
#include "base/MenuItems.h"

#include <cstring>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/GraphStyles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/PointEdit.h"
#include "chart/Selection.h"
#include "chart/TextEdit.h"
#include "dialogs/AxisTitle.h"
#include "dialogs/CurrentAttrs.h"
#include "dialogs/SelectionFormat.h"
#include "res/misc.h"
#include "sheet/Worksheet.h"
#include "shell/ChartCommands.h"
#include "shell/CurveProcessing.h"
#include "shell/FrameProcs.h"
#include "shell/FrameServices.h"
#include "shell/PageWindow.h"
#include "shell/Settings.h"
#include "text/TextObjects.h"
#include "text/editor/TextEditor.h"
#include "win/kernel/DataLock.h"
#include "win/user/Clipboard.h"
#include "win/user/Menu.h"

namespace {

// Positions count from zero, as GetSubMenu and MF_BYPOSITION take them. An item added ahead of one
// of these in the menu resource shifts it, and the constant must follow.
constexpr int kFormatMenu = 4;
constexpr int kLineStylePosition = 5;
constexpr int kFrameStylePosition = 6;
constexpr int kSymbolsPosition = 8;
constexpr int kLabelsPosition = 9;
// These curve kinds are compared with the first curveKind entry of a curve's record.
constexpr int kTableCurve = 17;
constexpr int kPieCurve = 3;
constexpr int kPieBubbleCurve = 5;
// Room for 64 characters of item text and the closing null.
constexpr UINT kMenuTextLength = 65;

// What the menu state is decided from, gathered in one pass over the selection.
struct MenuFacts {
  bool editor = false, selection = false, pages = false, graphPart = false, editingPoints = false;
  HGLOBAL first;
  // Both first and kind describe only the first selected object, while sel covers the whole
  // selection. With an axis and then a text selected, kind is OBJ_AXIS but sel is true for both.
  int kind = 0;
  int count = 0;
  // Indexed by object kind, so the highest kind it can record is OBJ_CURVE.
  bool sel[OBJ_CURVE + 1] = {};
};

// Reads the state once so that the item functions below all decide from the same answers. It
// changes neither the document nor the menu.
MenuFacts GatherFacts(HWND window, ChartDoc* doc) {
  MenuFacts f;
  HWND draw = PageDrawWindow(window);
  // The editor counts as open while the drawing window has a child with its control id. The window
  // may be null, so the drawing window is tested before it is asked.
  f.editor = draw && GetDlgItem(draw, IDC_TEXT_EDITOR);
  HGLOBAL list = DocSelectionList(doc);
  f.selection = list != HGLOBAL();
  f.pages = DocPageSelection(doc) != HGLOBAL();
  f.first = HandleListItem(list);
  f.kind = PageObjGetKind(f.first);
  f.graphPart = IsGraphPart(f.kind);
  f.editingPoints = AppPointEdit() != nullptr;
  for (HGLOBAL node = list; node; node = HandleListNext(node)) {
    ++f.count;
    int k = PageObjGetKind(HandleListItem(node));
    // A kind outside the array still adds to the count but is not recorded, since storing it would
    // write past the end of sel.
    if (k >= 0 && k <= OBJ_CURVE) f.sel[k] = true;
  }
  return f;
}

void Enable(HMENU menu, UINT id, bool on) { EnableMenuCommand(menu, id, on); }
void Check(HMENU menu, UINT id, bool on) { CheckMenuCommand(menu, id, on); }

// True when the clipboard holds something the page can take. Only the formats are asked for, so
// the clipboard is never opened and its data is not fetched.
bool PasteAvailable() {
  HWND owner = GetClipboardOwner();
  char cls[32] = "";
  if (owner) GetClassName(owner, cls, sizeof cls);
  // The internal format counts only while the clipboard's owner is a window of the ZCFrame class.
  // With no owner, cls stays empty and the test falls through to the general formats.
  if (std::strcmp(cls, "ZCFrame") == 0 && IsClipboardFormatAvailable(RegisterClipboardFormat("QDInternal")))
    return true;
  for (UINT format : {UINT(CF_TEXT), UINT(CF_BITMAP), UINT(CF_METAFILEPICT), UINT(CF_DIB)})
    if (IsClipboardFormatAvailable(format)) return true;
  return IsClipboardFormatAvailable(RegisterClipboardFormat("OwnerLink")) != 0;
}

// Answers -1 when the record can't be locked. That equals none of the kind constants, so such a
// curve gets the ordinary item wording.
int CurveKindOf(HGLOBAL curve) {
  DataLock<CurveRecord> c(PageObjGetData(curve));
  return c ? c->curveKind[0] : -1;
}

// The item at `position` of `submenu` becomes `id` with its string, unless
// the menu already holds that id.
void Reword(HMENU menu, HMENU submenu, int position, UINT id, bool enabled) {
  // The string's resource id also serves as the item's command id, so finding the id in the menu
  // means the wording is already right and the reload can be skipped.
  if (!HasCommandItem(menu, id)) {
    char text[kMenuTextLength] = "";
    LoadString(AppInstance(), id, text, sizeof text);
    ModifyMenu(submenu, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, id, text);
  }
  // The state is set by position on every call, whether or not the wording changed, because the
  // same wording can need a different state at the next opening.
  EnableMenuItem(submenu, static_cast<UINT>(position), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
}

void RewordFormatItems(HMENU menu, HMENU format, const MenuFacts& f) {
  bool one_curve = f.count == 1 && f.kind == OBJ_CURVE;
  // Special wording needs exactly one selected object, a curve. Two selected table curves give -1
  // here and bring back the ordinary wording.
  int curve_kind = one_curve ? CurveKindOf(f.first) : -1;
  UINT symbols = IDS_MENU_CURVE_SYMBOLS, labels = IDS_MENU_DATA_LABELS;
  // Every opening computes both ids anew, so a menu reworded for one curve returns to the defaults
  // for the next. A table curve puts row height at position 8 and column width at 9; a pie curve
  // changes only position 8.
  if (curve_kind == kTableCurve) {
    symbols = IDS_MENU_ROW_HEIGHT;
    labels = IDS_MENU_COLUMN_WIDTH;
  } else if (curve_kind == kPieCurve || curve_kind == kPieBubbleCurve) {
    symbols = IDS_MENU_SLICE_FORMAT;
  }
  Reword(menu, format, kSymbolsPosition, symbols, one_curve);
  Reword(menu, format, kLabelsPosition, labels, one_curve);
  bool text_part = f.editor || f.sel[OBJ_AXIS] || f.sel[OBJ_TEXT] || f.sel[OBJ_LEGEND] || f.sel[OBJ_CURVE];
  bool alignment = curve_kind == kTableCurve;
  UINT paragraph = alignment ? IDS_MENU_ALIGNMENT : IDS_MENU_PARAGRAPH;
  UINT other = alignment ? IDS_MENU_PARAGRAPH : IDS_MENU_ALIGNMENT;
  // This item is found by its id, not its position. It carries either the paragraph or the
  // alignment id, so if the unwanted one is present it is swapped; otherwise the menu already
  // reads correctly.
  if (HasCommandItem(menu, other)) {
    char text[kMenuTextLength] = "";
    LoadString(AppInstance(), paragraph, text, sizeof text);
    ModifyCommandItem(menu, other, paragraph, text);
  }
  // Enabled by the id wanted now, so this must come after the swap above. A table curve always
  // allows it.
  Enable(menu, paragraph, alignment || text_part || f.editingPoints);
}

void FileAndEditItems(HWND window, HMENU menu, ChartDoc* doc, const MenuFacts& f) {
  Enable(menu, IDM_SAVE, DocIsModified(doc));
  bool curve = f.kind == OBJ_CURVE;
  // Only the first selected object is considered, and its worksheet is looked up only if it is a
  // curve. The sheet stays null otherwise, which greys the Save Data item.
  Worksheet* sheet = curve ? DocGetWorksheet(doc, DocObjectWorksheet(doc, f.first, 0)) : nullptr;
  Enable(menu, IDM_SAVE_DATA, sheet && sheet->file_type == kDataFileNative);
  Enable(menu, IDM_SAVE_DATA_AS, curve);
  Enable(menu, IDM_SAVE_GALLERY_GRAPH, f.graphPart);
  bool paste = PasteAvailable();
  HWND draw = PageDrawWindow(window);
  HWND editor = f.editor ? GetDlgItem(draw, IDC_TEXT_EDITOR) : HWND();
  // An open editor answers for its own paste, which replaces the page's answer. Paste Special
  // belongs to the page alone and is greyed while editing.
  Enable(menu, IDM_PASTE, editor ? SendMessage(editor, kEditQuery, kQueryCanPaste, 0) != 0 : paste);
  Enable(menu, IDM_PASTE_SPECIAL, !f.editor && paste);
  // The caption and Explore Data tools copy nothing of the page.
  const int tool = CurrentTool();
  const bool copy_tool = tool != IDM_DRAW_CAPTION && tool != IDM_EXPLORE_DATA;
  Enable(menu, IDM_COPY, f.editor || (copy_tool && (f.selection || f.pages)));
  Enable(menu, IDM_CUT, f.editor || f.selection || f.pages);
  Enable(menu, IDM_CLEAR, f.editor || f.selection || f.pages);
  Enable(menu, IDM_EXPORT_PICTURE, f.selection);
  // This sets the undo item from the chart's own undo state, so it has to run before the editor's
  // answer below, which would otherwise be overwritten.
  UpdateChartUndoMenu(window, menu);
  // The open editor's own undo decides.
  if (editor) Enable(menu, IDM_UNDO, SendMessage(editor, kEditQuery, kQueryCanUndo, 0) != 0);
}

void ViewItems(HMENU menu, ChartDoc* doc, const MenuFacts& f) {
  for (UINT id = IDM_ZOOM_FIT; id <= IDM_ZOOM_100; ++id) {
    Enable(menu, id, true);
    // The zoom commands are consecutive and zoomMode is the offset from the first. Mode 0 checks
    // IDM_ZOOM_FIT and mode 1 checks the id after it.
    Check(menu, id, doc->zoomMode == id - IDM_ZOOM_FIT);
  }
  Enable(menu, IDM_ZOOM, !f.editor);
  const EditorViewFlags& flags = AppEditorViewFlags();
  const UINT windows[] = {IDM_TEXT_RULER, IDM_GREEK_SYMBOLS, IDM_MATH_SYMBOLS};
  // Kept in the same order as the ids in windows, since the loop pairs the two arrays by index.
  const uint16_t shown[] = {flags.textRuler, flags.greekSymbols, flags.mathSymbols};
  for (int i = 0; i < 3; ++i) {
    Enable(menu, windows[i], f.editor);
    // The check needs both an open editor and a flag of exactly 1, so a remembered setting shows
    // no mark while the item is greyed.
    Check(menu, windows[i], f.editor && shown[i] == 1);
  }
  Check(menu, IDM_TOOL_BAR, AppBarFlags() & BAR_TOOLBAR);
  Check(menu, IDM_MSG_BAR, AppBarFlags() & BAR_MSGBAR);
  Check(menu, IDM_DRAWING_TOOLS, AppBarFlags() & BAR_DRAWINGTOOLS);
}

void InsertAndArrangeItems(HMENU menu, ChartDoc* doc, const MenuFacts& f) {
  for (UINT id :
       {IDM_BACKDROP, IDM_DRAW_CAPTION, IDM_DRAW_ARC, IDM_DRAW_ARROW, IDM_DRAW_BEZIER, IDM_DRAW_CIRCLE, IDM_DRAW_LINE,
        IDM_DRAW_POLYLINE, IDM_DRAW_POLYGON, IDM_DRAW_RECTANGLE, IDM_DRAW_WEDGE, IDM_INSERT_PICTURE})
    Enable(menu, id, !f.editor);
  Enable(menu, IDM_INSERT_OBJECT, !f.editor && !DocIsEmbedded(doc));
  Enable(menu, IDM_SHOW_GUIDES, !f.editor);
  Enable(menu, IDM_SNAP_TO_GRID, !f.editor);
  // The check mark goes while the editor is open, though the document's option bit is left as it
  // is.
  Check(menu, IDM_SHOW_GUIDES, !f.editor && (doc->options & DOC_GUIDES));
  Check(menu, IDM_SNAP_TO_GRID, !f.editor && (doc->options & DOC_SNAP));
  for (UINT id : {IDM_BRING_TO_FRONT, IDM_SEND_TO_BACK, IDM_MOVE_FORWARD, IDM_MOVE_BACKWARD, IDM_MOVE, IDM_SIZE})
    Enable(menu, id, !f.editor && f.selection);
}

void FormatItems(HMENU menu, HMENU format, const MenuFacts& f) {
  // True when there is something to format: a selected object or a curve whose points are being
  // edited.
  bool any = f.first != HGLOBAL() || f.editingPoints;
  Enable(menu, IDM_STYLE,
         f.editingPoints || (f.first && (f.kind == OBJ_GRAPH || f.kind == OBJ_TEXT || f.kind == OBJ_ARROW ||
                                         f.kind == OBJ_LEGEND || f.kind == OBJ_AXIS || f.kind == OBJ_CURVE)));
  // During point editing the curve comes from the editing state, as the selection may not hold it.
  HGLOBAL edited_curve = f.editingPoints && AppPointEdit() ? AppPointEdit()->curve : f.first;
  Enable(menu, IDM_CLEAR_FORMAT, !f.editor && SelectedElementHasOverride(edited_curve));
  Enable(menu, IDM_COLOR, f.editor || f.first);
  bool fill = !f.editor && any;
  Enable(menu, IDM_FILL, fill);
  // These two items are reached by position in the Format submenu, so they follow fill separately
  // from the command ids below.
  for (int position : {kLineStylePosition, kFrameStylePosition})
    EnableMenuItem(format, static_cast<UINT>(position), MF_BYPOSITION | (fill ? MF_ENABLED : MF_GRAYED));
  const CurrentAttrs& current = AppCurrentAttrs();
  for (UINT id = IDM_FRAME_NONE; id <= IDM_FRAME_RAISED; ++id) {
    Enable(menu, id, fill);
    // The frame commands run in the order of the frameStyle values, so style 0 checks
    // IDM_FRAME_NONE. The mark shows the current attributes, and only while the items are enabled.
    Check(menu, id, fill && current.frameStyle == id - IDM_FRAME_NONE);
  }
  bool text_part =
      f.editor || f.sel[OBJ_AXIS] || f.sel[OBJ_TEXT] || f.sel[OBJ_LEGEND] || f.sel[OBJ_CURVE] || f.editingPoints;
  Enable(menu, IDM_CHARACTER, text_part);
  // Position raises or lowers the editor's selection: it has nothing to do without one.
  Enable(menu, IDM_POSITION, f.editor);
  Enable(menu, IDM_DROP_SHADOW, f.sel[OBJ_TEXT]);
  Check(menu, IDM_DROP_SHADOW, IsTextShadowed(f.first));
  Enable(menu, IDM_TRANSPARENT, any);
  Check(menu, IDM_TRANSPARENT, current.transparent == 1);
  Enable(menu, IDM_NUMBERS, f.sel[OBJ_LEGEND] || f.sel[OBJ_AXIS] || f.sel[OBJ_CURVE]);
}

void AxisTitleItem(HMENU menu, const MenuFacts& f) {
  bool one_axis = !f.editor && f.count == 1 && f.kind == OBJ_AXIS;
  // The two questions differ only in the flag: the answer for 0 decides whether the item is
  // enabled, the answer for 1 whether it reads as edit or add.
  const bool titled = one_axis && IsTitledAxis(f.first, 0);
  const bool has_title = one_axis && IsTitledAxis(f.first, 1);
  UINT want = one_axis && has_title ? IDS_MENU_EDIT_AXIS_TITLE : IDS_MENU_ADD_AXIS_TITLE;
  char text[kMenuTextLength] = "";
  LoadString(AppInstance(), want, text, sizeof text);
  // The command id stays the same and only the text changes, so the command handler sees one
  // command for both wordings.
  ModifyCommandItem(menu, IDM_ADD_AXIS_TITLE, IDM_ADD_AXIS_TITLE, text);
  Enable(menu, IDM_ADD_AXIS_TITLE, one_axis && titled);
}

void GraphItems(HMENU menu, ChartDoc* doc, const MenuFacts& f) {
  Enable(menu, IDM_ROTATE_GRAPH, f.graphPart);
  const bool exploring = CurrentTool() == IDM_EXPLORE_DATA;
  // While exploring, the item stays enabled so that it can be chosen again, which switches the
  // tool off (see SetCurrentTool). The curve search then isn't needed and is skipped.
  Enable(menu, IDM_EXPLORE_DATA, exploring || (!f.editor && FindEditableCurve(doc, nullptr)));
  Check(menu, IDM_EXPLORE_DATA, exploring);
  Enable(menu, IDM_RECALC_DATA, ProcessPageCurves(doc, 0) != 0);
  Enable(menu, IDM_ADD_GRAPH, !f.editor);
  for (UINT id : {IDM_ADD_AXIS, IDM_ADD_DATA, IDM_ADD_LEGEND}) Enable(menu, id, !f.editor && f.graphPart);
  Enable(menu, IDM_ADD_FORMULA, !f.editor && f.sel[OBJ_GRAPH]);
  bool data = !f.editor && (f.sel[OBJ_GRAPH] || f.sel[OBJ_CURVE]);
  Enable(menu, IDM_CHANGE_DATA, data);
  Enable(menu, IDM_TRANSPOSE_DATA, data);
  HGLOBAL graph;
  // Only the answer matters here; the graph found is not used.
  Enable(menu, IDM_CHANGE_GRAPH, FindSelectedGraph(doc, &graph));
  Enable(menu, IDM_EDIT_PROCESSING,
         !f.editor && f.kind == OBJ_CURVE && CurveGetProcessKind(PageObjGetData(f.first)) != 0);
  AxisTitleItem(menu, f);
}

}  // namespace

// Works on the current chart window. The frame argument is not used, because the maximized state
// comes from the MDI client's active child.
void UpdateChartMenus(HWND /*frame*/, HMENU menu) {
  HWND window = AppCurrentChart();
  BOOL maximized = FALSE;
  ActiveMdiChild(&maximized);
  UpdateChartMenusOf(window, DocOfChartWindow(window), menu, maximized);
}

void UpdateChartMenusOf(HWND window, ChartDoc* doc, HMENU menu, bool maximized) {
  // Without a document the menu keeps whatever state it had.
  if (!doc || !menu) return;
  MenuFacts f = GatherFacts(window, doc);
  // A maximized MDI child puts its system menu at the front of the menu bar, moving every popup
  // along by one. Format is then at position 5 instead of 4.
  HMENU format = GetSubMenu(menu, kFormatMenu + (maximized ? 1 : 0));
  FileAndEditItems(window, menu, doc, f);
  ViewItems(menu, doc, f);
  InsertAndArrangeItems(menu, doc, f);
  FormatItems(menu, format, f);
  if (format) RewordFormatItems(menu, format, f);
  GraphItems(menu, doc, f);
}

void RegisterChartMenus() { AppChildHandlers().chartMenus = UpdateChartMenus; }
