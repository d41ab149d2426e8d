// Insert Text File: an .rtf or .txt file read into the open text editor at
// its caret, or into a new text object on the page.
#include "shell/ImportTextFile.h"

#include <cstring>
#include <string>

#include "base/MemoryFile.h"
#include "base/Status.h"
#include "base/TaggedRecord.h"
#include "base/WaitCursor.h"
#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "chart/TextObjectText.h"
#include "docio/FileDialogs.h"
#include "res/misc.h"
#include "res/rtf.h"
#include "shell/ChartCommandTargets.h"
#include "shell/FileCommands.h"
#include "shell/PageWindow.h"
#include "text/RtfReader.h"

namespace {

// Names ending in .rtf, in any case, are read as RTF first.
bool NamesRtf(const char* path) {
  const size_t n = std::strlen(path);
  return n >= 4 && strncasecmp(path + n - 4, ".rtf", 4) == 0;
}

}  // namespace

int ImportRtfFile(HWND window) {
  ChartDoc* doc = DocOfChartWindow(window);
  if (!doc) return 0;
  char path[260] = "", title[260] = "";
  DWORD filter = 0;
  if (!ShowOpenFileDialog(window, IDS_RTF_FILTER, path, title, nullptr, "rtf", &filter)) return 0;
  // The path keeps its case for reading; only the test ignores it.
  CMemoryFile file(path, NamesRtf(path) ? IDS_IMPORTING_RTF : IDS_IMPORTING_TEXT);
  if (file.failed()) return 0;
  TextData text{};
  {
    WaitCursor wait;
    const char* bytes = reinterpret_cast<const char*>(file.data());
    if (!ReadRtf(&text, file.size(), bytes)) CopyPlainText(bytes, static_cast<int32_t>(file.size()), &text);
  }
  int done = 0;
  if (text.length) {
    HWND draw = PageDrawWindow(window);
    if (HWND editor = draw ? GetDlgItem(draw, IDC_TEXT_EDITOR) : HWND()) {
      done = SendMessage(editor, WM_COMMAND, IDM_INSERT_TEXT_FILE, PtrToLParam(&text)) != 0;
    } else if (AddTextObject(doc, &text)) {
      InvalidatePageChild(window, TRUE);
      done = 1;
    }
  }
  FreeTextData(&text);
  ShowStatusId(0);
  return done;
}

void RegisterTextImport() { AppChartCommandTargets().importRtfFile = ImportRtfFile; }
