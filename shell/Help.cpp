/*
 * Opens the help file that lies in the program's folder, through WinHelp. ShowHelp turns a menu
 * command into a contents, search or keyword call and notes a success in g_helpUsed. QuitHelp
 * reads that flag, so the engine is told to quit only if it was used. Both build the path anew
 * with GetHelpFilePath.
 */
#include "shell/Help.h"

#include <cstring>

#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "res/misc.h"
#include "win/kernel.h"
#include "win/user/Help.h"

namespace {

constexpr int kHelpPathSize = 260;
constexpr int kHelpNameSize = 13;  // eight, a dot, three and the NUL
constexpr int kKeywordSize = 64;

// Set by a successful ShowHelp and left set by later failures; QuitHelp clears it.
bool g_helpUsed = false;

// The keyword string of a command that looks one up; 0 for none.
UINT KeywordOf(UINT command) {
  switch (command) {
    case IDM_HELP_BASICS: return IDS_HELP_KEY_BASICS;
    case IDM_HELP_HOW_DO_I: return IDS_HELP_KEY_HOW_DO_I;
    case IDM_HELP_GLOSSARY: return IDS_HELP_KEY_GLOSSARY;
    case IDM_HELP_WINDOW: return IDS_HELP_KEY_WINDOW;
    default: return 0;
  }
}

}  // namespace

BOOL GetHelpFilePath(char* buffer, int size) {
  if (!buffer || size <= 0) return FALSE;
  buffer[0] = 0;
  char program[kHelpPathSize];
  if (GetModuleFileName(AppInstance(), program, sizeof program) <= 0) return FALSE;
  char* end = std::strrchr(program, '\\');
  // Either separator may come last, so the later one wins.
  if (char* slash = std::strrchr(program, '/'); slash && (!end || slash > end)) end = slash;
  // The length keeps the separator: "C:\APP\P.EXE" gives 7, the length of "C:\APP\". Without a
  // separator it is 0 and the bare name is used.
  const size_t folder = end ? static_cast<size_t>(end - program + 1) : 0;
  char name[kHelpNameSize] = "";
  LoadString(AppInstance(), IDS_HELP_FILE, name, sizeof name);
  // The extra one is for the NUL, which strcpy writes.
  if (folder + std::strlen(name) + 1 > static_cast<size_t>(size)) return FALSE;
  std::memcpy(buffer, program, folder);
  std::strcpy(buffer + folder, name);
  return TRUE;
}

BOOL ShowHelp(HWND owner, UINT command) {
  char path[kHelpPathSize];
  if (!GetHelpFilePath(path, sizeof path)) return FALSE;
  char keyword[kKeywordSize] = "";
  BOOL shown;
  if (command == IDM_HELP_CONTENTS) {
    shown = WinHelp(owner, path, HELP_CONTENTS, 0);
  } else if (command == IDM_HELP_SEARCH) {
    shown = WinHelp(owner, path, HELP_PARTIALKEY, PtrToLParam(keyword));
  } else {
    // A keyword that cannot be loaded is an empty one.
    if (UINT id = KeywordOf(command); id && LoadString(AppInstance(), id, keyword, sizeof keyword) <= 0) keyword[0] = 0;
    shown = WinHelp(owner, path, HELP_KEY, PtrToLParam(keyword));
  }
  if (shown) g_helpUsed = true;
  return shown;
}

void QuitHelp() {
  if (!g_helpUsed) return;
  // Cleared first, so a second call does nothing.
  g_helpUsed = false;
  char path[kHelpPathSize];
  if (GetHelpFilePath(path, sizeof path)) WinHelp(AppFrame(), path, HELP_QUIT, 0);
}
