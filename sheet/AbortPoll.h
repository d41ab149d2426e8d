// Long walks over cells poll for a user abort every 1000 cells.
#pragma once

class AbortPoll {
 public:
  // True when the user asked to stop; asks only at every 1000th cell.
  bool Aborted();

 private:
  int cells_ = 0;
};
