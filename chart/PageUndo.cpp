#include "chart/PageUndo.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>
#include "base/MenuItems.h"

#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "chart/TextEdit.h"
#include "res/graphdlg.h"
#include "res/misc.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "win/user/Menu.h"

namespace {

ChartUndoState g_undo;

// The names the Undo item gives each kind, as Undo and as Redo: undoing a
// creation is redone as a creation, which the snapshot then holds as a
// deletion, and the other way round.
constexpr const char* kUndoNames[] = {nullptr,    "Formatting", "New Object", "Deletion",
                                      "Ordering", "Movement",   "Resizing",   "Rotation"};
constexpr int kKinds = 7;

const char* KindName(int kind, bool redo) {
  if (kind < 1 || kind > kKinds) return nullptr;
  if (redo && kind == kOperationNewObject) return kUndoNames[kOperationDeletion];
  if (redo && kind == kOperationDeletion) return kUndoNames[kOperationNewObject];
  return kUndoNames[kind];
}

CPageObjList* List(ChartDoc* doc) { return doc ? doc->objects.get() : nullptr; }

// The object's list index, looked for first at `hint` and then outward from
// it, since an object is mostly found where it was put; -1 when absent.
int FindIndex(ChartDoc* doc, HGLOBAL object, int hint) {
  CPageObjList* list = List(doc);
  if (!list || !object) return -1;
  int n = list->Count();
  if (hint < 0 || hint >= n) hint = 0;
  for (int d = 0; d < n; ++d) {
    int after = hint + d, before = hint - d - 1;
    if (after >= n && before < 0) break;
    if (after < n && ObjArrayGet(after, list) == object) return after;
    if (before >= 0 && ObjArrayGet(before, list) == object) return before;
  }
  return -1;
}

HMENU FrameMenu() { return AppFrame() ? GetMenu(AppFrame()) : HMENU(); }
bool MenuHas(HMENU menu, UINT id) { return HasCommandItem(menu, id); }

void SetItem(HMENU menu, UINT from, UINT to, const char* text) { ModifyCommandItem(menu, from, to, text); }

void SetItemFromString(HMENU menu, UINT from, UINT to, UINT string_id) {
  char text[80] = "";
  LoadString(HINSTANCE(), string_id, text, sizeof text);
  SetItem(menu, from, to, text);
}

// Redo turns back into Undo once something new is recorded.
void OfferUndoAgain() {
  HMENU menu = FrameMenu();
  if (menu && !MenuHas(menu, IDM_UNDO)) SetItemFromString(menu, IDM_REDO, IDM_UNDO, IDS_UNDO_PLAIN);
}

void Link(HGLOBAL object, HGLOBAL counterpart, int saved) {
  ObjectLock o(object);
  if (!o) return;
  o->counterpart = counterpart.Word();
  o->savedPosition = static_cast<uint16_t>(saved);
}

HGLOBAL Counterpart(HGLOBAL object) {
  ObjectLock o(object);
  return o ? HGLOBAL(o->counterpart) : HGLOBAL();
}

int SavedPosition(HGLOBAL object) {
  ObjectLock o(object);
  return o ? o->savedPosition : 0;
}

bool IsLive(HGLOBAL object) {
  ObjectLock o(object);
  return o && o->undoWord == 0;
}

// The copy of a live object at `index`, inserted at the end of its page's
// run like any new object of the page.
HGLOBAL CloneAt(ChartDoc* doc, HGLOBAL object, int index) {
  int page = PageObjGetPage(object), layer = PageObjGetLayer(object);
  HGLOBAL copy = PageObjClone(doc, object, page, layer, 1);
  if (!copy) return HGLOBAL();
  int at = DocFirstIndexOfPage(doc, layer, page + 1);
  if (!DocInsertObject(doc, copy)) return HGLOBAL();  // freed there
  if (index >= at) ++index;
  Link(copy, object, index);
  Link(object, copy, at);
  return copy;
}

void FreeSnapshotList(HGLOBAL* list) { HandleListRemove(list, HGLOBAL()); }

// Undo copies and empty entries go; live objects lose their links. One pass
// that keeps the order, so that many copies cost no more than one each.
void FreeUndoCopies(ChartDoc* doc) {
  CPageObjList* list = List(doc);
  if (!list) return;
  for (int i = 0; i < list->Count(); ++i)
    if (CPageObjEntry* entry = list->At(i); entry && entry->object && PageObjIsUndoCopy(entry->object))
      NoteObjectsFreed(doc, entry->object);
  int kept = 0;
  for (int i = 0; i < list->Count(); ++i) {
    CPageObjEntry* entry = list->At(i);
    if (entry && entry->object && !PageObjIsUndoCopy(entry->object)) {
      Link(entry->object, HGLOBAL(), 0);
      list->SetAt(kept++, entry);
    } else {
      delete entry;
    }
  }
  list->SetSize(kept);
}

void FailUndo(HGLOBAL* kept) {
  FreeSnapshotList(kept);
  DiscardChartUndo();
  WarningId(IDS_UNDO_FAILED);
}

// Where each object of the list stands, read once.
std::unordered_map<uint16_t, int> IndexMap(CPageObjList* list, int first, int last) {
  std::unordered_map<uint16_t, int> at;
  at.reserve(static_cast<size_t>(last - first + 1));
  for (int i = first; i <= last; ++i)
    if (HGLOBAL o = ObjArrayGet(i, list)) at.emplace(o.Word(), i);
  return at;
}

// The revival of a snapshot of hidden copies (Undo of a Clear, Redo of a
// creation) in one pass. When each copy moves towards the front of the list,
// to places that increase, moving them one after another leaves each at its
// place and the other objects in their order; that is built here at once.
// False, with nothing changed, for a snapshot of another form.
bool ReviveAllAtOnce(ChartDoc* doc, HGLOBAL* kept) {
  CPageObjList* list = List(doc);
  const int n = list->Count();
  std::unordered_map<uint16_t, int> at = IndexMap(list, 0, n - 1);
  std::vector<char> moving(static_cast<size_t>(n), 0);
  std::vector<std::pair<int, int>> moves;  // from, to
  for (HGLOBAL node = g_undo.objects; node; node = HandleListNext(node)) {
    HGLOBAL s = HandleListItem(node);
    auto found = at.find(s.Word());
    if (found == at.end() || moving[found->second]) return false;
    ObjectLock so(s);
    const int from = found->second, to = so ? so->savedPosition : -1;
    if (!so || so->undoWord == 0 || to > from || (!moves.empty() && to <= moves.back().second)) return false;
    HGLOBAL l(so->counterpart);
    if (l && at.count(l.Word())) return false;  // an exchange with its live object
    moving[from] = 1;
    moves.emplace_back(from, to);
  }
  HGLOBAL list_of_moved;
  for (const auto& [from, to] : moves)
    if (!HandleListAppend(&list_of_moved, ObjArrayGet(from, list))) {
      FreeSnapshotList(&list_of_moved);
      return false;
    }
  std::vector<CPageObjEntry*> rest;
  rest.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    if (!moving[i]) rest.push_back(list->At(i));
  std::vector<CPageObjEntry*> order(static_cast<size_t>(n));
  for (const auto& [from, to] : moves) order[to] = list->At(from);
  size_t r = 0;
  for (int i = 0; i < n; ++i) {
    if (!order[i]) order[i] = rest[r++];
    list->SetAt(i, order[i]);
  }
  for (const auto& [from, to] : moves) {
    ObjectLock so(list->At(to)->object);
    so->undoWord = 0;
    so->counterpart = 0;
    so->savedPosition = static_cast<uint16_t>(from);
  }
  *kept = list_of_moved;
  return true;
}

// Kind 4: the recorded objects go back to the front of their page's run in
// the recorded order, the others after them in their order: built at once
// when every recorded object stands in the run once, else moved one by one.
void RestoreOrder(ChartDoc* doc) {
  CPageObjList* list = List(doc);
  HGLOBAL first_object = HandleListItem(g_undo.objects);
  const int layer = PageObjGetLayer(first_object), page = PageObjGetPage(first_object);
  const int first = DocFirstIndexOfPage(doc, layer, page), last = DocLastIndexOfPage(doc, layer, page);
  std::unordered_map<uint16_t, int> at = IndexMap(list, first, last);
  std::vector<char> placed(static_cast<size_t>(std::max(last - first + 1, 0)), 0);
  std::vector<CPageObjEntry*> order;
  bool at_once = true;
  for (HGLOBAL node = g_undo.objects; node && at_once; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    auto found = at.find(object.Word());
    if (found == at.end()) {
      at_once = ObjArrayIndexOf(object, list) < 0;  // gone: skipped either way
      continue;
    }
    if (placed[found->second - first]) {
      at_once = false;
      break;
    }
    placed[found->second - first] = 1;
    order.push_back(list->At(found->second));
  }
  if (at_once) {
    for (int i = first; i <= last; ++i)
      if (!placed[i - first]) order.push_back(list->At(i));
    for (int i = first; i <= last; ++i) list->SetAt(i, order[i - first]);
    return;
  }
  int next = first;
  for (HGLOBAL node = g_undo.objects; node; node = HandleListNext(node)) {
    int index = FindIndex(doc, HandleListItem(node), next);
    if (index >= 0) ObjArrayMove(doc, index, next++);
  }
}

}  // namespace

const ChartUndoState& AppChartUndo() { return g_undo; }

int SaveChartUndoState(HWND window, int kind, HGLOBAL list) {
  if (HWND editor = GetActiveTextEditor()) {
    SendMessage(editor, WM_COMMAND, IDM_UNDO, 0);
    return 1;
  }
  return RecordChartUndo(window, kind, list);
}

int SaveObjectUndoState(HWND window, int kind, HGLOBAL object) {
  HGLOBAL list;
  if (!HandleListAppend(&list, object)) {
    NoMemoryMessage();
    return 0;
  }
  int saved = SaveChartUndoState(window, kind, list);
  HandleListRemove(&list, HGLOBAL());
  return saved;
}

int RecordChartUndo(HWND window, int kind, HGLOBAL list) {
  DiscardChartUndo();
  ChartDoc* doc = DocOfChartWindow(window);
  g_undo.kind = static_cast<uint16_t>(kind);
  g_undo.document = doc;
  int recorded = 0;
  int hint = 0;
  for (HGLOBAL node = list; node && doc; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    int index = FindIndex(doc, object, hint);
    if (index < 0) continue;
    hint = index + 1;
    HGLOBAL keep = object;
    if (kind == kOperationNewObject || kind == kOperationOrdering) {
      Link(object, HGLOBAL(), index);
    } else if (!(keep = CloneAt(doc, object, index))) {
      break;
    }
    if (!HandleListAppend(&g_undo.objects, keep)) {
      NoMemoryMessage();
      if (keep != object) {
        DocDeleteObjectAt(doc, FindIndex(doc, keep, SavedPosition(object)));
        Link(object, HGLOBAL(), 0);
      }
      break;
    }
    ++recorded;
  }
  OfferUndoAgain();
  return recorded > 0 ? 1 : 0;
}

int RecordCreationUndo(HWND window, HGLOBAL created, HGLOBAL changed) {
  if (GetActiveTextEditor() || !RecordChartUndo(window, kOperationNewObject, created)) return 0;
  ChartDoc* doc = g_undo.document;
  for (HGLOBAL node = changed; node; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    const int index = FindIndex(doc, object, 0);
    HGLOBAL copy = index < 0 ? HGLOBAL() : CloneAt(doc, object, index);
    if (!copy) continue;
    if (!HandleListAppend(&g_undo.objects, copy)) {
      NoMemoryMessage();
      DocDeleteObjectAt(doc, FindIndex(doc, copy, SavedPosition(object)));
      Link(object, HGLOBAL(), 0);
      return 1;
    }
  }
  return 1;
}

HGLOBAL CloneForUndo(HGLOBAL object) {
  ChartDoc* doc = PageObjGetDoc(object);
  int index = FindIndex(doc, object, 0);
  return index < 0 ? HGLOBAL() : CloneAt(doc, object, index);
}

void DiscardChartUndo() {
  ChartDoc* doc = g_undo.document;
  FreeSnapshotList(&g_undo.objects);
  g_undo.document = nullptr;
  g_undo.kind = 0;
  HWND window = DocGetWindow(doc);
  if (doc && window && IsWindow(window)) FreeUndoCopies(doc);
}

void ForgetDocumentUndo(ChartDoc* doc) {
  if (doc && g_undo.document == doc) ForgetChartUndo();
}

void ForgetChartUndo() {
  FreeSnapshotList(&g_undo.objects);
  g_undo.document = nullptr;
  g_undo.kind = 0;
}

HGLOBAL SwapUndoCopy(ChartDoc* doc, HGLOBAL s) {
  CPageObjList* list = List(doc);
  HGLOBAL l = Counterpart(s);
  int saved = SavedPosition(s);
  int s_index = FindIndex(doc, s, l ? SavedPosition(l) : saved);
  if (s_index < 0) return HGLOBAL();
  if (l && saved < list->Count() && ObjArrayGet(saved, list) == l && ObjectLock(l)) {
    // Each takes the other's place and state; the links stay.
    list->At(saved)->object = s;
    list->At(s_index)->object = l;
    ObjectLock so(s), lo(l);
    uint8_t s_flags = so->flags;
    so->undoWord = 0;
    so->savedPosition = static_cast<uint16_t>(s_index);
    so->flags = lo->flags;
    // A copy is read back from its file record, which keeps no scaling: a
    // graph coming back scales itself again.
    if (so->kind == OBJ_GRAPH) so->flags = static_cast<uint8_t>(so->flags & ~OF_SCALED);
    lo->undoWord = 1;
    lo->savedPosition = static_cast<uint16_t>(saved);
    lo->flags = s_flags;
    return l;
  }
  int to = saved < list->Count() ? saved : list->Count() - 1;
  if (to != s_index && !ObjArrayMove(doc, s_index, to)) return HGLOBAL();
  ObjectLock so(s);
  // Hidden or shown by liveness alone, wherever the object stood.
  if (so->undoWord == 0) {
    so->undoWord = 1;
  } else {
    so->undoWord = 0;
    so->counterpart = 0;
  }
  so->savedPosition = static_cast<uint16_t>(s_index);
  return s;
}

namespace {

// Created objects shown or hidden again; those gone from the page drop out.
// An object the creation changed is exchanged with its copy.
bool ToggleCreated(ChartDoc* doc, HGLOBAL* kept) {
  for (HGLOBAL node = g_undo.objects; node; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    if (Counterpart(object)) {
      object = SwapUndoCopy(doc, object);
      if (!object) return false;
    } else {
      if (FindIndex(doc, object, SavedPosition(object)) < 0) continue;
      ObjectLock o(object);
      o->undoWord ^= 1;
    }
    if (!HandleListAppend(kept, object)) {
      NoMemoryMessage();
      return false;
    }
  }
  return true;
}

// Each object exchanged with its copy, the snapshot's node then naming what
// the next Undo exchanges back: no list is made or freed.
bool ExchangeInPlace(ChartDoc* doc) {
  for (HGLOBAL node = g_undo.objects; node; node = HandleListNext(node)) {
    HGLOBAL keep = SwapUndoCopy(doc, HandleListItem(node));
    if (!keep) return false;
    HandleListSetItem(node, keep);
  }
  return true;
}

}  // namespace

int UndoChartChange() {
  ChartDoc* doc = g_undo.document;
  HWND window = DocGetWindow(doc);
  if (!g_undo.objects || !doc || !window || !IsWindow(window) || DocOfChartWindow(window) != doc) return 0;
  const int kind = g_undo.kind;
  HGLOBAL kept;
  if (kind == kOperationOrdering) {
    HGLOBAL first = HandleListItem(g_undo.objects);
    DocCollectObjects(doc, PageObjGetLayer(first), PageObjGetPage(first), 0, &kept, DCO_EVERY);
  } else {
    ClearSelection(window);
  }
  HMENU menu = FrameMenu();
  bool offered_undo = !MenuHas(menu, IDM_REDO);
  bool failed = false;
  if (kind == kOperationOrdering) {
    RestoreOrder(doc);
  } else if (kind == kOperationDeletion && ReviveAllAtOnce(doc, &kept)) {
    ClearSelection(window);
  } else if (kind == kOperationNewObject) {
    failed = !ToggleCreated(doc, &kept);
    ClearSelection(window);
  } else {
    // Each node of the snapshot takes the object kept in its place.
    failed = !ExchangeInPlace(doc);
    kept = failed ? HGLOBAL() : g_undo.objects;
    ClearSelection(window);
  }
  if (failed || !kept) {
    FailUndo(&kept);
    return 0;
  }
  if (kept != g_undo.objects) {
    FreeSnapshotList(&g_undo.objects);
    g_undo.objects = kept;
  }
  if (HWND draw = PageDrawWindow(window)) InvalidateRect(draw, nullptr, TRUE);
  if (offered_undo)
    SetItemFromString(menu, IDM_UNDO, IDM_REDO, IDS_REDO_LAST);
  else
    SetItemFromString(menu, IDM_REDO, IDM_UNDO, IDS_UNDO_PLAIN);
  if (kind == kOperationDeletion) g_undo.kind = kOperationNewObject;
  if (kind == kOperationNewObject) g_undo.kind = kOperationDeletion;
  // Revived and created objects note where they stand; exchanged ones keep
  // their links, so the list is read only when one of the former comes.
  CPageObjList* list = List(doc);
  std::unordered_map<uint16_t, int> at;
  for (HGLOBAL node = kept; node; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    if (!IsLive(object) || Counterpart(object)) continue;
    if (at.empty()) at = IndexMap(list, 0, list->Count() - 1);
    auto found = at.find(object.Word());
    if (found != at.end()) Link(object, HGLOBAL(), found->second);
  }
  return 1;
}

void UpdateChartUndoMenu(HWND /*chart_window*/, HMENU edit_menu) {
  HMENU menu = FrameMenu();
  if (!menu) menu = edit_menu;
  bool redo = !MenuHas(menu, IDM_UNDO);
  UINT item = redo ? IDM_REDO : IDM_UNDO;
  if (g_undo.objects) {
    if (const char* name = KindName(g_undo.kind, redo)) {
      char format[80] = "", text[128] = "";
      LoadString(HINSTANCE(), redo ? IDS_REDO_NAMED : IDS_UNDO_NAMED, format, sizeof format);
      std::snprintf(text, sizeof text, format, name);
      SetItem(menu, item, item, text);
    }
    EnableMenuItem(menu, item, MF_BYCOMMAND | MF_ENABLED);
    return;
  }
  if (redo) SetItemFromString(menu, IDM_REDO, IDM_UNDO, IDS_UNDO_PLAIN);
  EnableMenuItem(menu, IDM_UNDO, MF_BYCOMMAND | MF_GRAYED);
}
