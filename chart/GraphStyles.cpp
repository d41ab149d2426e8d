/*
 * Reads graph styles out of resource tables and matches them against graphs in a document. The
 * lookups copy one record at a time and return 0 past the last usable one, which ends the loops
 * that count up from index 0. A row of the style list leads through its `record` index to a style
 * record, whose graph type and curve settings are compared with those of the graph. A graph's axes
 * and curves are found by walking the document's object list from the graph's index to its group
 * end, leaving undo copies out.
 */
#include "chart/GraphStyles.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/LockedResource.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "res/graphdlg.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr char kMixedFormat[] = "Mixed Format";

// Row `index` of a table, read only within the table's size.
template <typename T>
int ReadRow(int table_id, int index, T* out) {
  if (index < 0 || !out) return 0;
  LockedResource table(table_id);
  if (!table) return NoMemoryMessage(), 0;
  // Running past the table is the normal end of a scan and stays silent; only a table that cannot
  // be locked shows the memory message. The cast is sound because negative indexes were turned
  // away above.
  if (static_cast<size_t>(index) >= table.Count<T>()) return 0;
  *out = table.Rows<T>()[index];
  return 1;
}

bool IsEndRecord(const GraphStyleRecord& r) { return r.sourceKind < 0; }

struct CurveFacts {
  int sourceKind, styleByte, filled, processKind;
};

CurveFacts FactsOf(HGLOBAL curve) {
  DataLock<CurveRecord> c(PageObjGetData(curve));
  // The -1 can never equal a record's source kind, since GetGraphStyle withholds records with a
  // negative one; a curve whose data cannot be locked therefore fits no style.
  if (!c) return {-1, -1, -1, -1};
  return {c->curveKind[0], c->areaMode, (c->attrs.flags & SA_FILLED) ? 1 : 0, c->processKind};
}

// Every live curve of the graph's group matches the record.
bool CurvesFit(ChartDoc* doc, HGLOBAL graph, const GraphStyleRecord& r) {
  int start = DocObjectIndex(doc, graph), end = DocGroupEnd(doc, start);
  // A graph without live curves passes the loop untouched and fits any record.
  for (int i = start + 1; i <= end && i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjGetKind(o) != OBJ_CURVE || PageObjIsUndoCopy(o)) continue;
    CurveFacts f = FactsOf(o);
    if (f.sourceKind != r.sourceKind || f.styleByte != r.styleByte || f.filled != (r.filled ? 1 : 0) ||
        f.processKind != r.processKind)
      return false;
  }
  return true;
}

}  // namespace

int GetGraphStyle(int index, GraphStyleRecord* out) {
  GraphStyleRecord r;
  if (!out || !ReadRow(IDR_STYLE_RECORDS, index, &r) || IsEndRecord(r)) return 0;
  *out = r;
  return 1;
}

int GetGraphStyleRow(int row, GraphStyleRow* out) {
  GraphStyleRow r;
  if (!out || !ReadRow(IDR_GRAPH_STYLES, row, &r) || r.nameId <= 0) return 0;
  *out = r;
  return 1;
}

// Returns the row's position, not its `record` index. If an id occurs twice the first row wins.
int FindGraphStyleRow(int style_id, GraphStyleRow* out) {
  LockedResource table(IDR_GRAPH_STYLES);
  if (!table) return NoMemoryMessage(), -1;
  const GraphStyleRow* rows = table.Rows<GraphStyleRow>();
  for (size_t i = 0; i < table.Count<GraphStyleRow>() && rows[i].nameId > 0; ++i) {
    if (rows[i].nameId != style_id) continue;
    if (out) *out = rows[i];
    return static_cast<int>(i);
  }
  return -1;
}

int GetAxisTemplate(int index, AxisTemplate* out) { return ReadRow(IDR_AXIS_TEMPLATES, index, out); }

// Takes the first row whose 3-D flag, graph type and curve settings all agree with the graph. When
// none does, the result is still 1, with category 0 and the mixed-format name; 0 means that the
// graph or a table record could not be read.
int IdentifyGraphStyle(HGLOBAL graph, GraphStyleSelection* out) {
  if (!out || PageObjGetKind(graph) != OBJ_GRAPH) return 0;
  ViewParams view;
  if (!PageObjGetViewParams(graph, &view)) return 0;
  ChartDoc* doc = PageObjGetDoc(graph);
  std::memset(out, 0, sizeof *out);
  // VP_3D is bit 0, so the value is exactly 0 or 1 and can be compared directly with the row's
  // `threeD`.
  out->threeD = view.flags & VP_3D;
  if (HGLOBAL first = DocFirstCurveOfGraph(doc, graph)) {
    CurveFacts f = FactsOf(first);
    out->curveKind = static_cast<int16_t>(f.sourceKind);
    out->processKind = static_cast<int16_t>(f.processKind);
  }
  int graph_type;
  {
    DataLock<GraphRecord> g(PageObjGetData(graph));
    if (!g) return 0;
    graph_type = g->graphType;
  }
  GraphStyleRow row;
  for (int i = 0; GetGraphStyleRow(i, &row); ++i) {
    if (row.threeD != out->threeD) continue;
    GraphStyleRecord r;
    if (!GetGraphStyle(row.record, &r)) return 0;
    if (r.graphType != graph_type || !CurvesFit(doc, graph, r)) continue;
    out->category = static_cast<uint8_t>(row.category);
    if (LoadString(HINSTANCE(), row.nameId, out->name, sizeof out->name) <= 0) out->name[0] = 0;
    return 1;
  }
  out->category = 0;
  std::strcpy(out->name, kMixedFormat);
  return 1;
}

HGLOBAL CollectSelectedCurves(HGLOBAL selection, int with_graph_curves) {
  HGLOBAL curves;
  auto add = [&](HGLOBAL curve) {
    // The search before appending keeps a curve single when both it and its graph are selected. If
    // appending fails, the walk goes on and the list lacks that curve.
    if (!HandleListFind(curves, curve) && !HandleListAppend(&curves, curve)) NoMemoryMessage();
  };
  for (HGLOBAL node = selection; node; node = HandleListNext(node)) {
    HGLOBAL o = HandleListItem(node);
    if (PageObjIsUndoCopy(o)) continue;
    int kind = PageObjGetKind(o);
    if (kind == OBJ_CURVE) add(o);
    if (kind != OBJ_GRAPH || !with_graph_curves) continue;
    ChartDoc* doc = PageObjGetDoc(o);
    int start = DocObjectIndex(doc, o), end = DocGroupEnd(doc, start);
    for (int i = start + 1; i <= end && i < DocObjectTotal(doc); ++i) {
      HGLOBAL c = DocGetObject(doc, i);
      if (PageObjGetKind(c) == OBJ_CURVE && !PageObjIsUndoCopy(c)) add(c);
    }
  }
  return curves;
}

int FindSelectedGraph(ChartDoc* doc, HGLOBAL* out) {
  *out = HGLOBAL();
  for (HGLOBAL node = DocSelectionList(doc); node; node = HandleListNext(node)) {
    HGLOBAL o = HandleListItem(node);
    if (!IsGraphPart(PageObjGetKind(o)) || PageObjIsUndoCopy(o)) continue;
    *out = DocOwningGraph(doc, o);
    if (*out) return 1;
  }
  return 0;
}

namespace {

// Value (0) and date (3) share group 0, label (1) and category (2) group 1; a class above 3 gives
// -1, which meets no requirement.
int AxisClassGroup(int scale_class) { return scale_class == 0 || scale_class == 3 ? 0 : scale_class <= 2 ? 1 : -1; }

// The graph's axes (type and scale class) in group order.
std::vector<std::pair<int, int>> GraphAxes(HGLOBAL graph) {
  std::vector<std::pair<int, int>> out;
  ChartDoc* doc = PageObjGetDoc(graph);
  int start = DocObjectIndex(doc, graph), end = DocGroupEnd(doc, start);
  for (int i = start + 1; i <= end && i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjGetKind(o) != OBJ_AXIS || PageObjIsUndoCopy(o)) continue;
    DataLock<AxisRecord> a(PageObjGetData(o));
    if (a) out.push_back({a->axisType, a->scaleClass});
  }
  return out;
}

}  // namespace

// Example: a record needs type 0 with class 1 and type 1 with class 0. Graph axes (0, 2) and (1,
// 3) meet both, as the classes share groups; with (1, 1) as the second axis the result is 0.
int StyleFitsGraphAxes(const GraphStyleRecord& r, HGLOBAL graph) {
  // The record holds three axis slots, so a larger count must not drive `k` beyond them.
  int needed = std::min<int>(r.axisCount, 3);
  bool met[3] = {false, false, false};
  for (const auto& [type, scale_class] : GraphAxes(graph))
    for (int k = 0; k < needed; ++k) {
      // An axis is not used up by a match: it is tried against each open requirement.
      if (met[k] || r.axisType[k] != type) continue;
      int want = AxisClassGroup(r.scaleClass[k]);
      if (want >= 0 && want == AxisClassGroup(scale_class)) met[k] = true;
    }
  for (int k = 0; k < needed; ++k)
    if (!met[k]) return 0;
  return 1;
}

// The list receives style record indexes, not style list rows. It is cleared first, so a failure
// leaves it empty, and the scan stops at the first record without a positive name id.
int ListAddDataStyles(HGLOBAL graph, std::vector<int>* records) {
  records->clear();
  int graph_type;
  {
    DataLock<GraphRecord> g(PageObjGetData(graph));
    if (!g || PageObjGetKind(graph) != OBJ_GRAPH) return 0;
    graph_type = g->graphType;
  }
  GraphStyleRecord r;
  for (int i = 0; GetGraphStyle(i, &r) && r.nameId >= 1; ++i)
    if (r.graphType == graph_type && r.addData && StyleFitsGraphAxes(r, graph)) records->push_back(i);
  return static_cast<int>(records->size());
}
