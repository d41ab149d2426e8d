/*
 * Keeps a document's function-plot definitions in its list: finding, adding, deleting, writing and
 * reading them. Ids tie curves to definitions, so replacing a definition hands on its id, and
 * deleting one clears the mark on curves that used it. The list owns its definitions, and what is
 * removed or replaced is deleted here. A null document or one without a list is treated as having
 * no definitions.
 */
#include "chart/FunctionPlots.h"

#include <cstring>
#include <memory>

#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "win/classlib/ObList.h"
#include "win/kernel/DataLock.h"

namespace {

// Moves the position on to the next node, so a caller that will change the current node must save
// its position first.
CFunctionPlot* At(POSITION* pos, CObList* list) { return static_cast<CFunctionPlot*>(list->GetNext(*pos)); }

bool IdInUse(CObList* list, int id) {
  for (POSITION pos = list->GetHeadPosition(); pos;)
    if (At(&pos, list)->id == id) return true;
  return false;
}

}  // namespace

int DocFunctionPlotCount(ChartDoc* doc) {
  return doc && doc->functionPlots ? static_cast<int>(doc->functionPlots->GetCount()) : 0;
}

CFunctionPlot* FindFunctionPlot(ChartDoc* doc, int id) {
  CObList* list = doc ? doc->functionPlots.get() : nullptr;
  if (!list) return nullptr;
  for (POSITION pos = list->GetHeadPosition(); pos;)
    if (CFunctionPlot* p = At(&pos, list); p->id == id) return p;
  return nullptr;
}

CFunctionPlot* DocFindFunctionPlot(const char* name, ChartDoc* doc) {
  CObList* list = doc ? doc->functionPlots.get() : nullptr;
  if (!list) return nullptr;
  for (POSITION pos = list->GetHeadPosition(); pos;)
    if (CFunctionPlot* p = At(&pos, list); p->name == name) return p;
  return nullptr;
}

// A new name keeps the id it brings if that is free, else counts up: with 1, 2 and 4 in use, id 1
// becomes 3. When -1 is returned the list has not taken the plot, which remains the caller's.
int DocAddFunctionPlot(CFunctionPlot* plot, bool replace, ChartDoc* doc) {
  CObList* list = doc ? doc->functionPlots.get() : nullptr;
  if (!list) return -1;
  DocSetModified(doc, 1);
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    POSITION at = pos;
    CFunctionPlot* old = At(&pos, list);
    if (old->name != plot->name) continue;
    if (!replace) return -1;
    // Curves refer to the definition by id, so they follow the replacement without being touched.
    plot->id = old->id;
    list->SetAt(at, plot);
    delete old;
    return plot->id;
  }
  while (IdInUse(list, plot->id)) ++plot->id;
  list->AddTail(plot);
  return plot->id;
}

int DocDeleteFunctionPlot(int id, ChartDoc* doc) {
  CObList* list = doc ? doc->functionPlots.get() : nullptr;
  if (!list) return 0;
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    POSITION at = pos;
    CFunctionPlot* p = At(&pos, list);
    if (p->id != id) continue;
    list->RemoveAt(at);
    delete p;
    // Curves that named this id lose their function-plot mark, so none of them looks for the
    // deleted definition. Undo copies are passed over.
    for (int i = 0; i < DocObjectTotal(doc); ++i) {
      HGLOBAL o = DocGetObject(doc, i);
      if (PageObjGetKind(o) != OBJ_CURVE || PageObjIsUndoCopy(o)) continue;
      DataLock<CurveRecord> c(PageObjGetData(o));
      if (c && (c->curveFlags & CURVE_FUNCTION_PLOT) && c->functionPlot == id) c->curveFlags &= ~CURVE_FUNCTION_PLOT;
    }
    DocSetModified(doc, 1);
    return 1;
  }
  return 0;
}

int DocWriteFunctionPlots(PlotStreamWrite write, void* stream, int32_t* size, int flags, ChartDoc* doc) {
  *size = 0;
  CObList* list = doc ? doc->functionPlots.get() : nullptr;
  if (!list) return 1;
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    int32_t bytes = 0;
    // On a failure the size holds the bytes of the definitions written before this one.
    if (!WriteFunctionDefinition(write, stream, &bytes, flags, At(&pos, list))) return 0;
    *size += bytes;
  }
  return 1;
}

int DocReadFunctionPlots(PlotBytes* in, int count, ChartDoc* doc) {
  if (count == 0) return 1;
  CObList* list = doc ? doc->functionPlots.get() : nullptr;
  if (!list || count < 0) return 0;
  // The old definitions go before reading starts, so a failure later on does not bring them back.
  // A count of zero or below has returned already and leaves them in place.
  DeleteListObjects(list);
  for (int i = 0; i < count; ++i) {
    auto plot = std::make_unique<CFunctionPlot>();
    if (!plot) return 0;
    plot->document = doc;
    int32_t size = 0;
    // A damaged definition is freed by its unique_ptr; those read before it stay in the list.
    if (!ReadFunctionDefinition(in, &size, plot.get())) return 0;
    list->AddTail(plot.release());
  }
  return 1;
}
