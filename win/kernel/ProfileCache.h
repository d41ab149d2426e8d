// The profile files read so far, each kept parsed until it is written or
// changes on disk (its identity, size or times differ, or it changed so
// recently that the file system's clock could not show a later change).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

#include "win/kernel/ProfileText.h"

namespace win::kernel {

class ProfileFile {
 public:
  explicit ProfileFile(std::string host_path) : host_(std::move(host_path)) {}
  // The file as it now is; an empty one when it is missing or not a regular file.
  const ProfileIndex& Index();
  // WritePrivateProfileString's edit: written at once, or at the batch's end.
  bool Set(const char* section, const char* key, const char* value);
  void BeginBatch();
  bool EndBatch();

 private:
  struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    int64_t mtime_ns = 0, ctime_ns = 0;
    bool operator==(const Stamp&) const = default;
  };
  void Refresh();
  bool Write();

  std::string host_;
  std::string text_;
  std::unique_ptr<ProfileIndex> index_;
  bool loaded_ = false, exists_ = false, racy_ = false;
  Stamp stamp_;
  int batch_ = 0;
  bool dirty_ = false;
};

ProfileFile& CachedProfile(const std::string& host_path);

}  // namespace win::kernel
