/*
 * Saves the graph behind the current selection as a gallery file. AddToGallery asks for the
 * destination, gathers the graph and the parts of its group from the document, lets the user edit
 * the information, settles on a sample data file and renders a preview, then passes it all to
 * WriteGalleryGraph. Each of these steps can end the command with 0. The gallery file is written
 * last, but SampleFile may already have written the worksheet's data by then.
 */
#include "shell/AddToGallery.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "docio/DataFile.h"
#include "docio/FileDialogs.h"
#include "docio/GalleryFiles.h"
#include "docio/GalleryInfoDialog.h"
#include "res/misc.h"
#include "res/oledlg.h"
#include "sheet/Worksheet.h"
#include "shell/ChartCommandTargets.h"
#include "shell/PageRender.h"
#include "shell/PageWindow.h"
#include "shell/Settings.h"
#include "win/kernel.h"
#include "win/kernel/HostPath.h"

namespace {

constexpr int kPathSize = 256;

std::string Loaded(UINT id) {
  char text[256] = "";
  LoadString(AppInstance(), id, text, sizeof text);
  return text;
}

// A "description|pattern|" filter string as the dialog's pairs.
std::string FilterPairs(UINT id) {
  std::string s = Loaded(id);
  // "A|*.a|" becomes "A", NUL, "*.a", NUL, and the string's own terminator supplies the second NUL
  // that ends the list. The result must stay a std::string, since a copy through a char pointer
  // would stop at the first NUL.
  for (char& c : s)
    if (c == '|') c = '\0';
  return s;
}

// The gallery's folder: GalleryDir of the directories section, else HomeDir.
std::string GalleryDir() {
  char dir[kSettingsValueSize] = "";
  if (ReadDirectorySetting(dir, IDS_GALLERY_DIR_KEY) <= 0) ReadDirectorySetting(dir, IDS_HOME_DIR_KEY);
  return dir;
}

// A path without a host equivalent counts as missing, and so does a directory.
bool FileExists(const char* dos) {
  std::optional<std::string> host = win::HostPath::ToHost(dos);
  struct stat st;
  return host && ::stat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The size of `file` is not passed on, so callers hand in a buffer of kPathSize characters.
bool AskFile(UINT filter, const char* ext, const std::string& dir, char* file) {
  char title[kPathSize] = "";
  DWORD index = 1;
  return ShowPictureFileDialog(AppFrame(), true, nullptr, FilterPairs(filter), &index, dir.c_str(), ext, file, title);
}

// The graph of the first selected object with the parts of its group; the
// worksheet its curves read in *sheet. False (after 2501 for curves on two
// worksheets) when there is nothing to save.
bool GatherGraph(ChartDoc* doc, GalleryGraph* g, int* sheet) {
  HGLOBAL first = HandleListItem(DocSelectionList(doc));
  // A selected axis, curve or legend stands for the graph that owns it. An empty selection leaves
  // a null handle.
  g->graph = first ? (PageObjGetKind(first) == OBJ_GRAPH ? first : DocOwningGraph(doc, first)) : HGLOBAL();
  if (!g->graph) return false;
  const int at = DocObjectIndex(doc, g->graph);
  *sheet = -1;
  // The group's parts follow the graph in the object list, up to and including DocGroupEnd.
  for (int i = at + 1; i <= DocGroupEnd(doc, at) && i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjIsUndoCopy(o)) continue;
    switch (PageObjGetKind(o)) {
      case OBJ_LEGEND:
        if (!g->legend) g->legend = o;
        break;
      case OBJ_AXIS:
        // Axes beyond kMaxGalleryAxes are left out without a message.
        if (g->axes.size() < kMaxGalleryAxes) g->axes.push_back(o);
        break;
      case OBJ_CURVE: {
        const int s = CurveGetSourceSheet(PageObjGetData(o));
        // The first curve fixes the worksheet and the later ones must match it: sheets 0, 0, 1
        // fail at the third curve. Without curves *sheet stays -1 and the caller uses no
        // worksheet.
        if (g->curves.empty()) *sheet = s;
        if (s != *sheet) {
          WarningIdOwner(AppFrame(), IDS_GALLERY_TWO_SHEETS);
          return false;
        }
        g->curves.push_back(o);
        break;
      }
      default: break;
    }
  }
  return true;
}

// The sample data: the worksheet's own .dat file, else one the user names
// and the worksheet is written to. False when the user declines.
bool SampleFile(Worksheet* ws, const char* gallery_path, const std::string& dir, GalleryInfo* info) {
  if (ws && ws->file_type == kDataFileNative && ws->path[0]) {
    std::snprintf(info->sample, sizeof info->sample, "%s", ws->path);
    return true;
  }
  if (MessageBoxId(AppFrame(), MB_OKCANCEL | MB_ICONQUESTION, IDS_GALLERY_SAMPLE_QUESTION) != IDOK) return false;
  char file[kPathSize] = "";
  std::string proposed = gallery_path;
  // Only a dot after the last separator starts an extension: C:\G\PIE.GRF proposes C:\G\PIE.dat,
  // while C:\A.B\PIE keeps its whole name and proposes C:\A.B\PIE.dat.
  const size_t dot = proposed.find_last_of('.'), slash = proposed.find_last_of("\\/:");
  proposed =
      (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? proposed.substr(0, dot) : proposed) +
      ".dat";
  // A name already in use is not proposed, so accepting the default cannot overwrite a file.
  if (!FileExists(proposed.c_str())) std::snprintf(file, sizeof file, "%s", proposed.c_str());
  if (!AskFile(IDS_FILTER_SAMPLE, "DAT", dir, file) || !ws || !WriteDataFile(file, ws)) return false;
  std::snprintf(info->sample, sizeof info->sample, "%s", file);
  return true;
}

}  // namespace

int AddToGallery() {
  HWND window = AppCurrentChart();
  ChartDoc* doc = PageWindowDoc(window);
  if (!doc) return 0;
  const std::string dir = GalleryDir();
  char path[kPathSize] = "";
  if (!AskFile(IDS_FILTER_GALLERY, "GRF", dir, path)) return 0;
  GalleryInfo info{};
  // Choosing an existing gallery file starts the dialog with that file's information.
  if (FileExists(path)) ReadGalleryInfo(&info, path);
  GalleryGraph g{};
  int sheet_index = -1;
  if (!GatherGraph(doc, &g, &sheet_index)) return 0;
  // Taken from the graph being saved, whatever an existing file said.
  info.threeD = GraphIs3D(PageObjGetData(g.graph)) ? 1 : 0;
  Worksheet* ws = sheet_index >= 0 ? DocGetWorksheet(doc, sheet_index) : nullptr;
  // A sample name read from the existing file must not survive; SampleFile sets the new one.
  info.sample[0] = 0;
  if (RunGraphInfoDialog(AppFrame(), &info, IDS_NEW_GALLERY_INFO) != IDOK) return 0;
  if (!SampleFile(ws, path, dir, &info)) return 0;
  g.preview = RenderGraphToBitmap(DocObjectIndex(doc, g.graph), kGalleryPreviewWidth, kGalleryPreviewHeight);
  if (!g.preview) return 0;
  char settings[kSettingsPathSize];
  GetSettingsFilePath(settings);
  const int saved = WriteGalleryGraph(doc, path, info, g, settings);
  // The bitmap belongs to this function and is freed whether or not the write succeeded.
  DeleteObject(g.preview);
  return saved;
}

void RegisterAddToGallery() { AppChartCommandTargets().addToGallery = AddToGallery; }
