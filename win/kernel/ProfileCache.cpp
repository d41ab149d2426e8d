#include "win/kernel/ProfileCache.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <map>

#include "win/kernel/ReplaceFile.h"

namespace win::kernel {
namespace {

// File times move with the kernel's clock tick (a few milliseconds): a file
// changed less than a tick before it was read may change again without its
// times moving, so it is read again until it is older than this.
constexpr int64_t kRacyNs = 100'000'000;

int64_t Ns(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

int64_t NowNs() {
  timespec t;
  ::clock_gettime(CLOCK_REALTIME, &t);
  return Ns(t);
}

}  // namespace

void ProfileFile::Refresh() {
  if (batch_ > 0 && loaded_) return;  // the batch's own text is the truth until it ends
  struct stat st;
  bool exists = ::stat(host_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  Stamp now;
  if (exists) now = {st.st_dev, st.st_ino, st.st_size, Ns(st.st_mtim), Ns(st.st_ctim)};
  if (loaded_ && exists == exists_ && now == stamp_ && !racy_) return;
  std::string text;
  exists = exists && ReadWholeFile(host_, &text);
  if (!loaded_ || text != text_) {
    text_ = std::move(text);
    index_.reset();
  }
  loaded_ = true;
  exists_ = exists;
  stamp_ = now;
  racy_ = exists && NowNs() - std::max(now.mtime_ns, now.ctime_ns) < kRacyNs;
}

const ProfileIndex& ProfileFile::Index() {
  Refresh();
  if (!index_) index_ = std::make_unique<ProfileIndex>(text_);
  return *index_;
}

bool ProfileFile::Set(const char* section, const char* key, const char* value) {
  Refresh();
  std::string text = ProfileSet(text_, section, key, value);
  if (exists_ && text == text_) return true;
  index_.reset();
  text_ = std::move(text);
  if (batch_ > 0) {
    dirty_ = true;
    return true;
  }
  return Write();
}

void ProfileFile::BeginBatch() {
  if (batch_ == 0) Refresh();
  ++batch_;
}

bool ProfileFile::EndBatch() {
  if (batch_ == 0 || --batch_ > 0 || !dirty_) return true;
  dirty_ = false;
  return Write();
}

bool ProfileFile::Write() {
  bool ok = ReplaceFileContents(host_, text_);
  // Either way the disk is asked again: after a failure it holds the old text.
  loaded_ = false;
  if (ok) Refresh();
  return ok;
}

ProfileFile& CachedProfile(const std::string& host_path) {
  static std::map<std::string, ProfileFile> files;
  return files.try_emplace(host_path, host_path).first->second;
}

}  // namespace win::kernel
