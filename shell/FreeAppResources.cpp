// The release of what start-up made, from the application object's destructor.
#include "base/AppState.h"
#include "base/FillBitmaps.h"
#include "base/IntlSettings.h"
#include "base/MessageWindows.h"
#include "chart/ChartDoc.h"
#include "gfx/DrawState.h"
#include "gfx/ViewMapping.h"
#include "sheet/Worksheet.h"
#include "shell/AppOptions.h"
#include "shell/Application.h"
#include "text/ReferenceIC.h"
#include "text/StrokeFont.h"
#include "ui/InterfaceObjects.h"
#include "win/gdi.h"
#include "win/user.h"

namespace {
template <class T>
void Delete(T& object) {
  if (object) DeleteObject(object);
  object = T();
}
}  // namespace

void FreeAppResources() {
  // A quit that did not close the frame (the end of a snapshot run) still
  // destroys the chart windows with their documents.
  if (HWND frame = AppFrame(); frame && IsWindow(frame)) DestroyWindow(frame);
  DestroyAppMenus();
  KeepContextMenu(HMENU());
  if (HDC ic = AppDisplayIC()) DeleteDC(ic);
  SetDisplayIC(HDC());
  InterfaceObjects made = AppInterfaceObjects();
  Delete(made.dottedPen);
  Delete(made.thickPen);
  Delete(made.lightGreyPen);
  Delete(made.greyPen);
  Delete(StartupMessageWindows().normal_font);
  Delete(made.boldFont);
  SetInterfaceObjects(made);
  FreeFillBitmaps();
  GfxFreeDrawingTools();
  FreeStrokeFont();
  FreeTextScreenIC();
  DestroyAppIntlSettings();
  if (g_appOptions) {
    FreeSettings(g_appOptions);
    g_appOptions = nullptr;
  }
  if (Worksheet* sheet = AppDefaultWorksheet()) WorksheetDelete(sheet);
  SetAppDefaultWorksheet(nullptr);
}
