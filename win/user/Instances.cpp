#include "win/user/Instances.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace win::instances {

namespace {

constexpr int kTimeoutMs = 500;
constexpr size_t kTitleMax = 255;
std::atomic<int> g_serial{0};

// The registry folder, made private to the user; empty when it cannot be trusted.
std::string Folder(const std::string& program) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || runtime[0] != '/') return {};
  std::string dir = std::string(runtime) + "/" + program + "-instances";
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st;
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077))
    return {};
  return dir;
}

bool SameUser(int fd) {
  struct ucred cred;
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

bool FillAddress(const std::string& path, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  if (path.size() >= sizeof addr->sun_path) return false;
  std::memcpy(addr->sun_path, path.c_str(), path.size());
  return true;
}

void SetTimeouts(int fd) {
  timeval tv{kTimeoutMs / 1000, (kTimeoutMs % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// One line, at most `max` bytes; false on a timeout, an error or an overlong line.
bool ReadLine(int fd, std::string* line, size_t max) {
  line->clear();
  char c;
  while (true) {
    ssize_t n = recv(fd, &c, 1, 0);
    if (n <= 0) return false;
    if (c == '\n') return true;
    if (line->size() >= max) return false;
    line->push_back(c);
  }
}

// Connects to a peer's socket; -1 when it is gone (the stale file is removed)
// or is not the same user's.
int Connect(const std::string& path) {
  sockaddr_un addr;
  if (!FillAddress(path, &addr)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  SetTimeouts(fd);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (errno == ECONNREFUSED || errno == ENOENT) unlink(path.c_str());
    close(fd);
    return -1;
  }
  if (!SameUser(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

std::string Clean(const std::string& title) {
  std::string t = title.substr(0, kTitleMax);
  for (char& c : t)
    if (c == '\n' || c == '\r') c = ' ';
  return t;
}

}  // namespace

std::unique_ptr<Registration> Join(const std::string& program) {
  std::string dir = Folder(program);
  if (dir.empty()) return nullptr;
  std::unique_ptr<Registration> r(new Registration());
  r->path_ = dir + "/" + std::to_string(getpid()) + "-" + std::to_string(g_serial++) + ".sock";
  sockaddr_un addr;
  if (!FillAddress(r->path_, &addr)) return nullptr;
  unlink(r->path_.c_str());
  r->listen_fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (r->listen_fd_ < 0) return nullptr;
  mode_t old = umask(077);
  int bound = bind(r->listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  umask(old);
  if (bound != 0 || listen(r->listen_fd_, 8) != 0 || pipe2(r->wake_, O_CLOEXEC) != 0) {
    close(r->listen_fd_);
    r->listen_fd_ = -1;
    unlink(r->path_.c_str());
    return nullptr;
  }
  r->thread_ = std::thread([raw = r.get()] { raw->Serve(); });
  return r;
}

Registration::~Registration() {
  if (wake_[1] >= 0) {
    char c = 0;
    (void)!write(wake_[1], &c, 1);
  }
  if (thread_.joinable()) thread_.join();
  if (listen_fd_ >= 0) close(listen_fd_);
  for (int fd : wake_)
    if (fd >= 0) close(fd);
  if (!path_.empty()) unlink(path_.c_str());
}

void Registration::Publish(bool has_frame, const std::string& active_title) {
  std::lock_guard<std::mutex> lock(mutex_);
  has_frame_ = has_frame;
  title_ = Clean(active_title);
}

bool Registration::TakeRaiseRequest() { return raise_.exchange(false); }

void Registration::Serve() {
  while (true) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    SetTimeouts(fd);
    if (SameUser(fd)) Answer(fd);
    close(fd);
  }
}

void Registration::Answer(int fd) {
  std::string request;
  if (!ReadLine(fd, &request, 16)) return;
  if (request == "LIST") {
    std::string reply;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      reply = (has_frame_ ? "FRAME\t" : "NONE\t") + title_ + "\n";
    }
    WriteAll(fd, reply);
  } else if (request == "RAISE") {
    raise_ = true;
    WriteAll(fd, "OK\n");
  }
}

std::vector<Peer> ListPeers(const std::string& program, const Registration* self) {
  std::vector<Peer> peers;
  std::string dir = Folder(program);
  if (dir.empty()) return peers;
  DIR* d = opendir(dir.c_str());
  if (!d) return peers;
  std::vector<std::string> paths;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".sock") == 0) paths.push_back(dir + "/" + name);
  }
  closedir(d);
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths) {
    if (self && path == self->path()) continue;
    int fd = Connect(path);
    if (fd < 0) continue;
    std::string line;
    if (WriteAll(fd, "LIST\n") && ReadLine(fd, &line, kTitleMax + 8) && line.rfind("FRAME\t", 0) == 0)
      peers.push_back({path, line.substr(6)});
    close(fd);
  }
  return peers;
}

bool RaisePeer(const Peer& peer) {
  int fd = Connect(peer.path);
  if (fd < 0) return false;
  std::string line;
  bool ok = WriteAll(fd, "RAISE\n") && ReadLine(fd, &line, 8) && line == "OK";
  close(fd);
  return ok;
}

}  // namespace win::instances
