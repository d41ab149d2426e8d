// The application object and the message loop.
#include "shell/Application.h"

#include <cstring>

#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "gfx/ViewMapping.h"
#include "res/misc.h"
#include "sheet/window/SheetWindow.h"
#include "shell/DrawingTools.h"
#include "shell/PageWindow.h"
#include "shell/Settings.h"
#include "ui/InterfaceObjects.h"
#include "win/kernel.h"
#include "win/user/Dialog.h"
#include "win/user/Mdi.h"

namespace {
// Owned here: TheApp creates the object and DestroyApplication deletes it, after which the next
// TheApp call makes a new one.
CApplication* g_theApp = nullptr;
}  // namespace

CApplicationBase::CApplicationBase(const char* name)
    : m_cmdLine(nullptr), m_showCmd(0), m_appName(name), m_nameBuffer{}, m_msg{}, m_flags(0) {}

BOOL CApplicationBase::InitApplication() {
  // A name given to the constructor wins. Otherwise m_appName points into the object's own buffer
  // and is valid as long as the object.
  if (!m_appName) {
    LoadString(m_instance, IDS_PRODUCT_NAME, m_nameBuffer, sizeof m_nameBuffer);
    m_appName = m_nameBuffer;
  }
  return TRUE;
}

BOOL CApplicationBase::InitInstance() { return TRUE; }
BOOL CApplicationBase::PreTranslateMessage(MSG*) { return FALSE; }

int CApplicationBase::Run() {
  // GetMessage returns 0 for WM_QUIT and leaves that message in m_msg, where ExitInstance finds
  // the exit code.
  while (GetMessage(&m_msg, HWND(), 0, 0)) {
    if (PreTranslateMessage(&m_msg)) continue;
    TranslateMessage(&m_msg);
    DispatchMessage(&m_msg);
  }
  return ExitInstance();
}

int CApplicationBase::ExitInstance() { return 0; }

CApplication::CApplication() : CApplicationBase(nullptr) { m_flags &= ~kResourcesMade; }

CApplication::~CApplication() {
  EndSettingsBatch();  // a close that never reached ExitInstance still writes
  // An object destroyed before its resources were made has the flag clear and skips the release.
  if (m_flags & kResourcesMade) {
    m_flags &= ~kResourcesMade;
    FreeAppResources();
  }
}

int CApplication::RunMessageLoop() { return CApplicationBase::Run(); }

BOOL CApplication::PreTranslateAppMessage(MSG* msg) {
  // The order decides who gets a key: open modeless dialogs first, then the MDI system keys, then
  // the frame's accelerators. Thus a key typed in a dialog does not also run a frame command. The
  // first taker ends the search, and Run then skips translation and dispatch.
  const ModelessDialogTable& table = AppModelessDialogs();
  for (int i = 0; i < table.count; ++i)
    if (table.slots[i] && IsDialogMessage(table.slots[i], msg)) return TRUE;
  if (AppMdiClient() && TranslateMDISysAccel(AppMdiClient(), msg)) return TRUE;
  if (AppFrame() && CurrentAccelTable() && TranslateAccelerator(AppFrame(), CurrentAccelTable(), msg)) return TRUE;
  return FALSE;
}

int CApplication::ExitInstance() {
  BeginSettingsBatch();
  SaveFrameSettings();
  // A directory too long to hold, or holding a line break, keeps the old setting.
  char dir[kSettingsValueSize];
  if (CurrentDirectoryInto(dir, sizeof dir)) WriteWorkingDirSetting(dir);
  EndSettingsBatch();
  // This is the value given to PostQuitMessage.
  return static_cast<int>(m_msg.wParam);
}

CApplication& TheApp() {
  if (!g_theApp) g_theApp = new CApplication();
  return *g_theApp;
}

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  CApplication& app = TheApp();
  // The Init steps take no parameters, so the object has to hold the start-up values before they
  // run.
  app.m_instance = instance;
  app.m_prevInstance = previous;
  app.m_cmdLine = command_line;
  app.m_showCmd = show;
  SetAppInstance(instance);
  StartSubsystems();
  // InitApplication is for the first running instance only. A failure in either Init step returns
  // 0 without entering the message loop, and the object remains until DestroyApplication.
  if (!previous && !app.InitApplication()) return 0;
  if (!app.InitInstance()) return 0;
  return app.Run();
}

void DestroyApplication() {
  delete g_theApp;
  g_theApp = nullptr;
}

namespace shell::testing {
void ResetApplication() {
  // The object goes first, so its destructor runs while the frame and the application state still
  // exist.
  DestroyApplication();
  if (AppFrame()) DestroyWindow(AppFrame());
  UnregisterAppClasses(AppInstance());
  EndCurrentTool();
  ResetAppState();
  SetInterfaceObjects({});
  SetDisplayIC(HDC());
  SetDefaultCellSize(0, 0);
  StartupMessageWindows() = MessageWindows{};
  AppDrawingPalette() = DrawingPalette{};
}
}  // namespace shell::testing
