#include "win/kernel/ReplaceFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <vector>

#include "win/base/Faults.h"

namespace win::kernel {
namespace {

// The temporaries are the target's name, our mark and mkstemp's six letters;
// earlier ones had a dot and the six letters alone.
constexpr const char* kTempMark = ".~qdv";
constexpr const char* kTempSuffix = ".~qdvXXXXXX";
constexpr size_t kTempLetters = 6;

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool AllLetters(const std::string& s, size_t from) {
  for (size_t i = from; i < s.size(); ++i) {
    char c = s[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// One of ours for any target: a name, the mark and six letters.
bool IsMarkedTemporary(const std::string& entry) {
  const size_t mark = std::char_traits<char>::length(kTempMark);
  return entry.size() > mark + kTempLetters &&
         entry.compare(entry.size() - kTempLetters - mark, mark, kTempMark) == 0 &&
         AllLetters(entry, entry.size() - kTempLetters);
}

// An earlier temporary of `name`: the name, a dot and six letters.
bool IsTemporaryOf(const std::string& entry, const std::string& name) {
  return entry.size() == name.size() + 1 + kTempLetters && entry.compare(0, name.size(), name) == 0 &&
         entry[name.size()] == '.' && AllLetters(entry, name.size() + 1);
}

// A writer holds a lock on its temporary until it is renamed: one that can be
// locked was left by a writer that died, and goes. `IsStale` picks the
// folder's entries that may be such temporaries.
template <typename Pick>
void RemoveUnlockedTemporaries(const std::string& folder, Pick IsStale) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (dirent* e = ::readdir(dir)) {
    if (IsStale(std::string(e->d_name))) stale.push_back(folder + "/" + e->d_name);
  }
  ::closedir(dir);
  for (const std::string& path : stale) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(path.c_str());
    ::close(fd);
  }
}

// Before a save: ours for any file of the folder, and the earlier form of
// the file's own.
void RemoveStaleTemporaries(const std::string& host_path) {
  const std::string name = NameOf(host_path);
  RemoveUnlockedTemporaries(FolderOf(host_path), [&name](const std::string& entry) {
    return IsMarkedTemporary(entry) || IsTemporaryOf(entry, name);
  });
}

// A locked temporary beside the target; -1 when none can be made.
int MakeTemporary(const std::string& host_path, std::vector<char>* name) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    std::string tmpl = host_path + kTempSuffix;
    name->assign(tmpl.begin(), tmpl.end());
    name->push_back('\0');
    int fd = ::mkstemp(name->data());
    if (fd < 0) return -1;
    // A cleaner may have taken the file before the lock: then make another.
    struct stat mine, there;
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &mine) == 0 && ::lstat(name->data(), &there) == 0 &&
        mine.st_ino == there.st_ino && mine.st_dev == there.st_dev)
      return fd;
    ::close(fd);
  }
  return -1;
}

// The kernel's own files (/proc, /sys) look regular but are windows onto
// memory and devices, not documents.
bool OnKernelFileSystem(int fd) {
  struct statfs fs;
  return ::fstatfs(fd, &fs) == 0 && (fs.f_type == PROC_SUPER_MAGIC || fs.f_type == SYSFS_MAGIC);
}

// The file a chain of symbolic links ends at, so that a save through a link
// replaces its target and keeps it. A link into a folder that does not exist
// is a missing file: the path itself.
std::string LinkTarget(const std::string& link) {
  std::string path = link;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char buf[PATH_MAX];
    ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
    if (n <= 0) return link;
    std::string next(buf, static_cast<size_t>(n));
    path = next[0] == '/' ? next : FolderOf(path) + "/" + next;
  }
  struct stat folder;
  return ::stat(FolderOf(path).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) ? path : link;
}

}  // namespace

int OpenRegularFile(const std::string& host_path, int flags) {
  struct stat st;
  // Looked at before opening, so that no device is opened at all.
  if (::stat(host_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = EACCES;
    return -1;
  }
  int fd = ::open(host_path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || OnKernelFileSystem(fd) || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    errno = EACCES;
    return -1;
  }
  return fd;
}

void RemoveStaleTemporariesIn(const std::string& host_folder) {
  RemoveUnlockedTemporaries(host_folder, IsMarkedTemporary);
}

bool ReplaceFileContents(const std::string& link_path, std::string_view bytes) {
  // A write past the file-size limit fails like a full disk instead of
  // ending the program.
  static const bool ignored = (std::signal(SIGXFSZ, SIG_IGN), true);
  (void)ignored;
  const std::string host_path = LinkTarget(link_path);
  struct stat old;
  mode_t mode = 0644;
  if (::stat(host_path.c_str(), &old) == 0) {
    // Only a regular file is replaced; a FIFO, device or folder stays.
    if (!S_ISREG(old.st_mode)) return false;
    mode = old.st_mode & 07777;
  }
  RemoveStaleTemporaries(host_path);
  std::vector<char> name;
  int fd = MakeTemporary(host_path, &name);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (ok && faults::ShouldFail(faults::Kind::Replace)) ok = false;
  if (ok) ok = ::rename(name.data(), host_path.c_str()) == 0;
  if (!ok) ::unlink(name.data());
  // Closed only now: the lock tells cleaners the temporary is in use.
  ::close(fd);
  if (!ok) return false;
  int dir = ::open(FolderOf(host_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool CanWriteFileAt(const std::string& host_path) {
  struct stat st;
  if (::stat(host_path.c_str(), &st) == 0) return S_ISREG(st.st_mode) && ::access(host_path.c_str(), W_OK) == 0;
  const std::string folder = FolderOf(host_path);
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool ReadWholeFile(const std::string& host_path, std::string* bytes) {
  int fd = OpenRegularFile(host_path, O_RDONLY);
  if (fd < 0) return false;
  bytes->clear();
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    bytes->append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace win::kernel
