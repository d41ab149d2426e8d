// The display a run uses: `headless` (a memory screen and virtual time) or
// `sdl` (one SDL window as the screen, the wall clock). QDV_DISPLAY chooses.
#pragma once

#include <string>

#include "win/base.h"

namespace win::display {

constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;

// Opens the display QDV_DISPLAY names; without it, `sdl` when a desktop
// display is reachable. Answers false with a one-line reason when none can
// be opened.
bool Open(std::string* error);
void Close();

// A fresh headless screen and virtual clock (tests start here).
void OpenHeadless(int width = kDefaultWidth, int height = kDefaultHeight);
bool OpenSdl(std::string* error);
bool IsHeadless();

// The snapshot switch: QDV_SNAPSHOT=FILE.png writes the screen at the first
// idle moment (after QDV_SNAPSHOT_AFTER milliseconds of virtual time) and
// quits: with status 0, or 1 when it could not be written. Whether it was
// written, and whether writing it failed.
bool SnapshotWritten();
bool SnapshotFailed();

// The one line said when there is no display to run on.
constexpr const char* kNoDisplay = "No display to run on: start it on a desktop, or set QDV_DISPLAY=headless";

// Writes the screen, or a screen rectangle, as a PNG file.
bool WriteScreenPng(const std::string& path);
bool WriteScreenPng(const std::string& path, const RECT& area);

// A left click at a screen point, delivered as the display delivers input
// (through SDL's event queue on the SDL display).
void SimulateClick(POINT screen);
// The same for the SDL window being resized, and for a file dropped on it
// (host path); headless, they act on the screen and the windows directly.
void SimulateResize(int width, int height);
void SimulateDrop(const std::string& host_path, POINT screen);

using WinMainProc = int (*)(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);
// The program's entry: opens the display (or says why it cannot and answers
// 1), runs `win_main` with the command line, and closes the display.
int RunProgram(WinMainProc win_main, int argc, char** argv);

}  // namespace win::display
