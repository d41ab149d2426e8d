// The document's style pools and number formats as attribute blocks reach them.
#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"
#include "sheet/NumberFormat.h"
#include "win/kernel/DataLock.h"

LineStyle* DocGetLineStyle(ChartDoc* doc, int index) {
  return doc ? GetArrayElement(index, doc->lineStyles.get()) : nullptr;
}

FillStyle* DocGetFillStyle(ChartDoc* doc, int index) {
  return doc ? GetArrayElement(index, doc->fillStyles.get()) : nullptr;
}

int DocFillStyleWithColor(ChartDoc* doc, int index, COLORREF color) {
  if (!doc) return -1;
  FillStyleRecord fill;
  // Works on a record copied from the style, so the pool's own entry, which other objects may use,
  // keeps its colour. An index without a style starts from the default fill.
  if (const FillStyle* from = DocGetFillStyle(doc, index))
    FillStyleToRecord(&fill, from);
  else
    DefaultFillStyleRecord(&fill);
  fill.color = color;
  return FillStylePoolAddRecord(fill, doc->fillStyles.get());
}

int GraphIsTable(HGLOBAL object) {
  if (PageObjGetKind(object) != OBJ_GRAPH) return 0;
  HGLOBAL curve = DocFirstCurveOfGraph(PageObjGetDoc(object), object);
  DataLock<CurveRecord> c(PageObjGetData(curve));
  if (!c) return 0;
  // Index 0 is the source side's kind and index 1 the processed side's, so the answer follows the
  // side the curve shows.
  int shown = CurveShowsSource(c.get()) ? c->curveKind[0] : c->curveKind[1];
  return shown == 17 ? 1 : 0;
}

int FindOrAddNumberFormat(ChartDoc* doc, int kind, int decimals, int flags, const char* prefix, const char* suffix) {
  if (!doc) return -1;
  // The default formats are built on first use, so the search below can match them before anything
  // is added.
  if (!doc->numberFormats) doc->numberFormats = BuildDefaultNumberFormats();
  return FindOrAddNumberFormatIn(&doc->numberFormats, kind, decimals, flags, prefix, suffix);
}
