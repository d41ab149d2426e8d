// Files by handle. Handles are our own small numbers, not the host's
// descriptors: a closed handle is reused only after every fresh one, so a
// stale handle never reaches a file opened later.
#include "win/kernel/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <vector>

#include "win/base/Cp1252.h"
#include "win/base/Faults.h"
#include "win/kernel/HostPath.h"
#include "win/kernel/ReplaceFile.h"

namespace {

constexpr int kFirstHandle = 5;  // 0-4 were the standard devices
constexpr int kMaxFiles = 1024;

// Slot i belongs to handle i + 5 and the vector never shrinks, so a handle keeps its slot for
// good. A handle is in the closed queue exactly when its slot holds -1.
struct FileTable {
  std::vector<int> fds;  // host descriptor by handle - kFirstHandle; -1 when closed
  std::deque<int> closed;

  // The first 1024 files get handles 5 to 1028; after that the handle closed longest ago is
  // reused. On HFILE_ERROR the table has not taken the descriptor, so the caller must close it.
  int Add(int fd) {
    if (fds.size() < kMaxFiles) {
      fds.push_back(fd);
      return kFirstHandle + static_cast<int>(fds.size()) - 1;
    }
    if (closed.empty()) return HFILE_ERROR;
    int h = closed.front();
    closed.pop_front();
    fds[h - kFirstHandle] = fd;
    return h;
  }
  int Fd(HFILE h) const {
    if (h < kFirstHandle || h - kFirstHandle >= static_cast<int>(fds.size())) return -1;
    return fds[h - kFirstHandle];
  }
  bool Remove(HFILE h) {
    int fd = Fd(h);
    if (fd < 0) return false;
    // The slot is given up before the close, so the handle is gone even when close reports an
    // error and this answers false.
    fds[h - kFirstHandle] = -1;
    closed.push_back(h);
    return ::close(fd) == 0;
  }
};

// Allocated once and never destroyed, so the table can still be used by destructors that run at
// exit.
FileTable& Files() {
  static auto* table = new FileTable();
  return *table;
}

std::optional<uint64_t> g_free_override;

// Only regular files open: a FIFO, device or folder fails as a file that
// cannot be opened. The open itself never waits (a FIFO without a writer
// would block for ever) and never truncates anything but a regular file.
int OpenHost(const std::string& host, int flags) {
  int fd = win::kernel::OpenRegularFile(host, flags & ~O_TRUNC);
  if (fd < 0) return -1;
  if ((flags & O_TRUNC) && ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int AccessFlags(UINT mode) {
  // Only the low two bits choose the access; the other bits are ignored here, and a value that
  // asks for no writing opens for reading.
  switch (mode & 3) {
    case OF_WRITE: return O_WRONLY;
    case OF_READWRITE: return O_RDWR;
    default: return O_RDONLY;
  }
}

// The DOS error code for a failed open of `host`.
WORD DosError(int err, const std::string& host) {
  switch (err) {
    // A missing file is 2 but a missing folder is 3: for /a/b.txt the answer is 3 when /a cannot
    // be found and 2 when it can.
    case ENOENT: {
      size_t slash = host.rfind('/');
      struct stat st;
      std::string dir = slash == 0 ? "/" : host.substr(0, slash);
      return slash != std::string::npos && ::stat(dir.c_str(), &st) != 0 ? 3 : 2;
    }
    case ENOTDIR: return 3;
    case EMFILE: case ENFILE: return 4;
    default: return 5;
  }
}

// Repeats short reads until count bytes or the end of the file. An error after some bytes answers
// those bytes; -1 means nothing was read.
int64_t ReadAll(int fd, void* buffer, int64_t count) {
  auto* p = static_cast<char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    ssize_t n = ::read(fd, p + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return done ? done : -1;
    if (n == 0) break;
    done += n;
  }
  return done;
}

// A full disk answers the bytes that got out, not an error: with 60 of 100 written it is 60, and
// with none it is 0. Other errors give -1 only if nothing was written. An injected failure looks
// like a full disk.
int64_t WriteAll(int fd, const void* buffer, int64_t count) {
  if (win::faults::ShouldFail(win::faults::Kind::FileWrite)) return 0;
  auto* p = static_cast<const char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd, p + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return done ? done : (errno == ENOSPC ? 0 : -1);
    done += n;
  }
  return done;
}

int64_t Read(HFILE file, void* buffer, int64_t count) {
  int fd = Files().Fd(file);
  if (fd < 0 || count < 0 || (!buffer && count)) return -1;
  return ReadAll(fd, buffer, count);
}

int64_t Write(HFILE file, const void* buffer, int64_t count) {
  int fd = Files().Fd(file);
  if (fd < 0 || count < 0 || (!buffer && count)) return -1;
  return WriteAll(fd, buffer, count);
}

}  // namespace

HFILE OpenFile(LPCSTR path, OFSTRUCT* of, UINT style) {
  if (!of) return HFILE_ERROR;
  std::memset(of, 0, sizeof *of);
  of->cBytes = sizeof *of;
  of->fFixedDisk = 1;
  auto fail = [&](WORD code) {
    of->nErrCode = code;
    return HFILE_ERROR;
  };
  if (!path) return fail(2);
  std::optional<std::string> host = win::HostPath::ToHost(path);
  if (!host) return fail(3);
  // The path is stored before the file is touched, so the caller has the full name even when the
  // open fails.
  if (!win::HostPath::CopyOut(win::HostPath::ToDos(*host), of->szPathName, sizeof of->szPathName))
    return fail(3);
  if (style & OF_DELETE) {
    if (::unlink(host->c_str()) != 0) return fail(DosError(errno, *host));
    // Not a handle: real ones start at 5, so 1 only says that the delete worked.
    return 1;
  }
  int flags = (style & OF_CREATE) ? (O_RDWR | O_CREAT | O_TRUNC) : AccessFlags(style);
  int fd = OpenHost(*host, flags);
  if (fd < 0) return fail(DosError(errno, *host));
  // The check comes after the open, so together with OF_CREATE the file is created or emptied
  // first. No handle is used up.
  if (style & OF_EXIST) {
    ::close(fd);
    return 1;
  }
  HFILE h = Files().Add(fd);
  if (h == HFILE_ERROR) {
    ::close(fd);
    return fail(4);
  }
  return h;
}

HFILE _lopen(LPCSTR path, int mode) {
  if (!path) return HFILE_ERROR;
  std::optional<std::string> host = win::HostPath::ToHost(path);
  if (!host) return HFILE_ERROR;
  int fd = OpenHost(*host, AccessFlags(static_cast<UINT>(mode)));
  if (fd < 0) return HFILE_ERROR;
  HFILE h = Files().Add(fd);
  if (h == HFILE_ERROR) ::close(fd);
  return h;
}

HFILE _lcreat(LPCSTR path, int) {
  if (!path) return HFILE_ERROR;
  std::optional<std::string> host = win::HostPath::ToHost(path);
  if (!host) return HFILE_ERROR;
  int fd = OpenHost(*host, O_RDWR | O_CREAT | O_TRUNC);
  if (fd < 0) return HFILE_ERROR;
  HFILE h = Files().Add(fd);
  if (h == HFILE_ERROR) ::close(fd);
  return h;
}

UINT _lread(HFILE file, void* buffer, UINT count) {
  int64_t n = Read(file, buffer, count);
  // The result is unsigned, so failure is HFILE_ERROR cast to UINT, and a test for less than 0
  // would miss it.
  return n < 0 ? static_cast<UINT>(HFILE_ERROR) : static_cast<UINT>(n);
}

UINT _lwrite(HFILE file, const void* buffer, UINT count) {
  int64_t n = Write(file, buffer, count);
  return n < 0 ? static_cast<UINT>(HFILE_ERROR) : static_cast<UINT>(n);
}

LONG _hread(HFILE file, void* buffer, LONG count) {
  int64_t n = Read(file, buffer, count);
  return n < 0 ? HFILE_ERROR : static_cast<LONG>(n);
}

LONG _hwrite(HFILE file, const void* buffer, LONG count) {
  int64_t n = Write(file, buffer, count);
  return n < 0 ? HFILE_ERROR : static_cast<LONG>(n);
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  int fd = Files().Fd(file);
  if (fd < 0 || origin < 0 || origin > 2) return HFILE_ERROR;
  static constexpr int kWhence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
  off_t pos = ::lseek(fd, offset, kWhence[origin]);
  // Positions past INT32_MAX do not fit the LONG answer and count as failure.
  if (pos < 0 || pos > INT32_MAX) return HFILE_ERROR;
  return static_cast<LONG>(pos);
}

HFILE _lclose(HFILE file) { return Files().Remove(file) ? 0 : HFILE_ERROR; }

UINT GetCurrentDirectory(UINT size, LPSTR buffer) {
  std::string dos = win::HostPath::ToDos(".");
  // When the copy is refused, the answer is the size needed with the terminator: 8 for a path of 7
  // characters, which answers 7 when it fits.
  if (!win::HostPath::CopyOut(dos, buffer, size)) return static_cast<UINT>(dos.size() + 1);
  return static_cast<UINT>(dos.size());
}

BOOL SetCurrentDirectory(LPCSTR path) {
  if (!path) return FALSE;
  std::optional<std::string> host = win::HostPath::ToHost(path);
  return host && ::chdir(host->c_str()) == 0;
}

int GetModuleFileName(HINSTANCE, LPSTR buffer, int size) {
  if (size <= 0) return 0;
  std::string dos = win::HostPath::ToDos(win::ProgramHostPath());
  // Unlike GetCurrentDirectory, a path that does not fit answers 0, not the size needed.
  if (!win::HostPath::CopyOut(dos, buffer, static_cast<size_t>(size))) return 0;
  return static_cast<int>(dos.size());
}

namespace win {

bool FileExists(LPCSTR path, std::string* full) {
  if (!path) return false;
  std::optional<std::string> host = HostPath::ToHost(path);
  if (!host) return false;
  std::string dos = HostPath::ToDos(*host);
  // A name of MAX_PATH characters would leave no room for its terminator in a buffer of that size.
  if (dos.size() >= static_cast<size_t>(MAX_PATH)) return false;
  int fd = OpenHost(*host, O_RDONLY);
  if (fd < 0) return false;
  ::close(fd);
  *full = dos;
  return true;
}

std::string ProgramHostPath() {
  std::vector<char> buf(PATH_MAX + 1);
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return "/";
  // readlink adds no terminator, so the length it returns sets the end of the string.
  return std::string(buf.data(), static_cast<size_t>(n));
}

std::optional<uint64_t> DiskFreeSpace(LPCSTR path) {
  if (!path) return std::nullopt;
  std::optional<std::string> host = HostPath::ToHost(path);
  if (!host) return std::nullopt;
  if (g_free_override) return g_free_override;
  // The nearest folder that exists holds the file to be.
  std::string dir = *host;
  struct statvfs vfs;
  // Climbs a folder at a time until statvfs succeeds: /data/new/a.txt, then /data/new, then /data,
  // then /. Failing at / gives up.
  while (::statvfs(dir.c_str(), &vfs) != 0) {
    size_t slash = dir.rfind('/');
    if (slash == std::string::npos || dir == "/") return std::nullopt;
    dir = slash == 0 ? "/" : dir.substr(0, slash);
  }
  // f_bavail leaves out blocks reserved for the superuser, and it counts in units of f_frsize.
  return static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

std::string CommandLineFromArgs(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (!argv[i]) continue;
    std::string arg = argv[i];
    struct stat st;
    // Only a regular file: a FIFO or device named here is no document, and
    // is reported as typed, like a missing file.
    const bool file = !arg.empty() && ::stat(arg.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    // An existing file becomes its DOS path; other words, such as switches, only change from UTF-8
    // to code page 1252.
    std::string word = file ? HostPath::ToDos(arg) : Utf8ToCp1252(arg);
    if (!line.empty()) line += ' ';
    line += word;
  }
  return line;
}

}  // namespace win

namespace win::test {
// Passing nullopt brings back the real figure.
void SetDiskFreeSpace(std::optional<uint64_t> bytes) { g_free_override = bytes; }
}  // namespace win::test
