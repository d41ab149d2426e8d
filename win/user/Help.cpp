#include "win/user/Help.h"

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "win/kernel/HostPath.h"
#include "win/user/Backend.h"
#include "win/user/MessageBox.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::vector<win::test::HelpRequest>& Requests() {
  static std::vector<win::test::HelpRequest> r;
  return r;
}

bool TakesKey(UINT command) { return command == HELP_KEY || command == HELP_PARTIALKEY || command == HELP_COMMAND; }

// The pages sit in help/ in the help file's folder.
fs::path PagesFolder(const std::string& help_file) {
  std::optional<std::string> host = win::HostPath::ToHost(help_file);
  return host ? fs::path(*host).parent_path() / "help" : fs::path();
}

// keywords.txt: a keyword, a tab and its page, a line each.
std::string PageOfKeyword(const fs::path& folder, const std::string& key) {
  std::ifstream in(folder / "keywords.txt");
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos && strcasecmp(line.substr(0, tab).c_str(), key.c_str()) == 0)
      return line.substr(tab + 1);
  }
  return "index.html";
}

std::string PageFor(const win::test::HelpRequest& r) {
  switch (r.command) {
    case HELP_KEY: return r.key.empty() ? "index.html" : PageOfKeyword(PagesFolder(r.file), r.key);
    case HELP_PARTIALKEY: return "search.html";
    default: return "index.html";
  }
}

// The desktop's viewer, started without a shell, the page as its one
// argument; the program does not wait for it. False when it cannot start.
bool OpenPage(const std::string& page) {
  char prog[] = "xdg-open";
  std::string arg = page;
  char* argv[] = {prog, arg.data(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0) return false;
  // Reaped aside, so that no zombie is left and the program does not wait.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

}  // namespace

BOOL WinHelp(HWND hwnd, LPCSTR help_file, UINT command, LPARAM data) {
  win::test::HelpRequest r;
  r.hwnd = hwnd;
  r.file = help_file ? help_file : "";
  r.command = command;
  if (TakesKey(command)) {
    if (const char* key = LParamToPtr<const char>(data)) r.key = key;
  } else if (command == HELP_CONTEXT || command == HELP_CONTEXTPOPUP) {
    r.context = static_cast<DWORD>(data);
  }
  if (command == HELP_QUIT || command == HELP_SETINDEX) {
    Requests().push_back(r);
    return TRUE;
  }
  std::error_code ec;
  const fs::path folder = PagesFolder(r.file);
  const fs::path page = folder / PageFor(r);
  const bool exists = !folder.empty() && fs::is_regular_file(page, ec);
  if (exists) r.page = page.string();
  Requests().push_back(r);
  // Headless runs (tests) only record; a real display opens the page.
  if (!win::user::CurrentBackend()) return exists;
  if (exists && OpenPage(page.string())) return TRUE;
  const std::string text = "Cannot open the help page " + page.filename().string() + ".";
  MessageBox(hwnd, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

namespace win::test {
const std::vector<HelpRequest>& HelpRequests() { return Requests(); }
void ClearHelpRequests() { Requests().clear(); }
}  // namespace win::test
