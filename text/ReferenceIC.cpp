#include "text/ReferenceIC.h"

#include "gfx/DisplayIC.h"
#include "gfx/DrawState.h"

HDC TextScreenIC() {
  static HDC ic = CreateDisplayIC();
  return ic;
}

HDC TextPrinterDC() { return AppDrawContext().printerDC; }

bool TextRecordingMetafile(HDC dc) {
  const DrawContext& c = AppDrawContext();
  return dc && c.metafile && c.outputDC == dc;
}
