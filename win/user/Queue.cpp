// Posting, retrieving and dispatching messages.
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "win/base/Clock.h"
#include "win/base/ScriptPump.h"
#include "win/user/Backend.h"
#include "win/user/Caret.h"
#include "win/user/EndSession.h"
#include "win/user/Input.h"
#include "win/user/Internal.h"
#include "win/user/Queue.h"

namespace win::user {
namespace {

constexpr UINT kBroadcast = 0xFFFF;
// Empty polls in a row, with nothing scripted and no timer, that count as a hang.
constexpr long kIdlePollsBeforeStarving = 5'000'000;
// Repeated starvations after which the run is stopped for good.
constexpr int kStarvationsBeforeAbort = 1000;

std::deque<MSG> g_posted;
bool g_quit = false;
int g_quit_code = 0;
bool g_starved = false;
long g_idle_polls = 0;
MSG g_last;
Backend* g_backend = nullptr;
IdleHook g_idle_hook = nullptr;
// Arrivals counted, and their count when every stage was last found empty:
// while no arrival follows, the queue is known idle without asking the stages.
uint64_t g_arrivals = 0;
uint64_t g_idle_at = UINT64_MAX;

bool InRange(UINT m, UINT first, UINT last) { return (first == 0 && last == 0) || (m >= first && m <= last); }

MSG Stamp(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
  MSG msg;
  msg.hwnd = hwnd;
  msg.message = m;
  msg.wParam = wp;
  msg.lParam = lp;
  msg.time = clock::Now();
  GetCursorPos(&msg.pt);
  return msg;
}

// Whether any stage of the queue may hold a message. When none does, every
// stage would answer nothing without doing anything on the way, so an idle
// poll skips the scans and the timers' clock read.
bool MayHoldMessage() {
  if (g_idle_at == g_arrivals) return false;
  bool may = !g_posted.empty() || g_quit || g_starved || InputPending() || PaintPending() || AnyTimer();
  if (!may) g_idle_at = g_arrivals;
  return may;
}

// The stages in their order: posted, quit, input, paint, timers.
bool TakeFromStages(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  for (auto it = g_posted.begin(); it != g_posted.end(); ++it) {
    if ((filter && it->hwnd != filter) || !InRange(it->message, first, last)) continue;
    *out = *it;
    if (remove) g_posted.erase(it);
    return true;
  }
  if ((g_quit || g_starved) && InRange(WM_QUIT, first, last)) {
    *out = Stamp(HWND(), WM_QUIT, static_cast<WPARAM>(g_quit_code), 0);
    if (remove) g_quit = false;
    return true;
  }
  if (InputMessage(filter, first, last, remove, out)) return true;
  if (InRange(WM_PAINT, first, last) && PaintMessage(filter, out)) {
    out->time = clock::Now();
    return true;
  }
  if (InRange(WM_TIMER, first, last) && TimerMessage(filter, remove, out)) return true;
  return false;
}

bool Retrieve(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  CaretFollowClock();
  return MayHoldMessage() && TakeFromStages(out, filter, first, last, remove);
}

bool AnythingQueued() {
  MSG m;
  return Retrieve(&m, HWND(), 0, 0, false);
}

void Starve(const char* where) {
  static int times = 0;
  g_starved = true;
  NoteArrival();
  script::Starved(where);
  if (++times > kStarvationsBeforeAbort) {
    std::fprintf(stderr, "the program keeps waiting with nothing left to feed; stopping\n");
    std::abort();
  }
}

// One idle turn of a headless run: the idle hook, a script step, or the clock
// moved to the next timer. Answers false when nothing can ever happen.
bool HeadlessIdle(bool advance_to_timer) {
  if (g_idle_hook && g_idle_hook()) return true;
  if (script::FeedNext()) return true;
  uint64_t due;
  if (NextTimerDue(&due)) {
    if (advance_to_timer) clock::AdvanceTo(due);
    return true;
  }
  return false;
}

void WaitForSomething(const char* where) {
  if (g_backend) {
    g_backend->Present(false);
    if (g_idle_hook && g_idle_hook()) return;
    uint64_t due;
    uint32_t ms = 250;
    if (NextTimerDue(&due)) {
      uint64_t now = clock::Now64();
      ms = due <= now ? 0 : static_cast<uint32_t>(std::min<uint64_t>(due - now, 250));
    }
    g_backend->Wait(ms);
    return;
  }
  if (!HeadlessIdle(true)) Starve(where);
}

}  // namespace

void NoteArrival() { ++g_arrivals; }

void PostAtFront(const MSG& msg) {
  g_posted.push_front(msg);
  NoteArrival();
}

bool TakeQueued(MSG* out) {
  if (!Retrieve(out, HWND(), 0, 0, true)) return false;
  g_last = *out;
  return true;
}

void DropQueuedFor(HWND hwnd) {
  std::erase_if(g_posted, [&](const MSG& m) { return m.hwnd == hwnd; });
  DropInputFor(hwnd);
}

void ResetQueue() {
  g_posted.clear();
  g_quit = false;
  g_quit_code = 0;
  g_starved = false;
  g_idle_polls = 0;
  g_idle_at = UINT64_MAX;
  ResetTimers();
  ResetInput();
}

Backend* CurrentBackend() { return g_backend; }
void SetBackend(Backend* backend) { g_backend = backend; }
void SetIdleHook(IdleHook hook) { g_idle_hook = hook; }

}  // namespace win::user

using namespace win::user;

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
  MSG local;
  if (!msg) msg = &local;
  for (;;) {
    if (g_backend) g_backend->Pump();
    ServeEndSession();
    if (Retrieve(msg, hwnd, first, last, true)) {
      g_last = *msg;
      g_idle_polls = 0;
      return msg->message != WM_QUIT;
    }
    WaitForSomething("GetMessage");
  }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  MSG local;
  if (!msg) msg = &local;
  bool rm = (remove & PM_REMOVE) != 0;
  if (g_backend) g_backend->Pump();
  ServeEndSession();
  CaretFollowClock();
  // Found idle here, the queue is idle for the check below too: nothing ran
  // in between and the clock has not moved.
  bool may_hold = MayHoldMessage();
  if (may_hold && TakeFromStages(msg, hwnd, first, last, rm)) {
    if (rm) g_last = *msg;
    g_idle_polls = 0;
    return TRUE;
  }
  if (g_backend) {
    g_backend->Present(false);
    return FALSE;
  }
  if (!may_hold || !AnythingQueued()) {
    bool fed = (g_idle_hook && g_idle_hook()) || win::script::FeedNext();
    if (fed) {
      g_idle_polls = 0;
      if (Retrieve(msg, hwnd, first, last, rm)) {
        if (rm) g_last = *msg;
        return TRUE;
      }
      return FALSE;
    }
    uint64_t due;
    if (!NextTimerDue(&due) && ++g_idle_polls > kIdlePollsBeforeStarving) {
      g_idle_polls = 0;
      Starve("PeekMessage");
    }
  }
  win::clock::Advance(1);
  return FALSE;
}

BOOL WaitMessage() {
  for (;;) {
    if (g_backend) g_backend->Pump();
    ServeEndSession();
    if (AnythingQueued()) return TRUE;
    WaitForSomething("WaitMessage");
  }
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd.value == kBroadcast) {
    for (HWND t : Desktop()->children) g_posted.push_back(Stamp(t, message, wParam, lParam));
    NoteArrival();
    return TRUE;
  }
  if (hwnd && !GetWnd(hwnd)) return FALSE;
  g_posted.push_back(Stamp(hwnd, message, wParam, lParam));
  NoteArrival();
  return TRUE;
}

void PostQuitMessage(int exit_code) {
  g_quit = true;
  g_quit_code = exit_code;
  NoteArrival();
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd.value == kBroadcast) {
    std::vector<HWND> tops = Desktop()->children;
    for (HWND t : tops)
      if (Wnd* w = GetWnd(t)) w->proc(t, message, wParam, lParam);
    return 0;
  }
  Wnd* w = GetWnd(hwnd);
  if (!w || !w->proc) return 0;
  return w->proc(hwnd, message, wParam, lParam);
}

BOOL InSendMessage() { return FALSE; }

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(static_cast<intptr_t>(msg->lParam));
    proc(msg->hwnd, WM_TIMER, msg->wParam, win::clock::Now());
    return 0;
  }
  if (!msg->hwnd) return 0;
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessagePos() { return MAKELONG(static_cast<unsigned>(g_last.pt.x), static_cast<unsigned>(g_last.pt.y)); }
LONG GetMessageTime() { return static_cast<LONG>(g_last.time); }
