// What the benchmarks share about the headless display: their drawings and
// processing poll for the Stop button millions of times with nothing queued,
// which is no hang; and the reads that poll need the display started.
#pragma once

#include <string>

#include "win/test/Harness.h"
#include "win/user/Backend.h"

inline bool KeepPolling() { return true; }

// Lets the abort polls of a run with nothing queued go on.
inline void KeepHeadlessPolling() { win::user::SetIdleHook(KeepPolling); }

// Starts the headless display once for the whole program.
inline void StartHeadlessOnce() {
  static const bool started = (win::test::StartHeadless([](const std::string&) {}), true);
  (void)started;
}
