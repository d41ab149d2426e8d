// What the chart asks of the curve-data processing, which is assembled above
// it: attach or edit a curve's processing and run it, run the document's
// pending processings, re-run those that read a changed worksheet. The owner
// fills the slots at start-up (RegisterCurveProcessing); an empty slot does
// nothing.
#pragma once

#include "win/base.h"

class ChartDoc;
class Worksheet;

struct CurveProcessingServices {
  // Command "Edit &Processing..." passes the curve's own kind and subtype with
  // the dialog; a graph style naming a processing passes its kind without.
  void (*setCurveProcessing)(HWND chartWindow, HGLOBAL curve, int kind, int subtype, int withDialog) = nullptr;
  // 1 when a curve of the document waits to be processed; with `run`, runs them.
  int (*processPageCurves)(ChartDoc* doc, int run) = nullptr;
  void (*reprocessSheetCurves)(ChartDoc* doc, Worksheet* sheet) = nullptr;
  void (*resetCurveProcessing)(ChartDoc* doc, HGLOBAL curve) = nullptr;
};
CurveProcessingServices& AppCurveProcessing();
