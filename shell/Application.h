// The application object: the program's entry, start-up, the message loop
// and the orderly release of what start-up made.
#pragma once

#include <cstdint>
#include <string>

#include "win/classlib.h"
#include "win/user.h"

class CApplicationBase : public CObject {
 public:
  explicit CApplicationBase(const char* name);

  virtual BOOL InitApplication();
  virtual BOOL InitInstance();
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual int Run();
  virtual int ExitInstance();

  HINSTANCE m_instance;
  HINSTANCE m_prevInstance;
  LPSTR m_cmdLine;
  int m_showCmd;
  const char* m_appName;
  char m_nameBuffer[128];
  MSG m_msg;
  uint8_t m_flags;
};

class CApplication : public CApplicationBase {
 public:
  static constexpr uint8_t kResourcesMade = 0x01;

  CApplication();
  ~CApplication() override;

  BOOL InitApplication() override;
  BOOL InitInstance() override;
  BOOL PreTranslateMessage(MSG* msg) override { return PreTranslateAppMessage(msg); }
  int Run() override { return RunMessageLoop(); }
  int ExitInstance() override;

  BOOL PreTranslateAppMessage(MSG* msg);
  int RunMessageLoop();
};

// The one application object, made on first use; destroying it after
// WinMain returns frees what start-up made.
CApplication& TheApp();
void DestroyApplication();

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);
// Start-up's first step: every subsystem's Register...() call, each of which
// fills its slots (shell/FrameServices.h), registers its window classes or
// its library module.
void StartSubsystems();
// The instance the program runs as: its own resources answer for it, and
// instance 0 is left to the system's stock cursors and icons.
inline const HINSTANCE kProgramInstance = HINSTANCE(uint16_t{0x0100});

// Whether another running copy should keep this one from starting: 1 to go on.
int CheckPreviousInstance(HINSTANCE instance);
void FreeAppResources();
HWND ShowSplash();
void RunQuickStart(HWND owner);

// Copies the word at `cursor` (up to a blank or the end) into `buffer` of
// `size`, cut to fit; the cursor is left on the blank or the end.
void NextCommandToken(const char** cursor, char* buffer, int size);

// What the command line asks for: embedding mode and the named file (the rest
// of the line, so names with blanks stay whole).
struct CommandLine {
  bool embedding = false;
  std::string file;
};
CommandLine ParseCommandLine(const char* text);

// Registers the 21 window classes; false after the failure message.
bool RegisterAppClasses(HINSTANCE instance);
void UnregisterAppClasses(HINSTANCE instance);

namespace shell::testing {
// A fresh application object for the next WinMain (tests run it several times).
void ResetApplication();
}  // namespace shell::testing
