/*
 * Keeps the tool bar in step with the active page. SyncToolbarWithSelection picks the source,
 * either the point being edited or the first selected object, and makes its attributes the
 * program's current ones. ShowAttrsOnToolbar then sends those shared values to the bar, one
 * message for each toggle or field. Zoom takes its own path through UpdateToolbarZoom.
 * RegisterToolbarState puts the two attribute functions into the service tables through which
 * other code can call them.
 */
#include "shell/ToolbarState.h"

#include <cstdlib>
#include <cstring>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/MessageWindows.h"
#include "base/TaggedRecord.h"
#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "chart/TextEdit.h"
#include "dialogs/CurrentAttrs.h"
#include "dialogs/ElementAttrs.h"
#include "res/misc.h"
#include "shell/ChartCommandTargets.h"
#include "shell/FrameProcs.h"
#include "shell/FrameServices.h"
#include "shell/PageWindow.h"
#include "shell/PointEdit.h"
#include "text/StoredText.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr int kBoldWeight = 700;
constexpr int kNoZoom = -1;

void SendToToolbar(UINT id, LPARAM value) {
  // SendMessage returns after the bar has handled the value, so a pointer passed in it need only
  // be valid during the call. Without a tool bar the value is dropped.
  if (HWND bar = GetDlgItem(AppFrame(), IDC_TOOL_BAR)) SendMessage(bar, WM_TOOLBAR_SETSTATE, id, value);
}

// The kinds whose kind data begins with the attribute block the tool bar
// shows as it is.
bool ShowsOwnBlock(int kind) {
  // Curves and texts answer false, because TakeObjectAttrs reads each of them in its own way.
  switch (kind) {
    case OBJ_GRAPH: case OBJ_ARROW: case OBJ_FRAME: case OBJ_LEGEND: case OBJ_AXIS:
    case OBJ_BACKDROP: case OBJ_POLYGON: case OBJ_ARC: case OBJ_OLE: return true;
    default: return false;
  }
}

// The formats of a stored text's first run (the records at position 0, the
// first of each type) become the current font, character extras and paragraph records.
void TakeFirstRunFormat(const TextData& stored) {
  const HGLOBAL runs = HGLOBAL::FromWord(stored.runs);
  const uint32_t declared = stored.count2;
  // The stored count is capped at the size of the memory block, so the walk over the records
  // cannot run past its end.
  const uint32_t length = runs ? std::min<uint32_t>(declared, GlobalSize(runs)) : 0;
  if (length == 0) return;
  DataLock<uint8_t> bytes(runs);
  if (!bytes) return;
  CurrentTextAttrs& a = AppCurrentTextAttrs();
  bool seen[5] = {};
  bool firstRun = true;
  ForEachStoredRecord(bytes.get(), length, [&](WORD type, int32_t position, const uint8_t* data) {
    // Once a record with another position turns up, firstRun stays false. With positions 0, 0, 12,
    // 0 the first two records are considered and the last is ignored.
    firstRun = firstRun && position == 0;
    // The test on the type comes before seen is indexed, which keeps the index within its five
    // entries. A type that does not occur leaves its current value as it was.
    if (!firstRun || type > 4 || seen[type]) return;
    seen[type] = true;
    const uint32_t n = StoredRecordLength(type);
    switch (type) {
      case kRecordLayout: std::memcpy(&a.layout, data, n); break;
      case kRecordFormat: std::memcpy(&a.format, data, n); break;
      case kRecordFont: std::memcpy(&a.font, data, n); break;
      case kRecordChar: std::memcpy(&a.charFormat, data, n); break;
      default: break;
    }
  });
}

void TakeCurveElement(ChartDoc* doc, HGLOBAL object) {
  ElementKey key;
  {
    ObjectLock lock(object);
    if (!lock) return;
    // The key is copied out so that the object's lock ends before its data is fetched and locked.
    key = ElementKey{static_cast<int16_t>(lock->selKind), lock->selSeries, lock->selPoint,
                     static_cast<uint8_t>(lock->selSide)};
  }
  HGLOBAL data = PageObjGetData(object);
  // A block smaller than the record is refused, since reading it as a CurveRecord would run past
  // its end.
  if (!data || GlobalSize(data) < sizeof(CurveRecord)) return;
  ElementAttrs element{};
  {
    DataLock<CurveRecord> curve(data);
    if (!curve) return;
    GetElementAttrs(doc, curve.get(), key.part, key.series, key.point, key.side, &element);
  }
  SetCurrentAttrs(doc, element.attrs);
}

// The attribute block at the head of an object's kind data.
bool ReadOwnBlock(HGLOBAL object, StyleAttrs* out) {
  HGLOBAL data = PageObjGetData(object);
  // On any failure the answer is false and the output is left untouched.
  if (!data || GlobalSize(data) < sizeof(StyleAttrs)) return false;
  DataLock<StyleAttrs> block(data);
  if (!block) return false;
  *out = *block;
  return true;
}

// An axis selected on its title shows the title's block and its first run.
void TakeAxisTitle(ChartDoc* doc, HGLOBAL axis) {
  HGLOBAL data = PageObjGetData(axis);
  if (!data || GlobalSize(data) < sizeof(AxisRecord)) return;
  StyleAttrs block;
  TextData title;
  {
    DataLock<AxisRecord> locked(data);
    if (!locked) return;
    // The block and the title are copied and the lock ends before the current attributes change.
    // The copied title still refers to the axis's own runs, which TakeFirstRunFormat locks for
    // itself.
    block = locked->titleAttrs;
    title = locked->title;
  }
  SetCurrentAttrs(doc, block);
  TakeFirstRunFormat(title);
}

void TakeObjectAttrs(ChartDoc* doc, HGLOBAL object) {
  const int kind = PageObjGetKind(object);
  StyleAttrs block;
  // The title case must come first: OBJ_AXIS also passes ShowsOwnBlock, which would show the
  // axis's attributes instead.
  if (kind == OBJ_AXIS && PageObjGetDisplayKind(object) == DISPLAY_AXIS_TITLE) {
    TakeAxisTitle(doc, object);
  } else if (kind == OBJ_CURVE) {
    TakeCurveElement(doc, object);
  } else if (kind == OBJ_TEXT) {
    HGLOBAL data = PageObjGetData(object);
    if (!data || GlobalSize(data) < sizeof(TextRecord)) return;
    TextRecord rec;
    {
      DataLock<TextRecord> locked(data);
      if (!locked) return;
      rec = *locked;
    }
    SetCurrentAttrs(doc, rec.attrs);
    TakeFirstRunFormat(rec.textData);
  } else if (ShowsOwnBlock(kind) && ReadOwnBlock(object, &block)) {
    SetCurrentAttrs(doc, block);
  }
}

}  // namespace

void UpdateToolbarZoom(ChartDoc* doc) {
  int percent = kNoZoom;
  if (doc) {
    // The pair is stored unsigned but read as signed 16-bit numbers. A pair of 3 over 2 shows 150,
    // and 2 over 3 shows 67 because MulDiv rounds. A zero denominator shows the same as no
    // document.
    const int num = static_cast<int16_t>(doc->zoomNum), den = static_cast<int16_t>(doc->zoomDen);
    percent = den != 0 ? MulDiv(100, num, den) : kNoZoom;
  }
  SendToToolbar(IDC_TOOLBAR_ZOOM, percent);
}

void ShowAttrsOnToolbar() {
  const CurrentAttrs& a = AppCurrentAttrs();
  const CurrentTextAttrs& text = AppCurrentTextAttrs();
  const uint8_t align = text.layout.alignment;
  SendToToolbar(IDM_FILL_SWITCH, a.filled != 0);
  // One style number drives three toggles, so at most one is on; a value outside 1 to 3 turns them
  // all off.
  SendToToolbar(IDM_FRAME_SINGLE, a.frameStyle == 1);
  SendToToolbar(IDM_FRAME_OFFSET, a.frameStyle == 2);
  SendToToolbar(IDM_FRAME_RAISED, a.frameStyle == 3);
  SendToToolbar(IDC_TOOLBAR_FONT_NAME, reinterpret_cast<LPARAM>(&text.font));
  // A GDI font height may be negative, so the bar gets its absolute value.
  SendToToolbar(IDC_TOOLBAR_FONT_SIZE, std::abs(static_cast<int>(text.font.lfHeight)));
  SendToToolbar(IDC_TOOLBAR_COLOR, static_cast<LPARAM>(text.charFormat.color));
  SendToToolbar(IDM_BOLD, text.font.lfWeight >= kBoldWeight);
  SendToToolbar(IDM_ITALIC, text.font.lfItalic != 0);
  SendToToolbar(IDM_UNDERLINE, text.font.lfUnderline != 0);
  // The alignment codes do not follow the order of the buttons: 0 is left, 1 right, 2 justified
  // and 3 centred.
  SendToToolbar(IDM_ALIGN_LEFT, align == 0);
  SendToToolbar(IDM_ALIGN_CENTRE, align == 3);
  SendToToolbar(IDM_ALIGN_RIGHT, align == 1);
  SendToToolbar(IDM_ALIGN_JUSTIFY, align == 2);
}

void SyncToolbarWithSelection() {
  if (GetActiveTextEditor()) return;
  HWND child = ActiveMdiChild();
  ChartDoc* doc = child && ChildKind(child) == KIND_CHART ? PageWindowDoc(child) : nullptr;
  // A point being edited goes before the selection.
  if (doc && AppPointEdit()) {
    StyleAttrs edited;
    GetEditPointAttrs(AppPointEdit(), &edited);
    SetCurrentAttrs(doc, edited);
  } else if (doc) {
    // Just the first selected object counts. With an empty selection the current attributes stay,
    // and they are still sent below.
    if (HGLOBAL first = DocSelectionList(doc)) TakeObjectAttrs(doc, HandleListItem(first));
  }
  ShowAttrsOnToolbar();
}

void RegisterToolbarState() {
  AppFrameServices().showAttrsOnToolbar = ShowAttrsOnToolbar;
  AppChartCommandTargets().showAttrsOnToolbar = ShowAttrsOnToolbar;
  AppFrameServices().syncToolbarWithSelection = SyncToolbarWithSelection;
}
