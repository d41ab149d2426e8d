#include "win/user/Help.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "win/user/Backend.h"

extern char** environ;

namespace {

std::vector<win::test::HelpRequest>& Requests() {
  static std::vector<win::test::HelpRequest> r;
  return r;
}

bool TakesKey(UINT command) { return command == HELP_KEY || command == HELP_PARTIALKEY || command == HELP_COMMAND; }

// help/index.html beside the program; empty when there is none.
std::string IndexPage() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  auto page = exe.parent_path() / "help" / "index.html";
  return std::filesystem::exists(page, ec) ? page.string() : std::string();
}

// The desktop's viewer, started without a shell; the program does not wait for it.
void OpenPage(const std::string& page) {
  char prog[] = "xdg-open";
  std::string arg = page;
  char* argv[] = {prog, arg.data(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) == 0) {
    // Reaped aside, so that no zombie is left and the program does not wait.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  }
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
  Requests().push_back(r);
  // Only a real display opens the page: headless runs (tests) just record.
  if (command == HELP_QUIT || command == HELP_SETINDEX || !win::user::CurrentBackend()) return TRUE;
  std::string page = IndexPage();
  if (page.empty()) return FALSE;
  OpenPage(page);
  return TRUE;
}

namespace win::test {
const std::vector<HelpRequest>& HelpRequests() { return Requests(); }
void ClearHelpRequests() { Requests().clear(); }
}  // namespace win::test
