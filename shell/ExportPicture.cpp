/*
 * Writes the selected objects or a selected page of a chart to a picture file through a filter
 * module, and holds the settings, filter list and error helpers that this needs. ExportPicture
 * drives it all: it opens a FilterContext, asks for a file and a filter, renders the chart to a
 * metafile and hands that to the filter's entry points. The context carries the paths and the last
 * filter from the settings file to the dialog and back. A context that was opened must be freed on
 * every way out, and the filter module must stay loaded until its last entry point has returned.
 */
#include "shell/ExportPicture.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "base/MulDiv.h"
#include "chart/ObjectList.h"
#include "docio/ChartMetafile.h"
#include "docio/FileDialogs.h"
#include "filters/FilterKit.h"
#include "res/oledlg.h"
#include "shell/ChartCommandTargets.h"
#include "shell/Settings.h"
#include "win/commdlg.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

std::string LoadText(UINT id) {
  char text[512] = "";
  LoadString(AppInstance(), id, text, sizeof text);
  return text;
}

void Copy(char* out, size_t size, const std::string& in) { std::snprintf(out, size, "%s", in.c_str()); }

void TrimSlash(char* path) {
  size_t n = std::strlen(path);
  // A lone backslash is kept, while "C:\PICS\" becomes "C:\PICS", so that a file name can be
  // joined on with one separator.
  if (n > 1 && path[n - 1] == '\\') path[n - 1] = 0;
}

std::string FolderOf(const char* path) {
  std::string p = path;
  size_t cut = p.find_last_of('\\');
  return cut == std::string::npos ? "" : p.substr(0, cut);
}

}  // namespace

std::vector<FilterRow> FilterTriples(std::initializer_list<UINT> ids) {
  std::string s;
  // The strings are joined with nothing between them, so one that is followed by another must end
  // with its own bar. Otherwise its last part runs into the next string's first.
  for (UINT id : ids) s += LoadText(id);
  std::vector<std::string> parts;
  // A bar at the very end adds no empty part: "Bitmap|*.bmp|a.dll|" gives three parts and so one
  // row.
  for (size_t at = 0; at < s.size();) {
    size_t bar = s.find('|', at);
    parts.push_back(s.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
    if (bar == std::string::npos) break;
    at = bar + 1;
  }
  std::vector<FilterRow> rows;
  // One or two parts left over at the end do not make a row and are dropped.
  for (size_t i = 0; i + 2 < parts.size(); i += 3) rows.push_back({parts[i], parts[i + 1], parts[i + 2]});
  return rows;
}

// The built-in module of that name; the message with the path as the kit would look for it.
HINSTANCE LoadFilterModule(const FilterContext* context, const char* name, bool report) {
  HINSTANCE module = win::LoadBuiltInModule(name);
  // Values below HINSTANCE_ERROR are error codes and not modules. They are returned as they are,
  // so callers must make this same comparison and not just test for null.
  if (module.Word() < HINSTANCE_ERROR && report) {
    std::string path = std::string(context->filterPath) + "\\" + name;
    WarningIdString(IDS_FILTER_MISSING, path.c_str());
  }
  return module;
}

std::string FilterFolderOf(const char* path) { return FolderOf(path); }

std::string FilterDialogList(const std::vector<FilterRow>& rows, const char* current, DWORD* index, std::string* ext) {
  std::string list;
  *index = 1;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Each text carries its own null. The string's own terminator then supplies the second null
    // that ends a file dialog's filter list.
    list += rows[i].description + '\0' + rows[i].pattern + '\0';
    // Library names are compared without regard to case. With no match the index stays 1, the
    // first filter.
    if (strcasecmp(rows[i].library.c_str(), current) == 0) *index = static_cast<DWORD>(i + 1);
  }
  // The extension runs from the first dot to the first semicolon, so "*.tif;*.tiff" gives ".tif".
  const std::string pattern = rows.empty() ? "*.bmp" : rows[*index - 1].pattern;
  *ext = pattern.substr(pattern.find('.'));
  *ext = ext->substr(0, ext->find(';'));
  return list;
}

// Fills in defaults first, with the home directory for all three paths and both preference
// switches on, and then lets the settings file replace them. Without a settings file the defaults
// stand.
void ReadFilterSettings(FilterContext* c) {
  char home[kSettingsValueSize] = "";
  ReadDirectorySetting(home, IDS_HOME_DIR_KEY);
  Copy(c->filterPath, sizeof c->filterPath, home);
  Copy(c->exportingPath, sizeof c->exportingPath, home);
  Copy(c->importingPath, sizeof c->importingPath, home);
  Copy(c->interfaceName, sizeof c->interfaceName, "gmgdi9.dll");
  c->exportFilter[0] = c->importFilter[0] = 0;
  c->flags |= kFilterExportPrefs | kFilterImportPrefs;
  char file[kSettingsPathSize];
  if (!GetSettingsFilePath(file)) return;
  const std::string section = LoadText(IDS_FILTER_SECTION);
  auto read = [&](UINT key, char* out, int size) {
    // The value already in the buffer is passed as the default, for keys the file does not have.
    GetPrivateProfileString(section.c_str(), LoadText(key).c_str(), out, out, size, file);
  };
  read(IDS_FILTER_PATH_KEY, c->filterPath, sizeof c->filterPath);
  read(IDS_EXPORTING_PATH_KEY, c->exportingPath, sizeof c->exportingPath);
  read(IDS_IMPORTING_PATH_KEY, c->importingPath, sizeof c->importingPath);
  read(IDS_INTERFACE_KEY, c->interfaceName, sizeof c->interfaceName);
  read(IDS_EXPORT_FILTER_KEY, c->exportFilter, sizeof c->exportFilter);
  read(IDS_IMPORT_FILTER_KEY, c->importFilter, sizeof c->importFilter);
  const std::string words = LoadText(IDS_FILTER_SWITCH_WORDS);
  // The first word of the list means off and the second on; WriteFilterSettings relies on the same
  // order.
  const std::string off = words.substr(0, words.find('|'));
  for (auto [key, bit] :
       {std::pair{IDS_EXPORT_PREFS_KEY, kFilterExportPrefs}, {IDS_IMPORT_PREFS_KEY, kFilterImportPrefs}}) {
    char value[16] = "";
    GetPrivateProfileString(section.c_str(), LoadText(key).c_str(), "", value, sizeof value, file);
    // Only the off word clears a switch. A missing key or any other text leaves it on.
    if (strcasecmp(value, off.c_str()) == 0) c->flags &= static_cast<uint8_t>(~bit);
  }
  TrimSlash(c->filterPath);
  TrimSlash(c->exportingPath);
  TrimSlash(c->importingPath);
}

// Saves what ReadFilterSettings reads, except the interface library's name, which is only ever
// read.
void WriteFilterSettings(const FilterContext* c) {
  const std::string section = LoadText(IDS_FILTER_SECTION);
  if (section.empty()) return;
  char file[kSettingsPathSize];
  GetSettingsFilePath(file);
  const std::string words = LoadText(IDS_FILTER_SWITCH_WORDS);
  const std::string off = words.substr(0, words.find('|'));
  std::string on = words.substr(words.find('|') + 1);
  on = on.substr(0, on.find('|'));
  auto write = [&](UINT key, const char* value) {
    WritePrivateProfileString(section.c_str(), LoadText(key).c_str(), value, file);
  };
  write(IDS_FILTER_PATH_KEY, c->filterPath);
  write(IDS_EXPORTING_PATH_KEY, c->exportingPath);
  write(IDS_IMPORTING_PATH_KEY, c->importingPath);
  write(IDS_EXPORT_FILTER_KEY, c->exportFilter);
  write(IDS_IMPORT_FILTER_KEY, c->importFilter);
  write(IDS_EXPORT_PREFS_KEY, (c->flags & kFilterExportPrefs) ? on.c_str() : off.c_str());
  write(IDS_IMPORT_PREFS_KEY, (c->flags & kFilterImportPrefs) ? on.c_str() : off.c_str());
}

bool OpenFilterContext(HWND owner, FilterContext* c) {
  *c = FilterContext{};
  c->owner = owner;
  ReadFilterSettings(c);
  c->interfaceLibrary = LoadFilterModule(c, c->interfaceName, true);
  if (c->interfaceLibrary.Word() < HINSTANCE_ERROR) {
    // The error code is replaced by null, so that FreeFilterContext does not try to free it. The
    // user has already seen the message.
    c->interfaceLibrary = HINSTANCE();
    c->flags |= kFilterNoInterface;
    return false;
  }
  return true;
}

void FreeFilterContext(FilterContext* c) {
  if (c->interfaceLibrary) FreeLibrary(c->interfaceLibrary);
  // Cleared so that a second call does nothing.
  c->interfaceLibrary = HINSTANCE();
}

void FilterErrorBox(const char* text) {
  MessageBox(AppFrame(), text, LoadText(IDS_FILTER_ERROR_CAPTION).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void FilterErrorMessage(int code, UINT fallback, const char* argument, const FilterContext* c) {
  if (code == filters::kFilterCancelled) return;
  // Codes in this range are also the ids of their message strings. Other codes use the caller's
  // fallback message, and a fallback of 0 shows nothing.
  if (code >= IDS_FILTER_CORRUPT_FILE && code <= IDS_FILTER_NOT_FOUND) {
    FilterErrorBox(LoadText(static_cast<UINT>(code)).c_str());
    return;
  }
  if (fallback) MessageBoxId(c ? c->owner : AppFrame(), MB_OK | MB_ICONEXCLAMATION, fallback, argument);
}

int ExportPicture(ChartDoc* doc) {
  if (!doc) return 0;
  FilterContext context;
  if (!OpenFilterContext(AppFrame(), &context)) return 0;
  // Either selection is enough. When both exist the pages win, and the selected objects are not
  // collected.
  HGLOBAL selection = DocSelectionList(doc), pages = DocPageSelection(doc);
  if (!selection && !pages) {
    FreeFilterContext(&context);
    return 0;
  }
  // The filter list and the one used last.
  const std::vector<FilterRow> rows = FilterTriples({IDS_EXPORT_FILTERS});
  DWORD index = 1;
  std::string ext;
  const std::string list = FilterDialogList(rows, context.exportFilter, &index, &ext);
  char file[256] = "", title[256] = "";
  if (!ShowPictureFileDialog(AppFrame(), true, LoadText(IDS_EXPORT_PICTURE_TITLE).c_str(), list, &index,
                             context.exportingPath, ext.c_str() + 1, file, title) ||
      index < 1 || index > rows.size()) {
    FreeFilterContext(&context);
    return 0;
  }
  const FilterRow& row = rows[index - 1];
  // Changes only the context here. The settings file gets the new folder and filter later, once
  // the module has proved to be an export filter.
  Copy(context.exportingPath, sizeof context.exportingPath, FolderOf(file));
  Copy(context.exportFilter, sizeof context.exportFilter, row.library);
  HINSTANCE filter = LoadFilterModule(&context, row.library.c_str(), true);
  if (filter.Word() < HINSTANCE_ERROR) {
    FreeFilterContext(&context);
    return 0;
  }
  HCURSOR cursor = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  int page = pages ? DocPageNumberOf(doc, HIBYTE(LOWORD(HandleListItem(pages).value))) : 0;
  HGLOBAL groups = pages ? HGLOBAL() : CollectCopiedGroups(doc, selection);
  HGLOBAL picture = RenderChartMetafile(doc, groups, page, pages ? 1 : 0);
  HandleListRemove(&groups, HGLOBAL());
  int written = 0;
  if (picture) {
    filters::PictureDescriptor descriptor{};
    {
      DataLock<METAFILEPICT> pict(picture);
      descriptor.metafile = pict->hMF;
      // Metafile extents are in hundredths of a millimetre, 2540 to the inch, and the filter gets
      // 1440 units to the inch: 5080 becomes 2880, two inches. The sign is dropped because a
      // negative extent is allowed in METAFILEPICT.
      descriptor.right = static_cast<int16_t>(MulDiv(std::abs(pict->xExt), 1440, 2540));
      descriptor.bottom = static_cast<int16_t>(MulDiv(std::abs(pict->yExt), 1440, 2540));
      descriptor.unitsPerInch = 1440;
    }
    // Frees only the block that described the picture. The metafile itself lives on in the
    // descriptor until DeleteMetaFile below, after the filter has used it.
    GlobalFree(picture);
    auto init = win::ProcAddress<filters::InitEntry>(filter, MAKEINTRESOURCE(filters::kInitOrdinal));
    auto convert = win::ProcAddress<filters::ConvertEntry>(filter, MAKEINTRESOURCE(filters::kConvertOrdinal));
    auto prefs = win::ProcAddress<filters::PreferencesEntry>(filter, MAKEINTRESOURCE(filters::kPreferencesOrdinal));
    HGLOBAL preferences;
    // A module without this entry point is let through. One that has it must answer that it is an
    // export filter.
    if (init && init(2, 0, 0, &preferences, 0, 0) != filters::kExportFilter) {
      FilterErrorBox(LoadText(IDS_WRONG_FILTER).c_str());
    } else {
      // The preferences dialog needs three things: the entry point, a preferences block from the
      // filter and the user's switch.
      if (prefs && preferences && (context.flags & kFilterExportPrefs))
        prefs(AppInstance(), AppFrame(), preferences, 1);
      filters::FilterFileSpec spec{};
      Copy(spec.path, sizeof spec.path, file);
      int r = convert ? convert(&spec, &descriptor, preferences) : filters::kBadFile;
      if (r == filters::kFilterOk)
        written = 1;
      else
        FilterErrorMessage(r, IDS_EXPORT_FAILED, file, &context);
      // Saved even when the conversion failed, so the next attempt starts with the same folder and
      // filter.
      WriteFilterSettings(&context);
    }
    if (preferences) GlobalFree(preferences);
    DeleteMetaFile(descriptor.metafile);
  }
  // Only now are the calls through the module's entry points finished.
  FreeLibrary(filter);
  SetCursor(cursor);
  FreeFilterContext(&context);
  return written;
}

void RegisterPictureExport() {
  filters::RegisterFilterKit();
  AppChartCommandTargets().exportPicture = ExportPicture;
}
