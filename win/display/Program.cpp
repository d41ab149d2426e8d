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

bool Open(std::string* error) {
  const char* which = std::getenv("QDV_DISPLAY");
  std::string name = which ? which : "";
  if (name == "headless") {
    OpenHeadless();
    return true;
  }
  if (name == "sdl") return OpenSdl(error);
  if (!name.empty()) {
    *error = "Unknown display \"" + name + "\" in QDV_DISPLAY (use headless or sdl)";
    return false;
  }
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!wl || !*wl)) {
    *error = "No display to run on: start it on a desktop, or set QDV_DISPLAY=headless";
    return false;
  }
  return OpenSdl(error);
}

void Close() { CloseSdl(); }

int RunProgram(WinMainProc win_main, int argc, char** argv) {
  std::string error;
  if (!Open(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::string line = CommandLineFromArgs(argc, argv);
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back('\0');
  int rc = win_main(HINSTANCE(), HINSTANCE(), buffer.data(), 1);
  if (SnapshotWritten()) rc = 0;
  Close();
  return rc;
}

}  // namespace win::display
