// The program's entry: opens the display QDV_DISPLAY names and runs WinMain
// with the Win16 command line.
#include "shell/Application.h"
#include "win/display/Display.h"

namespace {
int ProgramMain(HINSTANCE, HINSTANCE previous, LPSTR command_line, int show) {
  int rc = WinMain(kProgramInstance, previous, command_line, show);
  DestroyApplication();
  return rc;
}
}  // namespace

int main(int argc, char** argv) { return win::display::RunProgram(ProgramMain, argc, argv); }
