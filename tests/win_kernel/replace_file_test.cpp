// Replacing a file's contents: through a symbolic link, under a file-size
// limit, and among temporaries that killed writers left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TempHome.h"
#include "win/kernel/ReplaceFile.h"

namespace {

namespace fs = std::filesystem;
using win::kernel::ReplaceFileContents;

std::string Contents(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(win::kernel::ReadWholeFile(path, &bytes)) << path;
  return bytes;
}

// Counts links even when they dangle, but no subfolders; a temporary left in `dir` raises the
// number.
size_t EntriesIn(const std::string& dir) {
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir)) n += e.is_regular_file() || e.is_symlink();
  return n;
}

TEST(ReplaceFile, ASaveThroughALinkReplacesItsTargetAndKeepsTheLink) {
  TempHome home;
  home.Write("real/chart.qdx", "old");
  // A relative link, and a link to that link from another folder.
  fs::create_symlink("real/chart.qdx", home.Path("near.qdx"));
  fs::create_directories(home.Path("other"));
  fs::create_symlink(home.Path("near.qdx"), home.Path("other/far.qdx"));
  ASSERT_TRUE(ReplaceFileContents(home.Path("near.qdx"), "first"));
  ASSERT_TRUE(ReplaceFileContents(home.Path("other/far.qdx"), "second"));
  EXPECT_TRUE(fs::is_symlink(home.Path("near.qdx")));
  EXPECT_TRUE(fs::is_symlink(home.Path("other/far.qdx")));
  // One read covers both saves: the second, through two links in a row, replaced what the first
  // had put in the same file.
  EXPECT_EQ(Contents(home.Path("real/chart.qdx")), "second");
  // A link to a file not made yet makes it.
  fs::create_symlink("real/new.qdx", home.Path("new.qdx"));
  ASSERT_TRUE(ReplaceFileContents(home.Path("new.qdx"), "made"));
  EXPECT_TRUE(fs::is_symlink(home.Path("new.qdx")));
  EXPECT_EQ(Contents(home.Path("real/new.qdx")), "made");
  EXPECT_EQ(EntriesIn(home.Path("real")), 2u);
  EXPECT_EQ(EntriesIn(home.Path("other")), 1u);
}

TEST(ReplaceFile, AWritePastTheFileSizeLimitFailsAndKeepsTheOldFile) {
  TempHome home;
  home.Write("big.qdx", "old");
  const std::string path = home.Path("big.qdx");
  // The limit holds for a whole process, so a child takes it and the test process goes on without
  // it.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit limit{4096, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // 65,536 bytes pass the 4,096 allowed. Exit code 0 means that the call reported the failure;
    // _exit skips the exit handlers copied from the parent.
    _exit(ReplaceFileContents(path, std::string(65536, 'x')) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Passing the limit raises SIGXFSZ, which ends a process by default, so a normal exit shows that
  // the signal was kept from doing so.
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write was reported whole";
  EXPECT_EQ(Contents(path), "old");
  EXPECT_EQ(EntriesIn(home.Dir()), 1u) << "a temporary stayed";
}

TEST(ReplaceFile, ASaveRemovesTheFoldersStaleTemporariesOfAnyFile) {
  TempHome home;
  // Killed saves of other files go; a live writer's, a user's files of a
  // similar shape and other folders' stay.
  const char* stale[] = {"other.qdx.~qdvAb12Zx", "new.dat.~qdv000000", "doc.qdx.Zz99aa"};
  // In order: a six-letter ending without the ~qdv marker, five characters after the marker, one
  // that is no letter or digit, a locked file, and a file in a subfolder.
  const char* kept[] = {"photo.backup", "other.qdx.~qdvAb12Z", "x.~qdvAb-2Zx", "live.qdx.~qdvLive01",
                        "sub/other.qdx.~qdvAb12Zx"};
  for (const char* n : stale) home.Write(n, "old");
  for (const char* n : kept) home.Write(n, "keep");
  int live = ::open(home.Path("live.qdx.~qdvLive01").c_str(), O_RDONLY);
  // Must be held until the existence checks are done, or live.qdx.~qdvLive01 would count as stale.
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  // doc.qdx.Zz99aa goes without having the marker: unlike photo.backup, it starts with the saved
  // file's own name.
  ASSERT_TRUE(ReplaceFileContents(home.Path("doc.qdx"), "new"));
  for (const char* n : stale) EXPECT_FALSE(fs::exists(home.Path(n))) << n;
  for (const char* n : kept) EXPECT_TRUE(fs::exists(home.Path(n))) << n;
  ::close(live);
  EXPECT_EQ(Contents(home.Path("doc.qdx")), "new");
}

}  // namespace
