// The settings file qdravimo.ini: where it lives, the frame placement and
// bar keys, the recent files and the directory settings.
#pragma once

#include <cstdint>

#include "res/misc.h"
#include "win/base.h"

constexpr int kSettingsPathSize = 256;
// Buffers of recent files and directory settings. Room for a whole host
// path: a cut path would name another file.
constexpr int kSettingsValueSize = 260;
constexpr int kRecentFiles = 4;

// Bar flags.
constexpr UINT BAR_TOOLBAR = 0x0001;
constexpr UINT BAR_MSGBAR = 0x0002;
constexpr UINT BAR_DRAWINGTOOLS = 0x0100;
constexpr UINT BAR_ALL = BAR_TOOLBAR | BAR_MSGBAR | BAR_DRAWINGTOOLS;

// A placement value not in the file: CW_USEDEFAULT in 16 bits.
constexpr int16_t kPlacementDefault = static_cast<int16_t>(0x8000);

// The frame placement read at start-up (all -1 before) and the one recorded
// while the program runs (all 0 until recorded).
struct FramePlacement {
  int16_t read_x = -1, read_y = -1, read_w = -1, read_h = -1;
  int16_t x = 0, y = 0, w = 0, h = 0;
};
FramePlacement& AppFramePlacement();
// The read placement for CreateWindow (x, y, width, height in a RECT), each
// value on its own: a position or size not stored is CW_USEDEFAULT when both
// of its values are missing, else the missing one is the system's choice. A
// stored size is at least the minimum tracking size, and a stored position
// keeps the caption on the screen.
RECT FramePlacementOnScreen(const FramePlacement& place);

// The current directory into `buffer`; false (and "") when it does not fit.
bool CurrentDirectoryInto(char* buffer, UINT size);

// The directory the program started in; the settings file is created there.
void SetStartupDirectory(const char* dir);
const char* StartupDirectory();

// The settings file's path into `buffer` (kSettingsPathSize): the Windows
// directory's file when it exists, else the start-up directory's. 1 when
// the chosen file exists.
int GetSettingsFilePath(char* buffer);

// Exit's settings reach the file as one write: from the frame's close (or
// end of session) to the end of ExitInstance. A kill in between leaves the
// old file; ending a batch that is not open does nothing.
void BeginSettingsBatch();
void EndSettingsBatch();

void LoadFrameSettings();
void SaveFrameSettings();
void RecordFramePlacement(const RECT& rect);

UINT LoadBarSettings();
// Writes the bar flags, taken from the bars' real visibility by the frame,
// while the frame is visible.
void SaveBarSettings(HWND frame, UINT bar_flags);
int LoadMaximizeSetting();
void SaveMaximizeSetting(int maximized);

// Recent file n (0-3) into `buffer` (kSettingsValueSize); the length read.
int ReadRecentFile(char* buffer, int n);
int WriteRecentFile(const char* text, int n);
// Makes `path` File1, moving the others down. Answers 1.
int AddRecentFile(const char* path);
// Adds or rewords the recent-file items of the frame's File menu.
void UpdateRecentFileMenu();

// Directory setting `key_id` of "DEFAULTS,DIRS" into `buffer`
// (kSettingsValueSize), without a trailing backslash unless it is a drive
// root. The length read; 0 when none.
int ReadDirectorySetting(char* buffer, UINT key_id);
// Offers ReadDirectorySetting to the subsystems below the shell.
void RegisterDirectorySettings();
void WriteWorkingDirSetting(const char* text);
