/*
 * Picks and opens the display from the environment, runs the program on it and turns a snapshot's
 * outcome into the exit status. The Simulate functions first offer their input to the SDL queue;
 * the PushSdl functions answer false when no SDL display is open, and the input then goes straight
 * to the screen and windows.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "win/display/Display.h"
#include "win/display/DropFiles.h"
#include "win/gdi/Screen.h"
#include "win/kernel/Files.h"
#include "win/user.h"
#include "win/user/Backend.h"
#include "win/user/EndSession.h"
#include "win/user/Input.h"

namespace win::display {

void CloseSdl();
bool PushSdlClick(POINT p);
bool PushSdlResize(int width, int height);
bool PushSdlDrop(const std::string& host_path, POINT p);

void SimulateResize(int width, int height) {
  if (PushSdlResize(width, height)) return;
  gdi::ResizeScreen(width, height);
  user::RefitMaximised();
  InvalidateRect(HWND(), nullptr, TRUE);
}

// The pointer is moved first so that it already stands at the drop point when the file arrives.
void SimulateDrop(const std::string& host_path, POINT p) {
  if (PushSdlDrop(host_path, p)) return;
  user::InjectMouseMove(p.x, p.y);
  DeliverDroppedFile(host_path.c_str(), p);
}

void SimulateClick(POINT p) {
  if (PushSdlClick(p)) return;
  user::InjectMouseMove(p.x, p.y);
  user::InjectButton(user::Button::Left, true, p.x, p.y);
  user::InjectButton(user::Button::Left, false, p.x, p.y);
}

namespace {
// Whether a desktop display (X11 or Wayland) is named; SDL would otherwise
// fall back to a window nobody sees.
bool DesktopReachable(std::string* error) {
  // A variable that is set but empty counts as not set.
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if ((x && *x) || (wl && *wl)) return true;
  *error = kNoDisplay;
  return false;
}
}  // namespace

// An unset and an empty QDV_DISPLAY are the same here. `error` is filled by whichever step fails
// first, since OpenSdl runs only when a desktop is reachable.
bool Open(std::string* error) {
  const char* which = std::getenv("QDV_DISPLAY");
  std::string name = which ? which : "";
  if (name == "headless") {
    OpenHeadless();
    return true;
  }
  if (name == "sdl") return DesktopReachable(error) && OpenSdl(error);
  if (!name.empty()) {
    *error = "Unknown display \"" + name + "\" in QDV_DISPLAY (use headless or sdl)";
    return false;
  }
  return DesktopReachable(error) && OpenSdl(error);
}

void Close() { CloseSdl(); }

int RunProgram(WinMainProc win_main, int argc, char** argv) {
  std::string error;
  if (!Open(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  user::EndSessionOnSigterm();
  std::string line = CommandLineFromArgs(argc, argv);
  // WinMain takes a writable LPSTR, so the line is copied into a NUL-terminated buffer that lives
  // until win_main returns.
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back('\0');
  int rc = win_main(HINSTANCE(), HINSTANCE(), buffer.data(), 1);
  // A snapshot run ends when the picture is taken; its status says whether it was.
  if (SnapshotFailed()) rc = 1;
  else if (SnapshotWritten()) rc = 0;
  // Does nothing on a headless run, where CloseSdl finds no SDL display.
  Close();
  return rc;
}

}  // namespace win::display
