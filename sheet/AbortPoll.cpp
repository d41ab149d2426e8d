/*
 * Counts calls and passes each 1000th on to CheckUserAbort.
 */
#include "sheet/AbortPoll.h"

#include "base/Abort.h"

bool AbortPoll::Aborted() {
  if (++cells_ < 1000) return false;
  cells_ = 0;
  return CheckUserAbort() != 0;
}
