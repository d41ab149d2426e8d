// The installed font families as a list of font-record blocks, for the tool
// bar's face combo box and the options dialog. Asking the font system for
// its families is slow, so the records are taken once per process.
#include <cstring>
#include <vector>

#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "shell/ToolBar.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

int CALLBACK AddFontFamilyProc(const LOGFONT* font, const TEXTMETRIC*, int, LPARAM data) {
  reinterpret_cast<std::vector<LOGFONT>*>(data)->push_back(*font);
  return 1;
}

const std::vector<LOGFONT>& InstalledFamilies() {
  static const std::vector<LOGFONT> families = [] {
    std::vector<LOGFONT> found;
    HDC screen = GetDC(HWND());
    if (screen) {
      EnumFontFamilies(screen, nullptr, AddFontFamilyProc, reinterpret_cast<LPARAM>(&found));
      ReleaseDC(HWND(), screen);
    }
    return found;
  }();
  return families;
}

}  // namespace

int BuildFontFamilyList(HGLOBAL* list) {
  int added = 0;
  for (const LOGFONT& family : InstalledFamilies()) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(LOGFONT));
    bool stored = false;
    if (block) {
      DataLock<LOGFONT> record(block);
      if (record) {
        *record = family;
        record->lfFaceName[LF_FACESIZE - 1] = 0;
        stored = true;
      }
    }
    if (!stored || !HandleListAppend(list, block)) {
      if (block) GlobalFree(block);
      NoMemoryMessage();
      break;
    }
    ++added;
  }
  return added;
}
