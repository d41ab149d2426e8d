// The frame's service slots, and the start-up calls that fill them.
#include "shell/FrameServices.h"
#include "docio/ChartPrinting.h"
#include "shell/ExportPicture.h"
#include "shell/PageWindow.h"

#include "axes/AxisRange.h"
#include "calc/dialogs/FunctionsDialog.h"
#include "chart/AxisObjectDraw.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/DrawShapes.h"
#include "chart/GraphFrameDraw.h"
#include "chart/LegendDrawer.h"
#include "curves/BarRenderers.h"
#include "curves/CurveDrawer.h"
#include "curves/CurveExtentsRegistry.h"
#include "curves/LineCurve.h"
#include "curves/PlotRenderers.h"
#include "curves/StatsRenderers.h"
#include "dialogs/AxisTitle.h"
#include "dialogs/ElementAttrs.h"
#include "dialogs/NewAxis.h"
#include "dialogs/SelectionFormat.h"
#include "docio/ChartClipboard.h"
#include "docio/ObjectRecords.h"
#include "docio/SheetClipboard.h"
#include "sheet/window/SheetWindow.h"
#include "shell/AddToGallery.h"
#include "shell/Application.h"
#include "shell/AxisTitleBar.h"
#include "shell/ChartCommands.h"
#include "shell/ChartEditing.h"
#include "shell/ChartMenus.h"
#include "shell/CurveProcessing.h"
#include "shell/FileCommands.h"
#include "shell/FormatCommands.h"
#include "shell/FormatNumbers.h"
#include "shell/GraphGallery.h"
#include "shell/ImportTextFile.h"
#include "shell/ObjectText.h"
#include "shell/Preview.h"
#include "shell/Settings.h"
#include "shell/ToolbarState.h"
#include "spin/ZgSpin.h"
#include "text/editor/TextEditorFormats.h"
#include "text/editor/TextFormatCommands.h"
#include "text/editor/TextRuler.h"

// One table is shared by the slot owners and the frame: owners write their functions into it
// through this reference and the frame calls them from it. It is made at the first call, so a
// registration need not mind the order of static construction. The empty braces set every slot to
// null, which a caller must test for before it calls.
FrameServices& AppFrameServices() {
  static FrameServices services{};
  return services;
}

// Made at first use like the service table, with every slot null until filled. The reference is to
// the one live table, so a handler stored through it is seen by later callers at once; a copy
// taken before start-up is through would miss it.
ChildHandlers& AppChildHandlers() {
  static ChildHandlers handlers{};
  return handlers;
}

// A subsystem that serves the frame, or offers a class or a module, adds its
// Register...() call here.
void StartSubsystems() {
  // The slots are plain pointers: when two calls fill the same one, the later call stands. Code
  // run before a registration finds that owner's slots still null.
  spin::RegisterLibrary();
  RegisterChartCommands();
  RegisterChartTools();
  RegisterChartMenus();
  RegisterObjectRecords();
  RegisterChartClipboard();
  RegisterAddToGallery();
  RegisterGraphGallery();
  RegisterTextImport();
  RegisterTextEditorFormats();
  RegisterTextFormatCommands();
  RegisterTextRuler();
  RegisterAxisTitleBar();
  RegisterCurveRoles();
  RegisterCurveData();
  RegisterChartEditing();
  RegisterCurveProcessing();
  RegisterDirectorySettings();
  RegisterToolbarState();
  RegisterPreview();
  RegisterFunctionsDialog();
  RegisterAxisRange();
  RegisterElementOverrides();
  RegisterSelectionFormat();
  RegisterFormatCommands();
  RegisterNumberFormatPage();
  RegisterNewAxis();
  RegisterAxisTitle();
  RegisterLegendServices();
  RegisterDrawingObjects();
  RegisterGraphFrames();
  RegisterAxisDrawer();
  RegisterCurveExtents();
  RegisterCurveDrawer();
  RegisterLineRenderers();
  RegisterLegendDrawer();
  RegisterBarRenderers();
  RegisterStatsRenderers();
  RegisterSheetWindow();
  RegisterSheetFrameSlots();
  RegisterSheetClipboard();
  RegisterPlotRenderers();
  RegisterPrinting();
  RegisterPictureExport();
  RegisterPictureImport();
}
