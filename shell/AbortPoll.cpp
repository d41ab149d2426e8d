// The abort poll of long operations.
#include "shell/Messages.h"

namespace {
int g_abortAtPoll = 0;
}

void shell::testing::InjectAbortAtPoll(int nth) { g_abortAtPoll = nth; }

int CheckUserAbort() {
  if (g_abortFlag) return 1;
  if (g_abortAtPoll > 0 && --g_abortAtPoll == 0) g_abortFlag = 1;
  // Esc and the Stop button are looked for once the window system delivers input.
  return g_abortFlag ? 1 : 0;
}
