#include "chart/TextEdit.h"

#include "chart/ChartDoc.h"
#include "chart/Selection.h"
#include "res/misc.h"
#include "shell/services/MessageWindows.h"

HWND GetActiveTextEditor() {
  HWND client = AppMdiClient();
  if (!client) return HWND();
  LRESULT r = SendMessage(client, WM_MDIGETACTIVE, 0, 0);
  HWND active(static_cast<uint16_t>(LOWORD(r)));
  if (!DocOfChartWindow(active)) return HWND();
  if (HWND bar = GetDlgItem(active, IDC_TEXT_BAR))
    if (HWND editor = GetDlgItem(bar, IDC_TEXT_EDITOR)) return editor;
  HWND draw = PageDrawWindow(active);
  return draw ? GetDlgItem(draw, IDC_TEXT_EDITOR) : HWND();
}
