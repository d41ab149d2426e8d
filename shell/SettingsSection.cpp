/*
 * Finds the settings file and reads and writes one section of it through the Windows profile
 * calls. The constructor loads the section name first and the path second, and the reads and
 * writes test the flag left by both, so after a failed load they give the default, empty text or
 * FALSE.
 */
#include "shell/SettingsSection.h"

#include <cstdio>

#include "res/misc.h"
#include "shell/Settings.h"
#include "win/kernel.h"

bool LoadSettingsName(UINT id, char* buffer, int size) { return LoadString(HINSTANCE(), id, buffer, size) > 0; }

std::string SettingsFilePath(bool* exists) {
  *exists = false;
  char name[64];
  if (!LoadSettingsName(IDS_SETTINGS_FILE, name, sizeof name)) return {};
  auto join = [&](std::string dir) {
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
    return dir + name;
  };
  char windir[256];
  UINT n = GetWindowsDirectory(windir, 255);
  // When the buffer is too small the call returns the size it needs, so 256 or more means that
  // windir holds no path.
  if (n > 0 && n < 256) {
    std::string path = join(windir);
    OFSTRUCT of;
    if (path.size() < kSettingsPathSize && OpenFile(path.c_str(), &of, OF_EXIST) != HFILE_ERROR) {
      *exists = true;
      return path;
    }
  }
  // With no file in the Windows directory the startup directory is used, and its path is returned
  // even when no file is there, so that a first write can create it.
  std::string path = join(StartupDirectory());
  if (path.size() >= kSettingsPathSize) return {};
  OFSTRUCT of;
  *exists = OpenFile(path.c_str(), &of, OF_EXIST) != HFILE_ERROR;
  return path;
}

SettingsSection::SettingsSection(UINT id) {
  ok_ = LoadSettingsName(id, name_, sizeof name_);
  bool exists;
  if (ok_) path_ = SettingsFilePath(&exists);
  ok_ = ok_ && !path_.empty();
}

int SettingsSection::ReadInt(const char* key, int def) const {
  return ok_ ? static_cast<int>(GetPrivateProfileInt(name_, key, def, path_.c_str())) : def;
}

int SettingsSection::ReadText(const char* key, char* buffer, int size) const {
  buffer[0] = 0;
  return ok_ ? GetPrivateProfileString(name_, key, "", buffer, size, path_.c_str()) : 0;
}

BOOL SettingsSection::WriteText(const char* key, const char* value) const {
  return ok_ ? WritePrivateProfileString(name_, key, value, path_.c_str()) : FALSE;
}

BOOL SettingsSection::WriteInt(const char* key, int value) const {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return WriteText(key, text);
}
