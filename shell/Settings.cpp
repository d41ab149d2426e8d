// The settings file and the shell's own keys in it. The file is named by
// path for every read and write; the profile layer keeps it parsed.
#include "shell/Settings.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "res/misc.h"
#include "shell/FrameServices.h"
#include "shell/SettingsSection.h"
#include "win/kernel.h"

namespace {

// Held inside a function so that it is constructed on first use, even if that comes from another
// file's static initialisation.
std::string& StartupDir() {
  static std::string dir;
  return dir;
}

// The settings file of the open batch; empty when none is open.
std::string g_batch;

// n is 0-3.
void RecentKey(char* key, int n) {
  // Makes File1 to File4 and needs six bytes. The number is a single character, so the scheme ends
  // at nine files.
  key[0] = 'F', key[1] = 'i', key[2] = 'l', key[3] = 'e';
  key[4] = static_cast<char>('1' + n);
  key[5] = 0;
}

}  // namespace

FramePlacement& AppFramePlacement() {
  static FramePlacement placement;
  return placement;
}

// Null counts as empty, and an empty directory makes StartupDirectory take the current one.
void SetStartupDirectory(const char* dir) { StartupDir() = dir ? dir : ""; }

bool CurrentDirectoryInto(char* buffer, UINT size) {
  UINT n = GetCurrentDirectory(size, buffer);
  // A larger answer is the size needed, not a directory.
  if (n > 0 && n < size) return true;
  if (size > 0) buffer[0] = 0;
  return false;
}

const char* StartupDirectory() {
  // The current directory is taken once and then kept, so later changes of it do not move the
  // answer. If it cannot be read, the answer is "" and the next call tries again. A later
  // SetStartupDirectory can invalidate the returned pointer.
  if (StartupDir().empty()) {
    char cwd[256];
    if (CurrentDirectoryInto(cwd, sizeof cwd)) StartupDir() = cwd;
  }
  return StartupDir().c_str();
}

int GetSettingsFilePath(char* buffer) {
  bool exists;
  std::string path = SettingsFilePath(&exists);
  // 0 has two meanings: with no path the buffer is left untouched, while for a file that does not
  // exist yet it holds the path.
  if (path.empty()) return 0;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return exists ? 1 : 0;
}

void BeginSettingsBatch() {
  // g_batch is also the sign that a batch is open. Batches do not nest: a second begin does
  // nothing, and the first end closes the batch.
  if (!g_batch.empty()) return;
  bool exists;
  g_batch = SettingsFilePath(&exists);
  if (!g_batch.empty()) win::BeginProfileBatch(g_batch.c_str());
}

void EndSettingsBatch() {
  if (g_batch.empty()) return;
  // Uses the path remembered at the beginning, so the same file is closed even if the search would
  // now choose another.
  win::EndProfileBatch(g_batch.c_str());
  g_batch.clear();
}

void LoadFrameSettings() {
  FramePlacement& p = AppFramePlacement();
  SettingsSection s(IDS_SETTINGS_SECTION);
  if (!s.ok()) return;
  // A missing key gives 0x8000, which in 16 bits is kPlacementDefault. If the section cannot be
  // opened, the values keep their -1.
  p.read_x = static_cast<int16_t>(s.ReadInt("x", 0x8000));
  p.read_y = static_cast<int16_t>(s.ReadInt("y", 0x8000));
  p.read_w = static_cast<int16_t>(s.ReadInt("w", 0x8000));
  p.read_h = static_cast<int16_t>(s.ReadInt("h", 0x8000));
}

void SaveFrameSettings() {
  const FramePlacement& p = AppFramePlacement();
  // Nothing is written when the frame stands where it was read.
  if (p.x == p.read_x && p.y == p.read_y && p.w == p.read_w && p.h == p.read_h) return;
  // A width or height of 0 means that no usable placement was recorded, so the stored one stays.
  if (!p.w || !p.h) return;
  SettingsSection s(IDS_SETTINGS_SECTION);
  s.WriteInt("x", p.x);
  s.WriteInt("y", p.y);
  s.WriteInt("w", p.w);
  s.WriteInt("h", p.h);
}

void RecordFramePlacement(const RECT& r) {
  FramePlacement& p = AppFramePlacement();
  p.x = static_cast<int16_t>(r.left);
  p.y = static_cast<int16_t>(r.top);
  p.w = static_cast<int16_t>(r.right - r.left);
  p.h = static_cast<int16_t>(r.bottom - r.top);
}

UINT LoadBarSettings() {
  SettingsSection s(IDS_SETTINGS_SECTION);
  if (!s.ok()) return BAR_ALL;
  UINT flags = 0;
  // A missing key counts as 1, so a bar is hidden only where the file says 0.
  if (s.ReadInt("toolbar", 1)) flags |= BAR_TOOLBAR;
  if (s.ReadInt("msgbar", 1)) flags |= BAR_MSGBAR;
  if (s.ReadInt("drawingtools", 1)) flags |= BAR_DRAWINGTOOLS;
  return flags;
}

int LoadMaximizeSetting() {
  SettingsSection s(IDS_SETTINGS_SECTION);
  return !s.ok() || s.ReadInt("maximize", 1) != 0 ? 1 : 0;
}

void SaveMaximizeSetting(int maximized) { SettingsSection(IDS_SETTINGS_SECTION).WriteInt("maximize", maximized ? 1 : 0); }

int ReadRecentFile(char* buffer, int n) {
  // Emptied first, so a number out of range leaves "" behind as well as answering 0.
  buffer[0] = 0;
  if (n < 0 || n >= kRecentFiles) return 0;
  char key[8];
  RecentKey(key, n);
  return SettingsSection(IDS_SETTINGS_SECTION).ReadText(key, buffer, kSettingsValueSize);
}

int WriteRecentFile(const char* text, int n) {
  if (n < 0 || n >= kRecentFiles) return 0;
  char key[8];
  RecentKey(key, n);
  return SettingsSection(IDS_SETTINGS_SECTION).WriteText(key, text);
}

int AddRecentFile(const char* path) {
  // A path the list cannot hold whole is not remembered: a cut one would
  // name another file.
  if (std::strlen(path) >= static_cast<size_t>(kSettingsValueSize)) return 1;
  char entry[kSettingsValueSize];
  // n becomes the place of the same path, compared without case, or else the first empty place, or
  // kRecentFiles when the list is full.
  int n = 0;
  while (n < kRecentFiles && ReadRecentFile(entry, n) > 0 && lstrcmpi(entry, path) != 0) ++n;
  // Works from the end so that each entry is read before it is overwritten. With A, B, C stored,
  // adding C stops at n = 2 and gives C, A, B. A new path on a full list starts at k = 4, which
  // has no place, so the old File4 is lost.
  for (int k = n; k >= 1; --k) {
    if (k >= kRecentFiles) continue;
    ReadRecentFile(entry, k - 1);
    WriteRecentFile(entry, k);
  }
  // Stored in its real case, so that it still opens; the menu shows it upper-cased.
  WriteRecentFile(path, 0);
  return 1;
}

int ReadDirectorySetting(char* buffer, UINT key_id) {
  // The current directory goes in first. When the section or the key's name cannot be had, the
  // answer is 0 but the buffer still holds that directory.
  CurrentDirectoryInto(buffer, kSettingsValueSize);
  char key[40];
  SettingsSection s(IDS_DIRS_SECTION);
  if (!s.ok() || !LoadSettingsName(key_id, key, sizeof key)) return 0;
  int length = s.ReadText(key, buffer, kSettingsValueSize);
  // "C:\DATA\" is cut from 8 characters to 7. "C:\" keeps its backslash because a colon stands
  // before it, and a lone backslash is too short to be cut.
  if (length > 1 && buffer[length - 1] == '\\' && buffer[length - 2] != ':') buffer[--length] = 0;
  return length;
}

void RegisterDirectorySettings() { AppFrameServices().readDirectorySetting = ReadDirectorySetting; }

void WriteWorkingDirSetting(const char* text) {
  char key[40];
  if (!LoadSettingsName(IDS_WORKING_DIR_KEY, key, sizeof key)) return;
  SettingsSection(IDS_DIRS_SECTION).WriteText(key, text);
}
