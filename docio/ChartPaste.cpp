/*
 * Rebuilds objects from a clipboard stream inside a target document and re-points what they refer
 * to. PasteClipboardObjects picks the stream and the document its indexes belong to, PasteStream
 * checks and walks the records, PasteRecord inserts each object, and FixUpPasted copies the
 * styles, fonts, formats, pictures, worksheets and plots they use into the target. The index maps
 * live for one paste, so things shared in the source stay shared. PasteChartObjectsFrom adds the
 * paste count and the new selection, while CarryObjectsOver takes the same path without either.
 */
#include "docio/ChartPaste.h"

#include <cstring>
#include <memory>
#include <vector>

#include "base/Abort.h"
#include "base/HandleList.h"
#include "base/LittleEndian.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "base/StyleRef.h"
#include "chart/ChartDoc.h"
#include "chart/DocRegistry.h"
#include "chart/ObjectList.h"
#include "chart/PageEdits.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/Selection.h"
#include "chart/SelectionOps.h"
#include "dialogs/StyleRefs.h"
#include "docio/ChartClipboard.h"
#include "docio/DocumentFile.h"
#include "docio/ObjectRecords.h"
#include "docio/WorksheetSection.h"
#include "gfx/FillStyle.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStyle.h"
#include "gfx/LineStylePool.h"
#include "res/graphdlg.h"
#include "res/oledlg.h"
#include "sheet/NumberFormat.h"
#include "sheet/Worksheet.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/user.h"
#include "win/user/Clipboard.h"

namespace {

constexpr int kMaxIndex = 255;     // references are one byte
constexpr int kPasteOffset = 360;  // twips right and down per paste
constexpr long kStreamVersion = 300001;

// One fix-up's map with what went wrong in it.
struct PasteMap : IndexMap {
  PasteMap(ChartDoc* source, ChartDoc* target) : IndexMap(source, target) {}
  bool failed = false;
};

// The mapped index of `index`, copying the entry on first sight; -1 when it
// cannot be carried over.
int MapIndex(PasteMap* map, int index, int (*copy)(ChartDoc*, ChartDoc*, int)) {
  // The first object using entry 4 has it copied and the pair remembered; later ones get the same
  // target index. A result above 255 is refused because a reference stores one byte.
  int mapped = 0;
  if (IndexMapLookup(index, &mapped, map)) return mapped;
  mapped = copy(map->source, map->target, index);
  if (mapped < 0 || mapped > kMaxIndex || !IndexMapAdd(index, mapped, map)) return -1;
  return mapped;
}

int MapRef(StyleRef* ref, void* context, int (*copy)(ChartDoc*, ChartDoc*, int)) {
  auto* map = static_cast<PasteMap*>(context);
  if (!ref || !map) return 0;
  if (!(ref->flags & kRefSet)) return 1;
  int mapped = MapIndex(map, ref->index, copy);
  if (mapped < 0) {
    map->failed = true;
    // Index 0 stands in when the entry could not be copied, and the map remembers the failure for
    // the warning at the end.
    mapped = 0;
  }
  if (mapped != ref->index) {
    ref->index = static_cast<uint8_t>(mapped);
    ref->flags |= kRefWriteBack;
  }
  return 1;
}

// ---- The stream -----------------------------------------------------------------------

struct PasteRun {
  ChartDoc* doc;
  HGLOBAL pasted;          // HandleList of the objects made
  HGLOBAL graph;           // the graph legends, axes and curves join
  bool graphMark = false;  // only graph parts since the last pasted graph
  bool selectionLooked = false;
  int targetNumber = 0;
  // -1 until a record has been read, so the first one does not move on to a new page.
  int lastSourcePage = -1;
};

bool NeedsGraph(int kind) { return kind == OBJ_LEGEND || kind == OBJ_AXIS || kind == OBJ_CURVE; }

HGLOBAL SelectedGraph(ChartDoc* doc) {
  for (HGLOBAL node = DocSelectionList(doc); node; node = HandleListNext(node)) {
    HGLOBAL o = HandleListItem(node);
    if (IsGraphPart(PageObjGetKind(o))) return DocOwningGraph(doc, o);
  }
  return HGLOBAL();
}

void OffsetObject(HGLOBAL object, int count) {
  ViewParams view;
  if (count <= 0 || !PageObjGetViewParams(object, &view)) return;
  // y runs upwards, so the second paste, with count 2, adds 720 twips to x and subtracts 720 from
  // y to go right and down.
  view.originX = view.originX + kPasteOffset * count;
  view.originY = view.originY - kPasteOffset * count;
  PageObjSetViewParams(object, view);
}

enum class RecordResult { Made, Skipped, Failed };

RecordResult PasteRecord(PasteRun* run, const uint8_t* header, const uint8_t* body, int32_t length, int pages,
                         int count) {
  const int kind = header[3];
  if (NeedsGraph(kind) && !run->graph) {
    // The selection is searched once at most, and only when the stream brought no graph before
    // this part.
    if (!run->selectionLooked) run->graph = SelectedGraph(run->doc);
    run->selectionLooked = true;
    if (!run->graph) {
      MessageBoxId(AppFrame(), MB_ICONEXCLAMATION, IDS_PASTE_NO_GRAPH);
      return RecordResult::Skipped;
    }
  }
  const int source_page = GetU16(header);
  // Copied pages become consecutive: records from source pages 2, 2, 5 land on target, target,
  // target + 1. This needs the records of one page to stand together.
  if (pages && run->lastSourcePage >= 0 && source_page != run->lastSourcePage) ++run->targetNumber;
  run->lastSourcePage = source_page;
  DocStream s;
  s.memory = {const_cast<uint8_t*>(body), const_cast<uint8_t*>(body) + length};
  s.version = kStreamVersion;
  HGLOBAL object =
      ReadObjectAfterHeader(&s, run->doc, header, DocPageIndexOfNumber(run->doc, run->targetNumber), 0, kStreamMemory);
  if (!object) return RecordResult::Skipped;
  if (!DocInsertObject(run->doc, object)) return RecordResult::Failed;
  if (!HandleListAppend(&run->pasted, object)) return NoMemoryMessage(), RecordResult::Failed;
  if (!pages) OffsetObject(object, count);
  if (kind == OBJ_GRAPH) {
    run->graph = object;
    run->graphMark = true;
  } else if (!NeedsGraph(kind)) {
    run->graphMark = false;
  } else if (!run->graphMark) {
    // Directly behind its own graph a part is already in place: graph, axis, curve needs no move.
    // In graph, text, curve the text cleared the mark, so the curve is moved into the group, as is
    // a part joining a selected graph.
    PlaceInGraphGroup(run->doc, run->graph, object);
  }
  return RecordResult::Made;
}

// ---- Fix-ups ---------------------------------------------------------------------------

struct FixUps {
  FixUps(ChartDoc* source, ChartDoc* target)
      : lines(source, target),
        fills(source, target),
        fonts(source, target),
        formats(source, target),
        pictures(source, target),
        sheets(source, target),
        plots(source, target) {}
  // One map per table, since the same index means another entry in each.
  PasteMap lines, fills, fonts, formats, pictures, sheets, plots;
  bool failed() const {
    return lines.failed || fills.failed || fonts.failed || formats.failed || pictures.failed || sheets.failed ||
           plots.failed;
  }
};

void FixCurveSheet(HGLOBAL data, int side, PasteMap* sheets) {
  const int index = side ? CurveGetOutputSheet(data) : CurveGetSourceSheet(data);
  if (index < 0) return;
  const int mapped = MapIndex(sheets, index, PasteCopyWorksheet);
  // A source worksheet that cannot come along is worth saying; a processed
  // side is made again from it.
  if (mapped < 0) {
    if (side == 0) sheets->failed = true;
    return;
  }
  if (side)
    CurveSetOutputSheet(data, mapped);
  else
    CurveSetSourceSheet(data, mapped);
}

void FixFunctionPlot(HGLOBAL data, PasteMap* plots) {
  DataLock<CurveRecord> curve(data);
  if (!curve || !(curve->curveFlags & CURVE_FUNCTION_PLOT)) return;
  int mapped = 0;
  // Not done through MapIndex, because a plot index has 16 bits and the limit of 255 does not
  // apply. With no copy slot or a failed copy the curve loses the flag, and no failure is
  // recorded.
  if (!IndexMapLookup(curve->functionPlot, &mapped, plots)) {
    auto copy = AppPasteSlots().pasteCopyFunctionPlot;
    mapped = copy ? copy(plots->source, plots->target, curve->functionPlot) : -1;
    if (mapped >= 0) IndexMapAdd(curve->functionPlot, mapped, plots);
  }
  if (mapped < 0)
    curve->curveFlags &= static_cast<uint8_t>(~CURVE_FUNCTION_PLOT);
  else
    curve->functionPlot = static_cast<uint16_t>(mapped);
}

void FixUpObject(HGLOBAL object, FixUps* f) {
  VisitLineStyleRefs(object, 0, 0, MapLineStyleRef, &f->lines);
  VisitFillStyleRefs(object, 0, 0, MapFillStyleRef, &f->fills);
  VisitFontRefs(object, 0, 0, MapFontRef, &f->fonts);
  VisitNumberFormatRefs(object, 0, 0, MapNumberFormatRef, &f->formats);
  VisitPictureRefs(object, 0, 1, 0, MapPictureRef, &f->pictures);
  if (PageObjGetKind(object) != OBJ_CURVE) return;
  HGLOBAL data = PageObjGetData(object);
  FixFunctionPlot(data, &f->plots);
  FixCurveSheet(data, 0, &f->sheets);
  if (CurveHasProcessing(data)) FixCurveSheet(data, 1, &f->sheets);
}

void FixUpPasted(ChartDoc* source, ChartDoc* target, HGLOBAL pasted) {
  // Without a source there are no tables to copy from, so the objects keep the indexes from the
  // stream.
  if (!source) {
    WarningIdOwner(AppFrame(), IDS_PASTE_FAILED);
    return;
  }
  FixUps f(source, target);
  ClearUserAbort();
  for (HGLOBAL node = pasted; node; node = HandleListNext(node)) {
    if (CheckUserAbort()) break;
    FixUpObject(HandleListItem(node), &f);
  }
  // Drawn while the data came over, a graph scaled itself without it.
  for (HGLOBAL node = pasted; node; node = HandleListNext(node))
    if (PageObjGetKind(HandleListItem(node)) == OBJ_GRAPH) InvalidateGraphScaling(HandleListItem(node));
  // Once for the paste, however many references could not come along.
  if (f.failed()) WarningIdOwner(AppFrame(), IDS_PASTE_FAILED);
}

// The pasted objects become the selection, a pasted graph's legend, axes
// and curves going with their graph rather than each marked on its own.
void SelectPasted(ChartDoc* doc, HGLOBAL pasted) {
  HWND window = DocGetWindow(doc);
  if (window) ClearSelection(window);
  HandleListRemove(&doc->session.selection, HGLOBAL());
  HGLOBAL shown;
  for (HGLOBAL node = pasted; node; node = HandleListNext(node)) {
    HGLOBAL o = HandleListItem(node);
    HGLOBAL graph = NeedsGraph(PageObjGetKind(o)) ? DocOwningGraph(doc, o) : HGLOBAL();
    // A curve pasted into an existing graph is shown itself, because its graph is not among the
    // pasted objects.
    if (!graph || !HandleListFind(pasted, graph)) HandleListAppend(&shown, o);
  }
  // Comes before the list is released, as the undo state is taken from it.
  if (window) SaveChartUndoState(window, kOperationNewObject, pasted);
  HandleListRemove(&pasted, HGLOBAL());
  DocSetSelectionList(doc, shown);
  // A graph pasted with two axes and a curve shows as one object and gets OF_SELECTED; a graph and
  // a text get OF_MULTI_SELECTED.
  const int flag = HandleListCount(shown) == 1 ? OF_SELECTED : OF_MULTI_SELECTED;
  for (HGLOBAL node = shown; node; node = HandleListNext(node))
    PageObjSetFlags(HandleListItem(node), PageObjGetFlags(HandleListItem(node)) | flag);
}

// The copying document while it lives.
ChartDoc* CopyingDocument() {
  const ClipboardCopyState& s = AppClipboardCopyState();
  return s.window ? DocFromId(s.docId) : nullptr;
}

// The objects of the "Native" copy as an object stream of their own, with the
// page items of the stream it stands in for.
HGLOBAL NativeAsStream(ChartDoc* native, HGLOBAL stream) {
  HGLOBAL pages, objects;
  {
    DataLock<const uint8_t> b(stream);
    const DWORD size = GlobalSize(stream);
    const int n = b && size >= 2 ? GetU16(b.get()) : 0;
    // An item is read only if it lies wholly in the block: with 6 bytes, i = 0 and 1 pass, while i
    // = 2 would need 8.
    for (int i = 0; i < n && 2 + 2 * DWORD(i) + 2 <= size; ++i)
      HandleListAppend(&pages, HGLOBAL(GetU16(b.get() + 2 + 2 * i)));
  }
  for (int i = 0; i < DocObjectTotal(native); ++i) HandleListAppend(&objects, DocGetObject(native, i));
  // Objects and indexes now both come from the native document, so they can be fixed up against
  // its tables.
  HGLOBAL block = WriteClipboardObjects(native, objects, pages, 0);
  HandleListRemove(&pages, HGLOBAL());
  HandleListRemove(&objects, HGLOBAL());
  return block;
}

}  // namespace

PasteSlots& AppPasteSlots() {
  static PasteSlots slots;
  return slots;
}

int PasteCopyLineStyle(ChartDoc* source, ChartDoc* target, int index) {
  const LineStyle* style = DocGetLineStyle(source, index);
  if (!style || !target->lineStyles) return -1;
  LineStyleRecord record;
  LineStyleToRecord(&record, style);
  return LineStylePoolAddRecord(record, target->lineStyles.get());
}

int PasteCopyFillStyle(ChartDoc* source, ChartDoc* target, int index) {
  const FillStyle* style = DocGetFillStyle(source, index);
  if (!style || !target->fillStyles) return -1;
  FillStyleRecord record;
  FillStyleToRecord(&record, style);
  return FillStylePoolAddRecord(record, target->fillStyles.get());
}

int PasteCopyFont(ChartDoc* source, ChartDoc* target, int index) {
  FontRecord font;
  COLORREF color = 0;
  uint8_t added = 0;
  if (!DocGetFont(source, index, &font, &color) || !DocFindOrAddFont(target, &added, font, color)) return -1;
  return added;
}

int PasteCopyNumberFormat(ChartDoc* source, ChartDoc* target, int index) {
  NumberFormat format;
  if (!NumberFormatListGet(source->numberFormats, index, &format)) return -1;
  // Formats are matched by their template text alone; a match is reused whatever its category.
  const int found = FindNumberFormat(target->numberFormats, format.template_text);
  if (found >= 0) return found;
  return AddNumberFormat(&target->numberFormats, format.template_text, format.category,
                         (format.flags & kFormatBuiltIn) ? TRUE : FALSE);
}

int PasteCopyPicture(ChartDoc* source, ChartDoc* target, int index) {
  HGLOBAL record =
      index >= 0 && index < HandleListCount(source->pictures) ? HandleListNth(source->pictures, index) : HGLOBAL();
  HGLOBAL copy = record ? ClonePictureRecord(record) : HGLOBAL();
  if (!copy) return -1;
  // The count before appending is the new picture's index: with 3 pictures it is 3. Pictures are
  // not compared with those already there.
  const int at = HandleListCount(target->pictures);
  if (at > kMaxIndex || !HandleListAppend(&target->pictures, copy)) {
    PictureRecord p{};
    if (DataLock<const PictureRecord> r(copy); r) p = *r;
    // The record holds just the handle of its metafile, which GlobalFree would not release.
    DeleteMetaFile(p.metafile);
    GlobalFree(copy);
    return -1;
  }
  return at;
}

int PasteCopyWorksheet(ChartDoc* source, ChartDoc* target, int index) {
  Worksheet* sheet = DocGetWorksheet(source, index);
  if (!sheet || index >= DocWorksheetCount(source)) return -1;
  char name[256] = "";
  DocWorksheetName(source, index, name, sizeof name);
  int used = 0;
  // The source's name is kept unless it is empty or already taken in the target.
  if (!name[0] || DocFindWorksheetName(target, name, &used)) MakeWorksheetName(target, name, sizeof name);
  Worksheet* copy = CopyWorksheet(sheet);
  int added = -1;
  if (!copy) return -1;
  if (!DocAddWorksheet(target, &added, copy, name)) {
    // The target takes the copy over only when the add succeeds; otherwise it still belongs to
    // this function.
    WorksheetDelete(copy);
    return -1;
  }
  return added;
}

// The visitors hand the map on as void* and MapRef casts it back, so it must point to a PasteMap,
// not to a plain IndexMap.
int MapLineStyleRef(StyleRef* ref, void* map) { return MapRef(ref, map, PasteCopyLineStyle); }
int MapFillStyleRef(StyleRef* ref, void* map) { return MapRef(ref, map, PasteCopyFillStyle); }
int MapFontRef(StyleRef* ref, void* map) { return MapRef(ref, map, PasteCopyFont); }
int MapNumberFormatRef(StyleRef* ref, void* map) { return MapRef(ref, map, PasteCopyNumberFormat); }
int MapPictureRef(StyleRef* ref, void* map) { return MapRef(ref, map, PasteCopyPicture); }

int PasteChartObjects(ChartDoc* doc, HGLOBAL block, int fixup) {
  return PasteChartObjectsFrom(doc, block, fixup, nullptr);
}

namespace {

// The stream's objects made on the current page (offset by `count` pastes
// unless they are pages), fixed up against the source with `fixup`; the
// objects made go to *pasted. 1, or 0 for a damaged stream, too many pages,
// or memory running out.
int PasteStream(ChartDoc* doc, HGLOBAL block, int fixup, ChartDoc* source, int count, HGLOBAL* pasted, int* pages) {
  DataLock<const uint8_t> bytes(block);
  const DWORD size = GlobalSize(block);
  if (!bytes || size < 4) return 0;
  const uint8_t* p = bytes.get();
  const uint8_t* end = p + size;
  const int n = GetU16(p);
  *pages = n;
  // Three pages need 4 + 6 = 10 bytes before the first record.
  if (4 + 2 * DWORD(n) > size) return 0;
  int pages_now = 0;
  DocPageCount(doc, &pages_now);
  // Tested before the first page is added, so a refusal leaves the document as it was.
  if (pages_now + n > kMaxPages) {
    MessageBoxId(AppFrame(), MB_ICONEXCLAMATION, IDS_TOO_MANY_PAGES);
    return 0;
  }
  PasteRun run{doc, HGLOBAL(), HGLOBAL()};
  run.targetNumber = DocCurrentPageNumber(doc);
  // With current page 2 and two copied pages, they are added at 2 and 3, and the records start at
  // 2.
  for (int i = 0; i < n; ++i) DocAddPage(doc, run.targetNumber + i);
  p += 2 + 2 * n;
  const int m = GetU16(p);
  p += 2;
  int result = 1;
  for (int i = 0; i < m; ++i) {
    // Each record within the block, its length within what is left.
    if (end - p < kObjectHeaderSize) break;
    const int32_t length = GetI32(p + 84);
    // Compared with the bytes left rather than by adding to p, so a huge length cannot run the
    // pointer past the block. A record that does not fit ends the loop; the objects already made
    // stay and the result is still 1.
    if (length < 0 || length > end - p - kObjectHeaderSize) break;
    const RecordResult r = PasteRecord(&run, p, p + kObjectHeaderSize, length, n, count);
    p += kObjectHeaderSize + length;
    if (r == RecordResult::Failed) {
      result = 0;
      break;
    }
  }
  // Runs after a failure too, because the objects made so far are already in the document.
  if (run.pasted && fixup) FixUpPasted(source, doc, run.pasted);
  *pasted = run.pasted;
  return result;
}

}  // namespace

int PasteChartObjectsFrom(ChartDoc* doc, HGLOBAL block, int fixup, ChartDoc* source) {
  if (!doc || !block) return 0;
  // Incremented before use: the first paste has count 1 and is offset by 360 twips, while -1
  // becomes 0 and lands in place.
  const int count = ++AppClipboardCopyState().pasteCount;
  if (!source) source = CopyingDocument();
  HGLOBAL pasted;
  int pages = 0;
  const int result = PasteStream(doc, block, fixup, source, count, &pasted, &pages);
  // SelectPasted takes over the list and releases it; pasted pages are not selected, so their list
  // is released here.
  if (pasted && !pages)
    SelectPasted(doc, pasted);
  else
    HandleListRemove(&pasted, HGLOBAL());
  if (HWND window = DocGetWindow(doc)) InvalidatePage(window);
  return result;
}

HGLOBAL CarryObjectsOver(ChartDoc* source, ChartDoc* target, HGLOBAL objects) {
  HGLOBAL stream = WriteClipboardObjects(source, objects, HGLOBAL(), 0);
  if (!stream) return HGLOBAL();
  HGLOBAL made;
  int pages = 0;
  // Count 0 keeps the objects at their source positions. The list of objects made passes to the
  // caller.
  PasteStream(target, stream, 1, source, 0, &made, &pages);
  GlobalFree(stream);
  return made;
}

int PasteClipboardObjects(HWND window, int fixup) {
  ChartDoc* doc = DocOfChartWindow(window);
  // The clipboard must be open already, and the handles it returns stay its own: just own_stream
  // below is freed.
  HGLOBAL stream = HGLOBAL(GetClipboardData(InternalFormat()).value);
  if (!doc || !stream) return 0;
  if (!fixup || CopyingDocument()) return PasteChartObjects(doc, stream, fixup);
  // The copying document is gone: its "Native" copy is read into a document
  // of its own, whose objects and tables agree with each other.
  HGLOBAL native = HGLOBAL(GetClipboardData(NativeFormat()).value);
  std::unique_ptr<ChartDoc> own(native ? NewChartDoc(nullptr, 0) : nullptr);
  bool read = false;
  if (own) {
    // Removes what a new document starts with before the native data is read in.
    DocDeleteContents(own.get());
    DataLock<const uint8_t> b(native);
    read = b && ReadNativeDocument(own.get(), b.get(), GlobalSize(native), nullptr);
  }
  HGLOBAL own_stream = read ? NativeAsStream(own.get(), stream) : HGLOBAL();
  // Falls back to the plain stream with no source, so the objects still come in and FixUpPasted
  // warns about their references.
  if (!own_stream) return PasteChartObjects(doc, stream, fixup);
  // own has to outlive this call, since the fix-up copies from its tables.
  const int result = PasteChartObjectsFrom(doc, own_stream, fixup, own.get());
  GlobalFree(own_stream);
  return result;
}
