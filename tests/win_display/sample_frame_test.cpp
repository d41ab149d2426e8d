// The sample frame run as a program: headless with the snapshot switch, and
// on the SDL display inside a virtual X server.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path SampleFrame() { return fs::read_symlink("/proc/self/exe").parent_path() / "sample_frame"; }

struct Outcome {
  int status = -1;
  std::string out;
};

Outcome RunShell(const std::string& command) {
  Outcome r;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  std::array<char, 256> buf;
  while (fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

uint32_t Pixel(cairo_surface_t* s, int x, int y) {
  auto* row = cairo_image_surface_get_data(s) + static_cast<size_t>(y) * cairo_image_surface_get_stride(s);
  return reinterpret_cast<uint32_t*>(row)[x] & 0xFFFFFF;
}

TEST(SampleFrame, SnapshotShowsTheFrameCaptionAndMenuBar) {
  fs::path png = fs::temp_directory_path() / ("qdv_snapshot_" + std::to_string(getpid()) + ".png");
  Outcome r = RunShell("QDV_DISPLAY=headless QDV_SNAPSHOT='" + png.string() + "' '" + SampleFrame().string() + "'");
  ASSERT_EQ(r.status, 0) << r.out;
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(s), 1024);
  EXPECT_EQ(cairo_image_surface_get_height(s), 768);
  // The frame sits at (40, 30): a navy active caption above a white menu bar,
  // the desktop around it.
  EXPECT_EQ(Pixel(s, 200, 30 + 4 + 3), 0x000080u);
  EXPECT_EQ(Pixel(s, 600, 30 + 4 + 20 + 9), 0xFFFFFFu);
  EXPECT_EQ(Pixel(s, 900, 600), 0x008080u);
  // Some dark pixels of the titles in the menu bar.
  int dark = 0;
  for (int x = 45; x < 200; ++x)
    for (int y = 30 + 24; y < 30 + 24 + 18; ++y) dark += Pixel(s, x, y) == 0;
  EXPECT_GT(dark, 40);
  cairo_surface_destroy(s);
  fs::remove(png);
}

TEST(SampleFrame, SnapshotAfterWaitsThatMuchVirtualTime) {
  fs::path png = fs::temp_directory_path() / ("qdv_after_" + std::to_string(getpid()) + ".png");
  for (int after : {0, 5000}) {
    Outcome r = RunShell("QDV_DISPLAY=headless QDV_SNAPSHOT='" + png.string() + "' QDV_SNAPSHOT_AFTER=" +
                         std::to_string(after) + " '" + SampleFrame().string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::exists(png));
    unsigned ms = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str() + r.out.find("quit at"), "quit at %u", &ms), 1) << r.out;
    EXPECT_EQ(ms, static_cast<unsigned>(after));
    fs::remove(png);
  }
}

TEST(SampleFrame, SelfTestHeadless) {
  Outcome r = RunShell("QDV_DISPLAY=headless '" + SampleFrame().string() + "' --self-test 2>&1");
  EXPECT_EQ(r.status, 0) << r.out;
  for (const char* line : {"painted", "rich text none", "clipboard none", "screen 800x600", "dropped 1 ", "clicked"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << " in:\n" << r.out;
}

TEST(SampleFrame, WithoutADisplayTheProgramSaysSoAndFails) {
  // Chosen or asked for by name, SDL never runs on a screen nobody sees, not
  // even when the named X display cannot be reached.
  // (A runtime folder keeps the Wayland library from saying anything itself,
  // and the sanitizer's count of suppressed library leaks is not printed.)
  const fs::path run = fs::temp_directory_path() / ("qdv_nodisplay_" + std::to_string(getpid()));
  fs::create_directories(run);
  fs::permissions(run, fs::perms::owner_all);
  for (const char* choice : {"-u QDV_DISPLAY", "QDV_DISPLAY=sdl", "DISPLAY=:999 QDV_DISPLAY=sdl"}) {
    Outcome r = RunShell("LSAN_OPTIONS=\"$LSAN_OPTIONS:print_suppressions=0\" timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(choice) +
                         " XDG_RUNTIME_DIR='" + run.string() + "' '" + SampleFrame().string() + "' 2>&1");
    EXPECT_EQ(r.status, 1) << choice;
    EXPECT_NE(r.out.find("No display to run on"), std::string::npos) << choice << ": " << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << choice << ": " << r.out;
  }
  fs::remove_all(run);
}

TEST(SampleFrame, ASnapshotThatCannotBeWrittenFailsTheRun) {
  const fs::path dir = fs::temp_directory_path() / ("qdv_snapdir_" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const fs::path& png : {dir, dir / "no" / "such" / "folder.png"}) {
    Outcome r = RunShell("QDV_DISPLAY=headless QDV_SNAPSHOT='" + png.string() + "' '" + SampleFrame().string() + "' 2>&1");
    EXPECT_EQ(r.status, 1) << png;
    EXPECT_NE(r.out.find("Cannot write " + png.string()), std::string::npos) << r.out;
  }
  fs::remove_all(dir);
}

// SDL loads Mesa's GL driver and unloads it at SDL_Quit; LeakSanitizer would
// then find the driver's blocks with no module left to name or free them.
// Preloaded, the driver stays resident and the leak check stays on.
std::string ResidentGlDrivers() {
  std::string preload;
  for (const char* dir : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib64"})
    for (const char* lib : {"libGL.so.1", "libGLX_mesa.so.0", "dri/swrast_dri.so"})
      if (fs::exists(fs::path(dir) / lib)) preload += (preload.empty() ? "" : " ") + (fs::path(dir) / lib).string();
  if (preload.empty()) return "";
  return "ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0 LD_PRELOAD='" + preload + "' ";
}

TEST(SampleFrame, RunsOnTheSdlDisplayInAVirtualXServer) {
  if (RunShell("command -v xvfb-run >/dev/null && command -v Xvfb >/dev/null && echo yes").out != "yes\n")
    GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  Outcome r = RunShell(ResidentGlDrivers() + "QDV_DISPLAY=sdl SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a '" +
                       SampleFrame().string() + "' --self-test 2>&1");
  EXPECT_EQ(r.status, 0) << r.out;
  for (const char* line :
       {"painted", "rich text none", "clipboard ok", "screen 800x600", "dropped 1 ", "sample.rc", "clicked"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << " in:\n" << r.out;
}

// Rich text another desktop program copied ("text/rtf" on X) is on the
// clipboard as "Rich Text Format", byte for byte.
TEST(SampleFrame, TakesTheRichTextAnotherProgramCopied) {
  if (RunShell("command -v xvfb-run >/dev/null && command -v xclip >/dev/null && echo yes").out != "yes\n")
    GTEST_SKIP() << "Xvfb or xclip is not installed (Debian packages xvfb, xclip)";
  const fs::path rtf = fs::temp_directory_path() / ("qdv_copied_" + std::to_string(getpid()) + ".rtf");
  const std::string copied = "{\\rtf1\\ansi {\\i caf\\'e9}}";
  std::FILE* f = std::fopen(rtf.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fputs(copied.c_str(), f);
  std::fclose(f);
  Outcome r = RunShell(ResidentGlDrivers() +
                       "QDV_DISPLAY=sdl SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a sh -c \"xclip -selection "
                       "clipboard -t text/rtf -i '" +
                       rtf.string() + "' && '" + SampleFrame().string() + "' --self-test\" 2>&1");
  fs::remove(rtf);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("rich text " + copied + "\n"), std::string::npos) << r.out;
}

}  // namespace
