#include "sheet/AbortPoll.h"

#include "shell/Messages.h"

// The poll lives with the message loop; a program part built without it
// (a tool, a test of the store alone) simply never aborts.
__attribute__((weak)) int CheckUserAbort();

bool AbortPoll::Aborted() {
  if (++cells_ < 1000) return false;
  cells_ = 0;
  return CheckUserAbort && CheckUserAbort() != 0;
}
