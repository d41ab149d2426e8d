// What the axis title bar does with the title: loads it into its editor,
// stores it back into the axis, and formats the editor's selection from
// its buttons; and Add Axis Title, which gives it the axis.
#include <cstring>
#include <new>

#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/TaggedRecord.h"
#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/PageChanged.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "dialogs/AxisTitle.h"
#include "res/misc.h"
#include "res/textdlg.h"
#include "shell/AxisTitleBarParts.h"
#include "shell/ChartCommandTargets.h"
#include "shell/FrameServices.h"
#include "shell/PageWindow.h"
#include "shell/TextBar.h"
#include "text/StoredText.h"
#include "text/StoryEdit.h"
#include "text/StoryTransfer.h"
#include "text/TextDialogs.h"
#include "text/editor/TextEditor.h"
#include "text/editor/TextFormatCommands.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

// Moves an axis title between its AxisRecord and the text editor inside the bar, with one
// AxisTitleRequest carrying the axis and the state of the format buttons. StartAddAxisTitle builds
// the request and hands it to the bar, LoadAxisTitleIntoBar fills the editor from the axis,
// TextBarButton acts on a pressed button, and StoreAxisTitleFromBar writes the text back. Font,
// Greek and offset changes reach the editor as a record with a mask, after a snapshot message. A
// new position or style marks the page changed and then runs Preview, which stores the text before
// it asks for a redraw.
constexpr int16_t kRaise = 60;  // twips of superscript and subscript

HWND EditorOf(HWND bar) { return GetDlgItem(bar, IDC_TEXT_EDITOR); }

bool IsAxis(const AxisTitleRequest* r) { return r && r->axis && PageObjGetKind(r->axis) == OBJ_AXIS; }

// Sets all bits of one mask field, which selects that field of the record; fields left at zero in
// the mask are not applied.
template <class T>
void Touch(T* field) {
  std::memset(field, 0xFF, sizeof *field);
}

// The request is on this stack frame and holds bare pointers, so it must be sent, not posted: the
// editor has to finish with it before this returns.
void Apply(HWND bar, UINT id, const void* record, const void* mask) {
  const EditorFormatRequest request{record, mask};
  SendMessage(EditorOf(bar), WM_COMMAND, id, PtrToLParam(&request));
}

// The Greek button: the Symbol face on the selection, or back to the face
// it replaced (the default font when it was Symbol already).
void ToggleBarSymbolFont(HWND bar, AxisTitleRequest* r) {
  HWND editor = EditorOf(bar);
  r->greek = !r->greek;
  SendMessage(editor, kEditControl, kControlSnapshot, 0);
  FontRecord font;
  if (r->greek) {
    TextFormatQuery query{};
    SendMessage(editor, kEditControl, kControlFormats, PtrToLParam(&query));
    // The face is compared without regard to case. When the selection is Symbol already nothing is
    // remembered, so the next press cannot bring Symbol back as the replaced face.
    r->remembered = lstrcmpi(query.font.lfFaceName, "Symbol") != 0;
    if (r->remembered) r->font = query.font;
    InitSymbolFont(&font);
  } else if (r->remembered) {
    font = r->font;
  } else {
    InitDefaultFont(&font);
  }
  // Only face, character set and pitch are selected, so size, weight and slant survive the switch.
  // The character set must go with the face, because Symbol uses a different one from ordinary
  // text faces.
  FontRecord mask{};
  Touch(&mask.lfFaceName);
  Touch(&mask.lfCharSet);
  Touch(&mask.lfPitchAndFamily);
  Apply(bar, IDM_EDITOR_APPLY_FONT, &font, &mask);
}

// The two switches exclude each other. With superscript on, pressing subscript turns subscript on
// and superscript off, giving -60; pressing subscript again leaves both off, giving 0, the
// baseline.
void SetBarVerticalOffset(HWND bar, AxisTitleRequest* r, bool super) {
  bool& on = super ? r->superscript : r->subscript;
  on = !on;
  (super ? r->subscript : r->superscript) = false;
  SendMessage(EditorOf(bar), kEditControl, kControlSnapshot, 0);
  CharFormat format{}, mask{};
  format.verticalOffset = r->superscript ? kRaise : r->subscript ? -kRaise : 0;
  Touch(&mask.verticalOffset);
  Apply(bar, IDM_EDITOR_APPLY_CHAR, &format, &mask);
}

void BarFontDialog(HWND bar) {
  CurrentTextAttrs& current = AppCurrentTextAttrs();
  FontRecord font = current.font;
  COLORREF colour = current.charFormat.color;
  HWND focus = GetFocus();
  const int chosen = ChooseFontDialog(bar, &font, &colour, nullptr);
  if (focus && IsWindow(focus)) SetFocus(focus);
  if (!chosen) return;
  // The snapshot waits until the dialog is accepted, so a cancelled dialog leaves the editor and
  // the current attributes as they were. It precedes both the colour and the font change.
  SendMessage(EditorOf(bar), kEditControl, kControlSnapshot, 0);
  CharFormat format{}, mask{};
  format.color = colour;
  Touch(&mask.color);
  Apply(bar, IDM_EDITOR_APPLY_CHAR, &format, &mask);
  FontRecord all;
  std::memset(&all, 0xFF, sizeof all);
  Apply(bar, IDM_EDITOR_APPLY_FONT, &font, &all);
  current.font = font;
  current.charFormat.color = colour;
}

// The position buttons: 103 the beginning (1), 104 centred (0), 105 the end (2).
int PositionOfButton(int id) { return id == IDC_BAR_AT_BEGIN ? 1 : id == IDC_BAR_AT_END ? 2 : 0; }

void SetAxisTitlePosition(HWND bar, AxisTitleRequest* r, int id) {
  if (!IsAxis(r)) return;
  const uint8_t position = static_cast<uint8_t>(PositionOfButton(id));
  bool changed;
  {
    // The lock ends with this block, before ShowTitlePosition and Preview lock the same record for
    // themselves.
    DataLock<AxisRecord> a(PageObjGetData(r->axis));
    if (!a) return;
    changed = a->titlePosition != position;
    a->titlePosition = position;
  }
  ShowTitlePosition(bar, r);
  // The buttons are refreshed even when the position is the same, but the page is then neither
  // marked changed nor stored again.
  if (!changed) return;
  SendMessage(bar, kBarControl, 3, 0);
  SendMessage(bar, WM_COMMAND, IDC_BAR_PREVIEW, 0);
}

}  // namespace

void ShowTitlePosition(HWND bar, AxisTitleRequest* r) {
  if (!IsAxis(r)) return;
  DataLock<AxisRecord> a(PageObjGetData(r->axis));
  if (!a) return;
  for (int id : {IDC_BAR_AT_BEGIN, IDC_BAR_AT_CENTRE, IDC_BAR_AT_END})
    SendDlgItemMessage(bar, id, WM_COMMAND, PositionOfButton(id) == a->titlePosition ? 1 : 0, 0);  // not an id
}

void LoadAxisTitleIntoBar(HWND bar, AxisTitleRequest* r) {
  if (!IsAxis(r)) return;
  HWND editor = EditorOf(bar);
  DataLock<AxisRecord> a(PageObjGetData(r->axis));
  if (!a || !editor) return;
  FontRecord font;
  COLORREF colour = 0;
  InitDefaultFont(&font);
  DocGetFont(PageObjGetDoc(r->axis), a->titleAttrs.font, &font, &colour);
  CharFormat format;
  InitTextColorRecord(&format);
  format.color = colour;
  SendMessage(editor, kEditControl, kControlDefaultFont, PtrToLParam(&font));
  SendMessage(editor, kEditControl, kControlDefaultChar, PtrToLParam(&format));
  // This passes a pointer into the locked axis record, which stays valid because the lock is held
  // to the end of the function.
  SendMessage(editor, kEditControl, kControlDefaultLayout, PtrToLParam(&a->titleAttrs.paragraph));
  HGLOBAL text = HGLOBAL::FromWord(a->title.text), runs = HGLOBAL::FromWord(a->title.runs);
  DataLock<const char> t(text);
  DataLock<const uint8_t> records(runs);
  // A block that is absent or cannot be locked gives a null pointer, and its length is forced to 0
  // to match, whatever the record says.
  const StoredTextSource source{t.get(), records.get(), t ? a->title.length : 0, records ? a->title.count2 : 0};
  SendMessage(editor, kEditControl, kControlReplace, PtrToLParam(&source));
}

// The new title's blocks are filled before the old ones go: without memory
// for them the old title stays.
int StoreAxisTitleFromBar(HWND bar, AxisTitleRequest* r) {
  if (!IsAxis(r)) return 0;
  HWND editor = EditorOf(bar);
  int32_t sizes[2] = {0, 0};
  SendMessage(editor, kEditControl, kControlMeasure, PtrToLParam(sizes));
  // GHND clears the block and one byte is added, so the text stays terminated: 5 characters get 6
  // bytes, the last 0. An empty title gets no block and a null handle.
  HGLOBAL text = sizes[0] > 0 ? GlobalAlloc(GHND, static_cast<DWORD>(sizes[0]) + 1) : HGLOBAL();
  HGLOBAL runs = sizes[1] > 0 ? GlobalAlloc(GHND, static_cast<DWORD>(sizes[1]) + 1) : HGLOBAL();
  if ((sizes[0] > 0 && !text) || (sizes[1] > 0 && !runs)) {
    if (text) GlobalFree(text);
    if (runs) GlobalFree(runs);
    NoMemoryMessage();
    return 0;
  }
  TextExportRequest request{};
  request.length = sizes[0];
  {
    DataLock<char> t(text);
    DataLock<uint8_t> rec(runs);
    request.text = t.get();
    request.records = rec.get();
    request.textRoom = sizes[0];
    request.recordRoom = sizes[1];
    if (sizes[0] > 0) SendMessage(editor, kEditControl, kControlExport, PtrToLParam(&request));
  }
  DataLock<AxisRecord> a(PageObjGetData(r->axis));
  // The new blocks still belong to this function here, so they are freed. Once their handles are
  // stored below, the axis owns them.
  if (!a) {
    if (text) GlobalFree(text);
    if (runs) GlobalFree(runs);
    return 0;
  }
  FreeTextData(&a->title);
  a->title.length = static_cast<uint32_t>(request.textWritten);
  a->title.count2 = static_cast<uint32_t>(request.recordWritten);
  a->title.text = text.Word();
  a->title.runs = runs.Word();
  NotifyObjectChanged(r->axis);
  return 1;
}

void TextBarButton(HWND bar, AxisTitleRequest* r, int id) {
  switch (id) {
    case IDC_BAR_AT_BEGIN:
    case IDC_BAR_AT_CENTRE:
    case IDC_BAR_AT_END: SetAxisTitlePosition(bar, r, id); break;
    case IDC_BAR_FONT: BarFontDialog(bar); break;
    case IDC_BAR_GREEK: ToggleBarSymbolFont(bar, r); break;
    case IDC_BAR_SUPER:
    case IDC_BAR_SUB: SetBarVerticalOffset(bar, r, id == IDC_BAR_SUPER); break;
    case IDC_BAR_PARAGRAPH: ParagraphFormatCommand(bar); break;
    case IDC_BAR_STYLE:
      if (IsAxis(r) && RunAxisTitleDialog(bar, PageObjGetData(r->axis))) {
        ShowTitlePosition(bar, r);
        SendMessage(bar, kBarControl, 3, 0);
        SendMessage(bar, WM_COMMAND, IDC_BAR_PREVIEW, 0);
      }
      break;
    case IDC_BAR_PREVIEW:
      if (StoreAxisTitleFromBar(bar, r)) SendMessage(bar, kBarControl, 2, 0);
      break;
    default: return;
  }
  // Each handled button ends by giving the focus back to the editor so typing can go on; an
  // unknown id returns earlier and leaves the focus alone.
  SetFocus(EditorOf(bar));
}

int StartAddAxisTitle(HWND window) {
  EndCurrentTool();
  if (auto end = AppFrameServices().endActivePageModes) end();
  ChartDoc* doc = PageWindowDoc(window);
  HGLOBAL first = doc ? HandleListItem(DocSelectionList(doc)) : HGLOBAL();
  if (!first || PageObjGetKind(first) != OBJ_AXIS) return 0;
  auto* r = new (std::nothrow) AxisTitleRequest{};
  if (!r) {
    NoMemoryMessage();
    return 0;
  }
  r->axis = first;
  std::strcpy(r->caption, "Axis Title");
  ClearSelection(window);
  if (HWND bar = GetDlgItem(window, IDC_TEXT_BAR)) {
    // The bar may still hold another axis's title, so its text is stored before the new request
    // takes its place.
    SendMessage(bar, kBarControl, 1, 0);
    if (SendMessage(bar, kBarControl, 0, PtrToLParam(r))) return 1;
  } else if (CreateTextBar(window, r)) {
    return 1;
  }
  // Reached when the bar refused the request or could not be created; ownership has not passed, so
  // the request is freed here.
  delete r;
  return 0;
}

void RegisterAxisTitleBar() { AppChartCommandTargets().startAddAxisTitle = StartAddAxisTitle; }
