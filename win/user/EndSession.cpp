/*
 * Holds a request to end the session in one flag, set by the signal handler or by a direct call,
 * and carries it out later from ordinary code, where sending messages is allowed.
 */
#include "win/user/EndSession.h"

#include <signal.h>

#include <vector>

#include "win/user/Messages.h"
#include "win/user/Window.h"
#include "win/user/WindowStore.h"

namespace win::user {
namespace {

volatile sig_atomic_t g_requested = 0;

void OnSigterm(int) { g_requested = 1; }

}  // namespace

void EndSessionOnSigterm() {
  struct sigaction sa {};
  sa.sa_handler = OnSigterm;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, nullptr);
}

void RequestEndSession() { g_requested = 1; }

void ServeEndSession() {
  if (!g_requested) return;
  // Cleared before any message goes out, so a message call made inside a handler does not start
  // the round again.
  g_requested = 0;
  // A copy, since handlers may create or destroy windows during the loop.
  const std::vector<HWND> tops = Desktop()->children;
  std::vector<HWND> asked;
  bool agreed = true;
  for (HWND t : tops) {
    if (!IsWindow(t)) continue;
    asked.push_back(t);
    if (!SendMessage(t, WM_QUERYENDSESSION, 0, 0)) {
      agreed = false;
      break;
    }
  }
  // The window that refused is told too; those after it were never asked and hear nothing.
  for (HWND t : asked)
    if (IsWindow(t)) SendMessage(t, WM_ENDSESSION, agreed ? TRUE : FALSE, 0);
  if (agreed) PostQuitMessage(0);
}

}  // namespace win::user
