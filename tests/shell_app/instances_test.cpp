// The registry of running copies: peers list their frames' active titles,
// a copy never sees itself, stale sockets are dropped, and an unsafe
// folder gives no registry at all.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "win/user/Instances.h"

namespace {

// Exercises the registry through real Unix sockets: copies join, publish a title and are found by
// scanning a folder. Every test gets a fresh temporary runtime folder, so registries of different
// tests, or of a real running program, do not mix. Some tests put their own sockets or files in
// the registry folder to imitate crashed, silent or foreign entries.
class InstancesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/qdv-run-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    ::setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::string root_;
};

TEST_F(InstancesTest, PeersAnswerTheirTitlesButNotThemselves) {
  auto first = win::instances::Join("qdvtest");
  auto second = win::instances::Join("qdvtest");
  ASSERT_TRUE(first && second);
  first->Publish(true, "c:\\charts\\sales.qdx");
  second->Publish(false, "");  // no frame yet: not listed

  auto peers = win::instances::ListPeers("qdvtest", second.get());
  ASSERT_EQ(peers.size(), 1u);
  EXPECT_EQ(peers[0].active_title, "c:\\charts\\sales.qdx");
  // Empty for two reasons: the first copy is left out as the asker, and the second has published
  // no frame.
  EXPECT_TRUE(win::instances::ListPeers("qdvtest", first.get()).empty());

  EXPECT_FALSE(first->TakeRaiseRequest());
  EXPECT_TRUE(win::instances::RaisePeer(peers[0]));
  EXPECT_TRUE(first->TakeRaiseRequest());
  // Taking a raise request clears it, so one RaisePeer answers true once.
  EXPECT_FALSE(first->TakeRaiseRequest());

  first.reset();  // its socket goes with it
  EXPECT_TRUE(win::instances::ListPeers("qdvtest", second.get()).empty());
}

TEST_F(InstancesTest, TitlesStayOneLine) {
  auto first = win::instances::Join("qdvtest");
  ASSERT_TRUE(first);
  // 9 + 400 characters are cut to 255, and the line break becomes a space.
  first->Publish(true, "two\nlines" + std::string(400, 'x'));
  auto peers = win::instances::ListPeers("qdvtest", nullptr);
  ASSERT_EQ(peers.size(), 1u);
  EXPECT_EQ(peers[0].active_title.substr(0, 9), "two lines");
  EXPECT_EQ(peers[0].active_title.size(), 255u);
}

TEST_F(InstancesTest, StaleSocketsAreRemoved) {
  std::string dir = root_ + "/qdvtest-instances";
  ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
  // A socket nobody listens on, as a crashed copy leaves it.
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string path = dir + "/1-0.sock";
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  // bind creates the socket file, and closing the descriptor does not remove it. With no listener
  // a connection is refused, which marks the entry as stale.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(fd);
  EXPECT_TRUE(win::instances::ListPeers("qdvtest", nullptr).empty());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(InstancesTest, AFolderOthersCanReachIsRefused) {
  std::string dir = root_ + "/qdvtest-instances";
  ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
  // mkdir's mode is narrowed by the umask, so chmod is needed to really open the folder to others.
  ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
  EXPECT_EQ(win::instances::Join("qdvtest"), nullptr);
  ::unsetenv("XDG_RUNTIME_DIR");
  // With no runtime folder named, Join also gives null, and listing gives an empty result.
  EXPECT_EQ(win::instances::Join("qdvtest"), nullptr);
  EXPECT_TRUE(win::instances::ListPeers("qdvtest", nullptr).empty());
}

}  // namespace

namespace {

// A socket in the registry folder that listens but never answers.
int DeafListener(const std::string& path) {
  // The kernel completes connections into the backlog without an accept, so a client connects and
  // then waits for a reply that does not come. The caller closes the descriptor.
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  EXPECT_EQ(::listen(fd, 64), 0);
  return fd;
}

// The connection stays open and silent until the caller closes the descriptor.
int ConnectTo(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  return fd;
}

}  // namespace

TEST_F(InstancesTest, DeafSocketsOtherFilesAndSlowClientsHideNoCopy) {
  auto first = win::instances::Join("qdvtest");
  ASSERT_TRUE(first);
  first->Publish(true, "sales.qdx");
  const std::string dir = root_ + "/qdvtest-instances";
  std::vector<int> deaf, slow;
  // Twenty silent peers make the waits add up: if each had a timeout of its own, even 0.1 s would
  // reach the 2 s limit checked below.
  for (int i = 0; i < 20; ++i) deaf.push_back(DeafListener(dir + "/0-" + std::to_string(i) + ".sock"));
  std::ofstream(dir + "/notes.sock") << "not a socket";
  // Clients that connect to the first copy and say nothing.
  for (int i = 0; i < 20; ++i) slow.push_back(ConnectTo(first->path()));
  auto start = std::chrono::steady_clock::now();
  auto peers = win::instances::ListPeers("qdvtest", nullptr);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(peers.size(), 1u);
  EXPECT_EQ(peers[0].active_title, "sales.qdx");
  EXPECT_LT(seconds, 2.0) << "one deadline for the whole scan";
  // Connecting to a plain file fails as it does for a stale socket, yet the file must survive with
  // its content, whatever its ending says.
  EXPECT_TRUE(std::filesystem::exists(dir + "/notes.sock"));
  EXPECT_EQ(std::ifstream(dir + "/notes.sock").get(), 'n');
  for (int fd : deaf) ::close(fd);
  for (int fd : slow) ::close(fd);
}
