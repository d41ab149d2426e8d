/*
 * Puts a chart selection on the Windows clipboard, with text and links made at once and the
 * bulkier formats only promised. CopyChartSelection records objects, pages, window and document id
 * in one shared ClipboardCopyState; RenderClipboardFormat later reads that record, drops objects
 * that died meanwhile and builds the data asked for. Because the promises depend on live objects,
 * RegisterChartClipboard also hooks into object freeing, so that missing formats are made while
 * their objects still exist.
 */
#include "docio/ChartClipboard.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "base/WaitCursor.h"
#include "chart/ChartDoc.h"
#include "chart/DocRegistry.h"
#include "chart/ObjectList.h"
#include "chart/PageEdits.h"
#include "chart/PageObject.h"
#include "chart/TextEdit.h"
#include "chart/TextObjectText.h"
#include "dialogs/StyleRefs.h"
#include "docio/ChartMetafile.h"
#include "docio/DocumentFile.h"
#include "docio/LinkData.h"
#include "docio/ObjectRecords.h"
#include "res/misc.h"
#include "shell/ChartCommandTargets.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/user.h"
#include "win/user/Clipboard.h"

namespace {

constexpr int kCopyCut = 4;
constexpr int kPutOnClipboard = kRenderToClipboard;
constexpr int kClassNameSize = 64;
constexpr uint32_t kStartTextBlock = 256;

// The delayed formats, each with its bit in the rendered mask.
enum Delayed : uint8_t { kDelayedInternal = 1, kDelayedNative = 2, kDelayedPicture = 4 };

UINT Registered(const char* name) { return RegisterClipboardFormat(name); }

uint8_t DelayedBit(UINT format) {
  if (format == InternalFormat()) return kDelayedInternal;
  if (format == NativeFormat()) return kDelayedNative;
  return format == CF_METAFILEPICT ? kDelayedPicture : 0;
}

bool IsLiveObject(ChartDoc* doc, HGLOBAL object) {
  // The index test comes first: an object not in the document gets an index at or past the total,
  // so a freed handle is not passed on to PageObjIsUndoCopy.
  return object && DocObjectIndex(doc, object) < DocObjectTotal(doc) && !PageObjIsUndoCopy(object);
}

// Handles freed or turned into undo copies since the copy are left out.
void DropDeadObjects(ChartDoc* doc, HGLOBAL* list) {
  // Collected first and removed afterwards, since removing a node during the walk would pull away
  // the one HandleListNext continues from.
  std::vector<HGLOBAL> dead;
  for (HGLOBAL node = *list; node; node = HandleListNext(node))
    if (!IsLiveObject(doc, HandleListItem(node))) dead.push_back(HandleListItem(node));
  for (HGLOBAL o : dead) HandleListRemove(list, o);
}

void FreeCopyLists(ClipboardCopyState& s) {
  HandleListRemove(&s.objects, HGLOBAL());
  HandleListRemove(&s.pages, HGLOBAL());
}

// The selection as the copy keeps it: each object once, a graph's legend,
// axes and curves moved to follow it.
bool CollectCopiedObjects(ChartDoc* doc, HGLOBAL selection, HGLOBAL* out) {
  for (HGLOBAL node = selection; node; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    if (HandleListFind(*out, object)) continue;
    if (!HandleListAppend(out, object)) return false;
    if (PageObjGetKind(object) != OBJ_GRAPH) continue;
    const int at = DocObjectIndex(doc, object);
    const int end = DocGroupEnd(doc, at);
    for (int i = at + 1; i <= end && i < DocObjectTotal(doc); ++i) {
      HGLOBAL part = DocGetObject(doc, i);
      if (PageObjIsUndoCopy(part)) continue;
      // Removing before appending moves a part that was selected ahead of its graph: legend, graph
      // becomes graph, axis, legend. PasteRecord relies on that order, as parts join the last
      // graph made.
      HandleListRemove(out, part);
      if (!HandleListAppend(out, part)) return false;
    }
  }
  return true;
}

// ---- The object stream ------------------------------------------------------------

void PutU16(MemCursor* c, uint16_t v) { MemStreamWrite(c, &v, 2); }

HGLOBAL WriteObjectStream(ChartDoc* doc, HGLOBAL objects, HGLOBAL pages) {
  const int n = HandleListCount(pages);
  std::vector<HGLOBAL> written;
  // Two 16-bit counts plus 16 bits per page item: one page and two records of 300 and 200 bytes
  // make 4 + 2 + 500 = 506. The sum is 64-bit so that it can be held against INT32_MAX before it
  // is narrowed.
  int64_t total = 4 + 2 * int64_t{n};
  for (HGLOBAL node = objects; node; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    int32_t size = 0;
    // An object that cannot be measured is left out of the count too, or the reader would expect
    // one record more than it finds.
    if (PageObjIsUndoCopy(object) || !WriteObjectRecord(nullptr, object, &size, kStreamCount)) continue;
    written.push_back(object);
    total += size;
  }
  if (total > INT32_MAX) return HGLOBAL(NoMemoryMessage());
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, static_cast<DWORD>(total));
  DataLock<uint8_t> bytes(block);
  if (!bytes) {
    if (block) GlobalFree(block);
    NoMemoryMessage();
    return HGLOBAL();
  }
  DocStream s;
  s.memory = {bytes.get(), bytes.get() + total};
  PutU16(&s.memory, static_cast<uint16_t>(n));
  for (HGLOBAL node = pages; node; node = HandleListNext(node))
    PutU16(&s.memory, static_cast<uint16_t>(HandleListItem(node).value));
  PutU16(&s.memory, static_cast<uint16_t>(written.size()));
  for (HGLOBAL object : written) {
    int32_t size = 0;
    WriteObjectRecord(&s, object, &size, kStreamMemory);
  }
  return block;
}

// Worksheets that no curve of the document reads go, last to first.
void PurgeUnreadWorksheets(ChartDoc* doc) {
  // The marks follow the numbering before any deletion; going downwards keeps the lower sheets at
  // their marked index while higher ones go.
  std::vector<bool> read(static_cast<size_t>(DocWorksheetCount(doc)), false);
  for (int i = 0; i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjGetKind(o) != OBJ_CURVE) continue;
    HGLOBAL data = PageObjGetData(o);
    for (int sheet : {CurveGetSourceSheet(data), CurveHasProcessing(data) ? CurveGetOutputSheet(data) : -1})
      if (sheet >= 0 && sheet < static_cast<int>(read.size())) read[static_cast<size_t>(sheet)] = true;
  }
  for (int i = static_cast<int>(read.size()) - 1; i >= 0; --i)
    if (!read[static_cast<size_t>(i)]) DocDeleteWorksheet(doc, i);
}

// A clone of the document keeping only the listed objects and what they use.
HGLOBAL WriteNativeDocument(ChartDoc* doc, HGLOBAL objects) {
  // The clone holds the objects a file would: the live ones, in list order.
  std::vector<bool> keep;
  // One entry per live object, so positions match the clone: for A, an undo copy and B, keep has
  // two entries and B is at 1, not 2.
  for (int i = 0; i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (!PageObjIsUndoCopy(o)) keep.push_back(HandleListFind(objects, o) != HGLOBAL());
  }
  ChartDoc* clone = CloneChartDoc(doc);
  if (!clone) return HGLOBAL();
  for (int i = DocObjectTotal(clone) - 1; i >= 0; --i)
    if (static_cast<size_t>(i) >= keep.size() || !keep[static_cast<size_t>(i)]) DocDeleteObjectAt(clone, i);
  // The purges follow the deletions, when what just the dropped objects used has become unused.
  // They work on the clone, so the user's document keeps its tables.
  PurgeUnusedLineStyles(clone);
  PurgeUnusedFillStyles(clone);
  PurgeUnreadWorksheets(clone);
  DocPurgeUnusedFunctionPlots(clone);
  int32_t size = 0;
  HGLOBAL block = SerializeDocument(clone, &size, true);
  delete clone;
  if (!block) NoMemoryMessage();
  return block;
}

// ---- Text ----------------------------------------------------------------------------

HGLOBAL EditorSelectionText() {
  HWND editor = GetActiveTextEditor();
  if (!editor) return HGLOBAL();
  return HGLOBAL(static_cast<uint16_t>(SendMessage(editor, WM_COMMAND, IDM_EDITOR_SELECTED_TEXT, 0)));
}

HGLOBAL TextBlockOf(const std::string& text) {
  // Room for the terminator, but at least 256 bytes: 3 characters get 256, 300 characters get 301.
  DWORD size = static_cast<DWORD>(std::max<size_t>(text.size() + 1, kStartTextBlock));
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, size);
  DataLock<char> p(block);
  if (!p) {
    if (block) GlobalFree(block);
    NoMemoryMessage();
    return HGLOBAL();
  }
  std::memcpy(p.get(), text.c_str(), text.size() + 1);
  return block;
}

// ---- Rendering -------------------------------------------------------------------------

void FreeRendered(UINT format, HGLOBAL data) {
  // The block holds just the metafile's handle, so GlobalFree alone would leave the metafile
  // itself behind.
  if (format == CF_METAFILEPICT) {
    METAFILEPICT pict{};
    if (DataLock<const METAFILEPICT> p(data); p) pict = *p;
    DeleteMetaFile(pict.hMF);
  }
  GlobalFree(data);
}

HGLOBAL MakeFormat(ChartDoc* doc, UINT format, UINT message) {
  ClipboardCopyState& s = AppClipboardCopyState();
  DropDeadObjects(doc, &s.objects);
  const int pages = s.pages ? 1 : 0;
  // The high byte of the item is the page index: 0x0300 means index 3, which is then turned into a
  // page number.
  const int page_number = pages ? DocPageNumberOf(doc, HandleListItem(s.pages).value >> 8) : 0;
  if (format == InternalFormat()) return WriteClipboardObjects(doc, s.objects, s.pages, 0);
  if (format == CF_TEXT) return RenderSelectionText(doc, s.objects);
  // The links went on the clipboard at the copy, so a render message gets nothing here; a call
  // with message 0 builds one.
  if (format == OwnerLinkFormat() || format == ObjectLinkFormat())
    return message ? HGLOBAL() : BuildLinkData(s.window, nullptr, kLinkClassName, pages);
  if (format != NativeFormat() && format != CF_METAFILEPICT) return HGLOBAL();
  // Native and the picture take whole groups, so a copied curve brings its graph along; the
  // internal stream keeps just the recorded objects.
  HGLOBAL groups = CollectCopiedGroups(doc, s.objects);
  HGLOBAL data = format == NativeFormat() ? WriteClipboardObjects(doc, groups, s.pages, 1)
                                          : RenderChartMetafile(doc, groups, page_number, pages);
  HandleListRemove(&groups, HGLOBAL());
  return data;
}

// Set while RenderAllClipboardFormats works, so that an object freed during rendering does not
// start the same rendering again.
bool rendering_all = false;

// A live object of the copying document is about to be freed: what the
// clipboard was promised is made now, while everything it reads is there.
void RenderBeforeFree(ChartDoc* doc, HGLOBAL object) {
  ClipboardCopyState& s = AppClipboardCopyState();
  // Rendering empties the lists, so when many objects are freed in a row the first one renders and
  // the rest return here.
  if (rendering_all || !doc || doc->id != s.docId || (!s.objects && !s.pages)) return;
  if (object && PageObjIsUndoCopy(object) && !HandleListFind(s.objects, object)) return;
  if (!IsOwnClipboard(HWND())) return;
  RenderAllClipboardFormats();
}

int CopySlot(HWND window, int flags) { return CopyChartSelection(window, flags); }

}  // namespace

ClipboardCopyState& AppClipboardCopyState() {
  static ClipboardCopyState state;
  return state;
}

UINT InternalFormat() { return Registered("QDInternal"); }
UINT NativeFormat() { return Registered("Native"); }
UINT OwnerLinkFormat() { return Registered("OwnerLink"); }
UINT ObjectLinkFormat() { return Registered("ObjectLink"); }

bool IsOwnClipboard(HWND window) {
  HWND owner = GetClipboardOwner();
  if (!window) window = AppFrame();
  if (!owner || !window) return false;
  char a[kClassNameSize + 1] = "", b[kClassNameSize + 1] = "";
  GetClassName(owner, a, sizeof a);
  GetClassName(window, b, sizeof b);
  // An empty name means GetClassName failed; without this test two failures would compare equal.
  return a[0] && std::strcmp(a, b) == 0;
}

HGLOBAL WriteClipboardObjects(ChartDoc* doc, HGLOBAL objects, HGLOBAL pages, int native) {
  if (!doc) return HGLOBAL();
  return native ? WriteNativeDocument(doc, objects) : WriteObjectStream(doc, objects, pages);
}

HGLOBAL RenderSelectionText(ChartDoc* doc, HGLOBAL objects) {
  if (HWND editor = GetActiveTextEditor(); editor && doc) return EditorSelectionText();
  std::string text;
  for (HGLOBAL node = objects; node; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    if (PageObjGetKind(object) != OBJ_TEXT) continue;
    const uint32_t length = GetTextObjectLength(object);
    if (!length) continue;
    std::string one(length + 1, '\0');
    GetTextObjectText(object, one.data(), length + 1);
    one.resize(std::strlen(one.c_str()));
    // Two texts glued would read as one word elsewhere.
    if (!text.empty()) text += "\r\n";
    text += one;
  }
  return text.empty() ? HGLOBAL() : TextBlockOf(text);
}

int CopyChartSelection(HWND window, int flags) {
  ClipboardCopyState& s = AppClipboardCopyState();
  // Reset before the checks below, so the next paste starts counting afresh even when this copy
  // puts nothing on the clipboard.
  s.pasteCount = 0;
  ChartDoc* doc = DocOfChartWindow(window);
  HGLOBAL selection = DocSelectionList(doc), page_selection = DocPageSelection(doc);
  if (!doc || (!selection && !page_selection)) return 0;
  WaitCursor wait;
  if (!OpenClipboard(AppFrame())) return 0;
  EmptyClipboard();
  // The appends below add to the state's lists, so those of the previous copy must go first.
  ForgetClipboardCopy();
  bool ok = HandleListAppendAll(&s.pages, page_selection) && CollectCopiedObjects(doc, selection, &s.objects);
  // Recorded before any format is offered, because rendering gives up without a window and a live
  // document.
  s.window = window;
  s.docId = doc->id;
  const int pages = s.pages ? 1 : 0;
  if (ok) {
    // A null handle is a promise: the owner is asked for the data with WM_RENDERFORMAT when
    // somebody reads it.
    SetClipboardData(InternalFormat(), HANDLE());
    if (HGLOBAL text = RenderSelectionText(doc, s.objects)) SetClipboardData(CF_TEXT, text);
    SetClipboardData(NativeFormat(), HANDLE());
    HGLOBAL owner_link = BuildLinkData(window, nullptr, kLinkClassName, pages);
    ok = owner_link && SetClipboardData(OwnerLinkFormat(), owner_link);
    SetClipboardData(CF_METAFILEPICT, HANDLE());
    // A link needs a file to name; a cut object will not be there to link to.
    if (ok && !(flags & kCopyCut) && doc->title[0]) {
      // A second block is needed, as the clipboard took over the first one when it was set.
      HGLOBAL object_link = BuildLinkData(window, nullptr, kLinkClassName, pages);
      ok = object_link && SetClipboardData(ObjectLinkFormat(), object_link);
    }
  }
  if (!ok) {
    EmptyClipboard();
    ForgetClipboardCopy();
  }
  CloseClipboard();
  return ok ? 1 : 0;
}

int RenderClipboardFormat(UINT format, UINT message, int flags) {
  ClipboardCopyState& s = AppClipboardCopyState();
  // Looked up by id rather than kept as a pointer, so a document closed since the copy yields null
  // and nothing is rendered.
  ChartDoc* doc = s.window ? DocFromId(s.docId) : nullptr;
  if (!doc) return 0;
  HGLOBAL data = MakeFormat(doc, format, message);
  if (!data) return 0;
  if (flags & kPutOnClipboard) {
    SetClipboardData(format, data);
    s.rendered |= DelayedBit(format);
  } else {
    FreeRendered(format, data);
  }
  return 1;
}

void RenderAllClipboardFormats() {
  ClipboardCopyState& s = AppClipboardCopyState();
  if (!s.window || rendering_all) return;
  rendering_all = true;
  // If the frame already has the clipboard open, an outer call is using it and must find it open
  // afterwards, so it is not closed here.
  const bool was_open = AppFrame() && GetOpenClipboardWindow() == AppFrame();
  const bool opened = !was_open && OpenClipboard(AppFrame());
  // With rendered at 5 the internal and picture formats are already there, and just Native is
  // made.
  for (UINT format : {InternalFormat(), NativeFormat(), static_cast<UINT>(CF_METAFILEPICT)})
    if (!(s.rendered & DelayedBit(format))) RenderClipboardFormat(format, WM_RENDERALLFORMATS, kPutOnClipboard);
  if (opened) CloseClipboard();
  // window and docId stay, so CopyingDocument can still name the source for a paste.
  FreeCopyLists(s);
  rendering_all = false;
}

void ForgetClipboardCopy() {
  ClipboardCopyState& s = AppClipboardCopyState();
  FreeCopyLists(s);
  s.window = HWND();
  s.docId = 0;
  s.rendered = 0;
}

void RegisterChartClipboard() {
  AppChartCommandTargets().copyChartSelection = CopySlot;
  // Without this hook a promised format would come out short of any object freed since the copy.
  AppObjectFreeSlots().beforeFree = RenderBeforeFree;
}
