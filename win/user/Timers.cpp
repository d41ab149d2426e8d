/*
 * Keeps all timers in one list and makes WM_TIMER messages from it on demand. SetTimer adds or
 * renews an entry, TimerMessage looks for one that is due and moves its due time on when the
 * message is taken, and NextTimerDue tells how long a caller may wait. Expired periods are not
 * queued, so a slow program gets one message and not a backlog.
 */
#include <algorithm>
#include <vector>

#include "win/base/Clock.h"
#include "win/user/Internal.h"
#include "win/user/Queue.h"
#include "win/user/Timer.h"

namespace win::user {
namespace {

struct Timer {
  HWND hwnd;
  UINT id = 0;
  UINT period = 0;
  uint64_t due = 0;
  TIMERPROC proc = nullptr;
};

std::vector<Timer> g_timers;
UINT g_next_free_id = 1;

bool Matches(const Timer& t, HWND filter) { return !filter || t.hwnd == filter; }

}  // namespace

bool TimerMessage(HWND filter, bool remove, MSG* out) {
  if (g_timers.empty()) return false;  // no clock read for nothing
  uint64_t now = clock::Now64();
  // The longest overdue timer wins, so a short period cannot starve the others; on a tie the
  // earlier entry goes first.
  Timer* best = nullptr;
  for (Timer& t : g_timers)
    if (t.due <= now && Matches(t, filter) && (!best || t.due < best->due)) best = &t;
  if (!best) return false;
  out->hwnd = best->hwnd;
  out->message = WM_TIMER;
  out->wParam = best->id;
  out->lParam = best->proc ? static_cast<LPARAM>(reinterpret_cast<intptr_t>(best->proc)) : 0;
  out->time = clock::Now();
  // Counted from now, not from the old due time, so missed periods are skipped. The minimum of 1
  // keeps a zero period from being due again at once.
  if (remove) best->due = now + std::max<UINT>(best->period, 1);
  return true;
}

bool NextTimerDue(uint64_t* due) {
  if (g_timers.empty()) return false;
  uint64_t m = UINT64_MAX;
  for (const Timer& t : g_timers) m = std::min(m, t.due);
  *due = m;
  return true;
}

bool AnyTimer() { return !g_timers.empty(); }

void KillTimersOf(HWND hwnd) {
  std::erase_if(g_timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

void ResetTimers() { g_timers.clear(); }

}  // namespace win::user

using namespace win::user;

UINT SetTimer(HWND hwnd, UINT id, UINT elapse_ms, TIMERPROC proc) {
  if (hwnd && !GetWnd(hwnd)) return 0;
  // Without a window there is no procedure to receive the message, so a callback is required.
  if (!hwnd && !proc) return 0;
  uint64_t due = win::clock::Now64() + elapse_ms;
  if (hwnd) {
    for (Timer& t : g_timers)
      if (t.hwnd == hwnd && t.id == id) {
        t.period = elapse_ms;
        t.due = due;
        t.proc = proc;
        // An id of 0 is answered as 1, because 0 means failure.
        return id ? id : 1;
      }
  } else {
    // A free id among the window-less timers.
    for (;;) {
      id = g_next_free_id++;
      if (g_next_free_id == 0 || g_next_free_id > 0x7FFF) g_next_free_id = 1;
      bool used = std::any_of(g_timers.begin(), g_timers.end(),
                              [&](const Timer& t) { return !t.hwnd && t.id == id; });
      if (!used) break;
    }
  }
  g_timers.push_back({hwnd, id, elapse_ms, due, proc});
  NoteArrival();
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
  auto n = std::erase_if(g_timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  return n ? TRUE : FALSE;
}
