// The CUPS printers against a private CUPS server the test starts (its own
// configuration and socket in the test folder, a raw queue whose backend
// keeps each job): the queues listed and the default one, a job of several
// pages arriving as one PDF with its title and copies, an abandoned job not
// sent, and a queue name too long for a device name still reached.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/win_gdi/Fixture.h"
#include "win/gdi/Printers.h"
#include "win/test/ExternalTools.h"

namespace {

namespace fs = std::filesystem;
using win::test::HaveTool;
using win::test::PdfInfoField;
using win::test::ToolOutput;

// CUPS calls a backend without arguments to list its devices. For a job it passes id, user, title,
// copies, options and perhaps a file; without the file the data comes on standard input. The text
// file is written after the PDF, so once it exists the PDF has been copied.
constexpr const char* kBackend = R"(#!/bin/sh
# Keeps each job's file, title and copies.
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Capture"'; exit 0; fi
dir=${DEVICE_URI#capture:}
if [ -n "$6" ]; then cp "$6" "$dir/job$1.pdf"; else cat > "$dir/job$1.pdf"; fi
printf '%s\n%s\n' "$3" "$4" > "$dir/job$1.txt"
)";

// The temporary stream closes at the end of its statement, so the text is on disk before the
// permissions change.
void Write(const fs::path& path, const std::string& text,
           fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
  std::ofstream(path) << text;
  fs::permissions(path, perms);
}

// A file that cannot be opened reads as an empty string, so a missing log only leaves a failure
// message blank.
std::string Read(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A cupsd of the test's own, stopped when the fixture ends.
class CupsTest : public GdiTest {
 protected:
  // Order matters here: folders and configuration first, then the server, then CUPS_SERVER, then
  // the queues, and the drivers last. A skip or a failed assertion leaves early, yet TearDown
  // still runs, so it has to cope with a half-built fixture.
  void SetUp() override {
    GdiTest::SetUp();
    if (!HaveTool("cupsd") && !fs::exists("/usr/sbin/cupsd")) GTEST_SKIP() << "cupsd (cups-daemon) is missing";
    if (!HaveTool("lpadmin")) GTEST_SKIP() << "lpadmin (cups-client) is missing";
    if (::geteuid() != 0) GTEST_SKIP() << "a private cupsd runs its backend as root only here";
    char tmpl[] = "/tmp/qdv_cups_XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    dir_ = tmpl;
    for (const char* d : {"root", "bin/backend", "spool", "cache", "state", "log", "out"})
      fs::create_directories(dir_ / d);
    fs::permissions(dir_, fs::perms::all);
    fs::permissions(dir_ / "out", fs::perms::all);
    // ServerBin points into the test folder, so cupsd looks there for its helper programs too; the
    // link lends it the installed ones, while capture stays the one backend.
    fs::create_symlink("/usr/lib/cups/daemon", dir_ / "bin/daemon");
    // CUPS runs a backend as root when only its owner may execute it.
    Write(dir_ / "bin/backend/capture", kBackend, fs::perms::owner_all);
    const std::string d = dir_.string();
    Write(dir_ / "root/cupsd.conf", "Listen " + d +
                                        "/cups.sock\nLogLevel warn\n<Location />\n  Order allow,deny\n"
                                        "  Allow all\n</Location>\n<Location /admin>\n  Order allow,deny\n  Allow all\n"
                                        "</Location>\n");
    Write(dir_ / "root/cups-files.conf", "ServerRoot " + d + "/root\nServerBin " + d +
                                             "/bin\nDataDir /usr/share/cups\n"
                                             "RequestRoot " +
                                             d + "/spool\nTempDir " + d + "/spool\nCacheDir " + d +
                                             "/cache\nStateDir " + d + "/state\nErrorLog " + d +
                                             "/log/error_log\n"
                                             "AccessLog " +
                                             d + "/log/access_log\nPageLog " + d + "/log/page_log\n");
    pid_ = ::fork();
    // With -f cupsd stays in the foreground, so pid_ is the server itself and TearDown can signal
    // and reap it. If exec fails, _exit ends the child without running the test program's exit
    // handlers.
    if (pid_ == 0) {
      ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", (d + "/root/cupsd.conf").c_str(), "-s",
              (d + "/root/cups-files.conf").c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::setenv("CUPS_SERVER", (d + "/cups.sock").c_str(), 1);
    // Waits up to 100 x 50 ms, 5 seconds, for the socket; lpadmin would have nothing to talk to
    // before that.
    for (int i = 0; i < 100 && !fs::exists(dir_ / "cups.sock"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(dir_ / "cups.sock")) << Read(dir_ / "log/error_log");
    // -E after -p enables the queue and lets it accept jobs; the raw model passes the data on
    // unfiltered, so the backend gets the PDF as it was sent.
    for (const std::string& queue : {std::string("Office_Laser"), std::string(kLongQueue)})
      ToolOutput("lpadmin -p " + queue + " -E -v capture:" + d + "/out -m raw 2>/dev/null");
    ToolOutput("lpadmin -d Office_Laser");
    win::gdi::RegisterPrinterDrivers();
  }
  void TearDown() override {
    // pid_ is still -1 when SetUp skipped before the fork. Waiting for the child keeps cupsd from
    // using the folder while it is being removed.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    ::setenv("CUPS_SERVER", (fs::temp_directory_path() / "no-cups.sock").c_str(), 1);
    if (!dir_.empty()) fs::remove_all(dir_);
    GdiTest::TearDown();
  }
  // Waits for the backend to have kept job `n`.
  bool Job(int n) {
    // Gives up after 200 x 50 ms, 10 seconds.
    for (int i = 0; i < 200; ++i) {
      if (fs::exists(dir_ / "out" / ("job" + std::to_string(n) + ".txt"))) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Prints `pages` pages on the device; the answer of EndDoc, or of AbortDoc when `abandon`.
  int Print(const std::string& device, int pages, int copies, bool abandon = false) {
    // Answers -100 when there is no device, to stand apart from the small negative spooler codes.
    // The first result that is not positive ends the loop and is returned as it is, without EndDoc
    // or AbortDoc; the DC is deleted either way.
    HDC dc = CreateDC("CUPS", device.c_str(), "CUPS:", nullptr);
    if (!dc) return -100;
    int16_t n = static_cast<int16_t>(copies);
    Escape(dc, SETCOPYCOUNT, sizeof n, &n, nullptr);
    DOCINFO info{sizeof(DOCINFO), "Quorvel Dravimo - Quarterly sa", nullptr};
    int r = StartDoc(dc, &info);
    for (int p = 0; r > 0 && p < pages; ++p) {
      StartPage(dc);
      RECT box{300, 300, 600, 600};
      FillRect(dc, &box, HBRUSH(GetStockObject(BLACK_BRUSH)));
      r = EndPage(dc);
    }
    if (r > 0) r = abandon ? AbortDoc(dc) : EndDoc(dc);
    DeleteDC(dc);
    return r;
  }

  // 39 characters, over the 31 that a device name may have in the listing test.
  static constexpr const char* kLongQueue = "Second_floor_colour_laser_by_the_window";
  fs::path dir_;
  pid_t pid_ = -1;
};

TEST_F(CupsTest, QueuesAreListedAndTheDefaultOneIsTheDefaultPrinter) {
  std::vector<win::gdi::PrinterDevice> devices = win::gdi::PrinterDevices();
  // The PDF file device comes first, then the two queues made in SetUp.
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[0].device, "PDF file");
  bool office = false, shortened = false;
  for (const auto& d : devices) {
    if (d.driver != "CUPS") continue;
    EXPECT_EQ(d.port, "CUPS:");
    EXPECT_LE(d.device.size(), 31u);
    office |= d.device == "Office_Laser";
    // Compares just the first 20 characters, "Second_floor_colour_", so the end of a shortened
    // name may differ from the queue's.
    shortened |= d.device != "Office_Laser" && std::string(kLongQueue).rfind(d.device.substr(0, 20), 0) == 0;
  }
  EXPECT_TRUE(office && shortened);
  EXPECT_EQ(win::gdi::DefaultPrinterEntry(), "Office_Laser,CUPS,CUPS:");
  EXPECT_FALSE(CreateDC("CUPS", "No such queue", "CUPS:", nullptr));
}

TEST_F(CupsTest, AJobArrivesAsOnePdfWithItsTitleAndCopies) {
  if (!HaveTool("pdfinfo")) GTEST_SKIP() << "pdfinfo (poppler-utils) is missing";
  EXPECT_EQ(Print("Office_Laser", 3, 2, true), 1);  // abandoned: nothing is sent
  EXPECT_EQ(Print("Office_Laser", 3, 2), 1);
  // The server is new, so its job numbers start at 1; the long queue's job below is number 2.
  ASSERT_TRUE(Job(1)) << Read(dir_ / "log/error_log");
  EXPECT_EQ(Read(dir_ / "out/job1.txt"), "Quorvel Dravimo - Quarterly sa\n2\n");
  EXPECT_EQ(PdfInfoField(ToolOutput("pdfinfo " + (dir_ / "out/job1.pdf").string()), "Pages"), "3");
  // The long queue by the name it is shown under.
  std::string shown;
  // The device name is shortened, so it is looked up in the list; lpstat below needs the queue's
  // full name.
  for (const auto& d : win::gdi::PrinterDevices())
    if (d.driver == "CUPS" && d.device != "Office_Laser") shown = d.device;
  EXPECT_EQ(Print(shown, 1, 1), 1);
  ASSERT_TRUE(Job(2));
  EXPECT_NE(ToolOutput("lpstat -W completed -o " + std::string(kLongQueue)).find(kLongQueue), std::string::npos);
}

}  // namespace
