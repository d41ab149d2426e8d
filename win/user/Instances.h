// The running copies of a program, for the same user: each copy listens on a
// Unix socket in a private folder of the runtime directory and answers the
// title of its frame's active document, or brings its frame to the front.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace win::instances {

class Registration {
 public:
  ~Registration();
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

  // What other copies are told: whether this copy has a frame, and the title
  // of its frame's active document ("" for none).
  void Publish(bool has_frame, const std::string& active_title);
  // Whether another copy asked for this copy's frame since the last call.
  bool TakeRaiseRequest();
  const std::string& path() const { return path_; }

 private:
  friend std::unique_ptr<Registration> Join(const std::string& program);
  Registration() = default;
  void Serve();
  void Answer(int fd, const std::string& request);

  std::string path_;
  int listen_fd_ = -1;
  int wake_[2] = {-1, -1};
  std::thread thread_;
  std::mutex mutex_;
  bool has_frame_ = false;
  std::string title_;
  std::atomic<bool> raise_{false};
};

// Joins the registry of `program`; null when there is no safe place for it
// (no runtime directory, or a folder that is not the user's own).
std::unique_ptr<Registration> Join(const std::string& program);

struct Peer {
  std::string path;
  std::string active_title;
};
// The other running copies of `program` that have a frame, in a stable
// order; `self` (may be null) is left out. All are asked at once and the
// scan ends after about a second, whoever has not answered. Sockets nobody
// listens on are removed; other files in the folder are left alone.
std::vector<Peer> ListPeers(const std::string& program, const Registration* self);
// Asks a copy to bring its frame to the front; false when it did not answer.
bool RaisePeer(const Peer& peer);

}  // namespace win::instances
