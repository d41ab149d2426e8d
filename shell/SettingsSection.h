// One section of the settings file, named by string id. A section name that
// cannot be loaded reads as the defaults and writes nothing.
#pragma once

#include <string>

#include "win/base.h"

class SettingsSection {
 public:
  explicit SettingsSection(UINT id);
  bool ok() const { return ok_; }

  int ReadInt(const char* key, int def) const;
  // The length read into `buffer` ("" when none).
  int ReadText(const char* key, char* buffer, int size) const;
  BOOL WriteText(const char* key, const char* value) const;
  BOOL WriteInt(const char* key, int value) const;

 private:
  char name_[40];
  std::string path_;
  bool ok_ = false;
};

// The settings file's path, or "" when its name cannot be loaded or the path
// does not fit; `exists` says whether the file is there.
std::string SettingsFilePath(bool* exists);
// String `id` into `buffer`: false when it does not exist.
bool LoadSettingsName(UINT id, char* buffer, int size);
