/*
 * Lets the running copies of one program find and call each other with one-line text requests; the
 * folder of socket files is itself the registry. Join binds a socket file and starts a thread in
 * Serve, which answers LIST from what Publish last stored and turns RAISE into a flag. That thread
 * does not touch the frame: the owner has to poll TakeRaiseRequest and act on it. ListPeers and
 * RaisePeer are the asking side, both through AskAll, which queries its paths together under one
 * deadline.
 */
#include "win/user/Instances.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace win::instances {

namespace {

// The whole scan of the other copies, and each request, end after this.
constexpr int kScanMs = 1000;
// A client of this copy's socket gets this long to send its request.
constexpr int kClientMs = 500;
// Clients served at once; a newer one pushes out the oldest.
constexpr size_t kMaxClients = 32;
constexpr size_t kTitleMax = 255;
std::atomic<int> g_serial{0};

using Clock = std::chrono::steady_clock;

// The registry folder, made private to the user; empty when it cannot be trusted.
std::string Folder(const std::string& program) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || runtime[0] != '/') return {};
  std::string dir = std::string(runtime) + "/" + program + "-instances";
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st;
  // lstat does not follow a symbolic link, so a link in the folder's place is refused. Any group
  // or other permission bit is refused too: 0755 & 077 leaves 055, while 0700 leaves 0.
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077))
    return {};
  return dir;
}

// The kernel supplies the peer's user id, so nothing the peer sends can alter it; a failed lookup
// counts as another user. Used on both sides, in Connect and in Serve.
bool SameUser(int fd) {
  struct ucred cred;
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

bool FillAddress(const std::string& path, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  // The path must leave room for the zero that memset put there: with Linux's 108-byte sun_path,
  // 107 characters fit and 108 do not.
  if (path.size() >= sizeof addr->sun_path) return false;
  std::memcpy(addr->sun_path, path.c_str(), path.size());
  return true;
}

// Never negative, because poll takes a negative timeout as no limit. Fractions are cut, so 0.9 ms
// left already counts as expired.
int MsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Sends all of a short text without waiting; false when it does not go at once.
bool SendNow(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Takes what has arrived into `line`; 1 when a whole line is there, 0 for
// more to come, -1 for an error, a closed peer or an overlong line.
int TakeLine(int fd, std::string* buffer, std::string* line, size_t max) {
  char chunk[512];
  for (;;) {
    ssize_t n = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    if (n == 0) return -1;
    buffer->append(chunk, static_cast<size_t>(n));
    size_t nl = buffer->find('\n');
    if (nl != std::string::npos) {
      if (nl > max) return -1;
      *line = buffer->substr(0, nl);
      return 1;
    }
    if (buffer->size() > max) return -1;
  }
}

// A peer's socket, connected without waiting; -1 when it is gone (a stale
// socket file is removed, any other file left alone), busy, or another user's.
int Connect(const std::string& path) {
  sockaddr_un addr;
  if (!FillAddress(path, &addr)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    struct stat st;
    // errno is tested first, before lstat can overwrite it. A live peer with a full backlog fails
    // with EAGAIN instead, so its file stays.
    if (errno == ECONNREFUSED && lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) unlink(path.c_str());
    close(fd);
    return -1;
  }
  if (!SameUser(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

// One request to each path at once; the answers (empty for none) arrive
// until the deadline.
std::vector<std::string> AskAll(const std::vector<std::string>& paths, const std::string& request,
                                size_t max_reply) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kScanMs);
  std::vector<std::string> replies(paths.size()), buffers(paths.size());
  std::vector<int> fds(paths.size(), -1);
  for (size_t i = 0; i < paths.size(); ++i) {
    fds[i] = Connect(paths[i]);
    if (fds[i] >= 0 && !SendNow(fds[i], request)) {
      close(fds[i]);
      fds[i] = -1;
    }
  }
  for (;;) {
    // Rebuilt each round, since answered sockets drop out; `which` leads back from a poll slot to
    // its path. With sockets 0 and 2 left, slot 1 maps to path 2.
    std::vector<pollfd> waiting;
    std::vector<size_t> which;
    for (size_t i = 0; i < fds.size(); ++i)
      if (fds[i] >= 0) {
        waiting.push_back({fds[i], POLLIN, 0});
        which.push_back(i);
      }
    if (waiting.empty()) break;
    int ms = MsLeft(deadline);
    if (ms == 0) break;
    int n = poll(waiting.data(), waiting.size(), ms);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (size_t k = 0; k < waiting.size(); ++k) {
      if (!waiting[k].revents) continue;
      size_t i = which[k];
      if (TakeLine(fds[i], &buffers[i], &replies[i], max_reply) != 0) {
        close(fds[i]);
        fds[i] = -1;
      }
    }
  }
  for (int fd : fds)
    if (fd >= 0) close(fd);
  return replies;
}

// A newline inside the title would end the reply line early, so line breaks become spaces. The cut
// is in bytes and bounds the reply ListPeers must accept.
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
  r->listen_fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (r->listen_fd_ < 0) return nullptr;
  // bind creates the file with the umask applied, so 077 keeps it from group and others; the umask
  // is process-wide and is put back at once.
  mode_t old = umask(077);
  int bound = bind(r->listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  umask(old);
  if (bound != 0 || listen(r->listen_fd_, SOMAXCONN) != 0 || pipe2(r->wake_, O_CLOEXEC) != 0) {
    close(r->listen_fd_);
    r->listen_fd_ = -1;
    unlink(r->path_.c_str());
    return nullptr;
  }
  // Started last, when the descriptors Serve reads are set. The raw pointer stays valid because
  // the destructor joins the thread.
  r->thread_ = std::thread([raw = r.get()] { raw->Serve(); });
  return r;
}

// The order matters: the byte wakes Serve out of poll, the join waits until it has left, and only
// then are the descriptors it was using closed.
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

// Reads and clears in one step, so a request arriving meanwhile is kept for the next call; several
// before one call count as one.
bool Registration::TakeRaiseRequest() { return raise_.exchange(false); }

void Registration::Serve() {
  struct Client {
    int fd;
    Clock::time_point deadline;
    std::string buffer;
  };
  std::vector<Client> clients;
  for (;;) {
    // Slot 0 is the listener, slot 1 the wake pipe, and client i sits at slot i + 2. The wait is
    // the shortest time a client has left, or endless with no clients.
    std::vector<pollfd> fds = {{listen_fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    int ms = -1;
    for (const Client& c : clients) {
      fds.push_back({c.fd, POLLIN, 0});
      int left = MsLeft(c.deadline);
      ms = ms < 0 ? left : std::min(ms, left);
    }
    if (poll(fds.data(), fds.size(), ms) < 0 && errno != EINTR) break;
    if (fds[1].revents) break;
    // Requests first, then the clients that ran out of time, then new ones.
    std::vector<Client> kept;
    for (size_t i = 0; i < clients.size(); ++i) {
      Client& c = clients[i];
      int got = 0;
      std::string request;
      if (fds[i + 2].revents) got = TakeLine(c.fd, &c.buffer, &request, 16);
      if (got == 1) Answer(c.fd, request);
      if (got != 0 || MsLeft(c.deadline) == 0) {
        close(c.fd);
        continue;
      }
      kept.push_back(std::move(c));
    }
    clients = std::move(kept);
    if (!(fds[0].revents & POLLIN)) continue;
    for (;;) {
      int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd < 0) break;
      if (!SameUser(fd)) {
        close(fd);
        continue;
      }
      if (clients.size() >= kMaxClients) {
        close(clients.front().fd);
        clients.erase(clients.begin());
      }
      clients.push_back({fd, Clock::now() + std::chrono::milliseconds(kClientMs), {}});
    }
  }
  for (const Client& c : clients) close(c.fd);
}

void Registration::Answer(int fd, const std::string& request) {
  if (request == "LIST") {
    std::string reply;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      reply = (has_frame_ ? "FRAME\t" : "NONE\t") + title_ + "\n";
    }
    SendNow(fd, reply);
  } else if (request == "RAISE") {
    raise_ = true;
    SendNow(fd, "OK\n");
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
  if (self) std::erase(paths, self->path());
  // Room for the longest answer: "FRAME\t" and 255 title bytes make 261, under the limit of 263.
  std::vector<std::string> replies = AskAll(paths, "LIST\n", kTitleMax + 8);
  for (size_t i = 0; i < paths.size(); ++i)
    if (replies[i].rfind("FRAME\t", 0) == 0) peers.push_back({paths[i], replies[i].substr(6)});
  return peers;
}

// One path gives exactly one reply, so [0] exists. True means the peer has noted the request, not
// that its frame is in front yet.
bool RaisePeer(const Peer& peer) { return AskAll({peer.path}, "RAISE\n", 8)[0] == "OK"; }

}  // namespace win::instances
