/*
 * Keeps one display context, created on request and cleared when freed so that a later request
 * makes a new one, and reads printer state from AppDrawContext.
 */
#include "text/ReferenceIC.h"

#include "gfx/DisplayIC.h"
#include "gfx/DrawState.h"

namespace {
HDC g_screenIC;
}  // namespace

HDC TextScreenIC() {
  if (!g_screenIC) g_screenIC = CreateDisplayIC();
  return g_screenIC;
}

void FreeTextScreenIC() {
  if (g_screenIC) DeleteDC(g_screenIC);
  g_screenIC = HDC();
}

HDC TextPrinterDC() { return AppDrawContext().printerDC; }

bool TextRecordingMetafile(HDC dc) {
  const DrawContext& c = AppDrawContext();
  return dc && c.metafile && c.outputDC == dc;
}
