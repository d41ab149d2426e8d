// Insert Picture: a picture file made into a metafile by one of the filter
// kit's import filters and placed on the page as a picture object, with the
// folder and filter kept for the next import as export keeps its own.
#include <strings.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/AppState.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "docio/FileDialogs.h"
#include "filters/FilterKit.h"
#include "res/oledlg.h"
#include "shell/ChartCommandTargets.h"
#include "shell/ExportPicture.h"
#include "shell/PagePlacements.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

// Holds at most 255 characters; an id with no string gives an empty text.
std::string LoadText(UINT id) {
  char text[256] = "";
  LoadString(AppInstance(), id, text, sizeof text);
  return text;
}

// The metafile belongs to this function from a successful ImportPicture until InsertPictureObject
// accepts it. `index` is the filter's 1-based place in the dialog's list and is stored with the
// object as a char.
int InsertPictureCommand(ChartDoc* doc, int show) {
  if (!doc) return 0;
  filters::PictureDescriptor picture{};
  int index = 0;
  char file[256] = "";
  if (!ImportPicture(AppFrame(), &picture, &index, file)) return 0;
  const RECT frame{picture.left, picture.top, picture.right, picture.bottom};
  if (!InsertPictureObject(doc, static_cast<char>(index), file, frame, picture.metafile, picture.unitsPerInch,
                           show != 0)) {
    // The page did not take the picture, so the metafile is still ours to delete.
    DeleteMetaFile(picture.metafile);
    return 0;
  }
  return 1;
}

}  // namespace

// Answers 1 only when `picture` holds a metafile, which the caller then owns. `fileName` may be
// null, otherwise it needs room for 256 bytes; it and `filterIndex` are set once a file is chosen,
// even if the filter then fails.
int ImportPicture(HWND owner, filters::PictureDescriptor* picture, int* filterIndex, char* fileName) {
  FilterContext context;
  if (!OpenFilterContext(owner, &context)) return 0;
  const std::vector<FilterRow> rows = FilterTriples({IDS_IMPORT_FILTERS_1, IDS_IMPORT_FILTERS_2, IDS_IMPORT_FILTERS_3});
  DWORD index = 1;
  std::string ext;
  const std::string list = FilterDialogList(rows, context.importFilter, &index, &ext);
  char file[256] = "", title[256] = "";
  // A cancelled dialog and an index outside the list end the same way, so the row lookup below
  // cannot run out of range.
  if (!ShowPictureFileDialog(owner, false, LoadText(IDS_IMPORT_PICTURE_TITLE).c_str(), list, &index,
                             context.importingPath, ext.c_str() + 1, file, title) ||
      index < 1 || index > rows.size()) {
    FreeFilterContext(&context);
    return 0;
  }
  // The dialog counts filters from 1: choice 3 is rows[2].
  const FilterRow& row = rows[index - 1];
  // Folder and filter change only in the context here; they reach the settings at
  // WriteFilterSettings, which a filter that fails to load or is of the wrong kind never gets to.
  std::snprintf(context.importingPath, sizeof context.importingPath, "%s", FilterFolderOf(file).c_str());
  std::snprintf(context.importFilter, sizeof context.importFilter, "%s", row.library.c_str());
  if (fileName) std::snprintf(fileName, 256, "%s", file);
  *filterIndex = static_cast<int>(index);
  HINSTANCE filter = LoadFilterModule(&context, row.library.c_str(), true);
  // A module value below HINSTANCE_ERROR is an error code, not a handle, and must not go to
  // FreeLibrary.
  if (filter.Word() < HINSTANCE_ERROR) {
    FreeFilterContext(&context);
    return 0;
  }
  auto init = win::ProcAddress<filters::InitEntry>(filter, MAKEINTRESOURCE(filters::kInitOrdinal));
  auto convert = win::ProcAddress<filters::ImportEntry>(filter, MAKEINTRESOURCE(filters::kConvertOrdinal));
  auto prefs = win::ProcAddress<filters::PreferencesEntry>(filter, MAKEINTRESOURCE(filters::kPreferencesOrdinal));
  HGLOBAL preferences;
  int made = 0;
  *picture = {};
  if (init && init(2, 0, 0, &preferences, 0, 0) != filters::kImportFilter) {
    FilterErrorBox(LoadText(IDS_WRONG_FILTER).c_str());
  } else {
    if (prefs && preferences && (context.flags & kFilterImportPrefs)) prefs(AppInstance(), owner, preferences, 1);
    filters::FilterFileSpec spec{};
    std::snprintf(spec.path, sizeof spec.path, "%s", file);
    HDC dc = GetDC(owner);
    // A filter without a convert entry is reported like a bad file.
    int r = convert ? convert(dc, &spec, picture, preferences) : filters::kBadFile;
    ReleaseDC(owner, dc);
    // Success needs both the filter's OK and a metafile.
    if (r == filters::kFilterOk && picture->metafile)
      made = 1;
    else
      FilterErrorMessage(r, 0, nullptr, &context);
    WriteFilterSettings(&context);
  }
  if (preferences) GlobalFree(preferences);
  // The library goes only after the last call into it, and the context last, since the error
  // message and the settings still use it.
  FreeLibrary(filter);
  FreeFilterContext(&context);
  return made;
}

void RegisterPictureImport() { AppChartCommandTargets().insertPicture = InsertPictureCommand; }
