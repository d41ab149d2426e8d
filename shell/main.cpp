// The program's entry: opens the display QDV_DISPLAY names and runs WinMain
// with the Win16 command line.
#include "shell/Application.h"
#include "win/display/Display.h"

int main(int argc, char** argv) { return win::display::RunProgram(WinMain, argc, argv); }
