// The headless display: a memory screen, virtual time, the snapshot switch.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "win/base/Clock.h"
#include "win/display/Display.h"
#include "win/gdi/Screen.h"
#include "win/user.h"
#include "win/user/Backend.h"
#include "win/user/MessageBoxWindow.h"
#include "win/user/Queue.h"

namespace win::display {
namespace {

bool g_headless = false;
bool g_snapshot_done = false;
bool g_snapshot_failed = false;
std::string g_snapshot_path;
uint64_t g_snapshot_at = 0;

// Works in two steps. With g_snapshot_at 500 and the clock at 0, a timer due at 200 makes it
// answer false and leave the clock alone; with none due before 500 it moves the clock to 500, and
// a later call takes the picture.
bool SnapshotIdle() {
  if (g_snapshot_path.empty() || g_snapshot_done) return false;
  uint64_t now = clock::Now64();
  if (now < g_snapshot_at) {
    uint64_t due;
    if (user::NextTimerDue(&due) && due < g_snapshot_at) return false;
    clock::AdvanceTo(g_snapshot_at);
    return true;
  }
  // Set before writing, so a failed write is not tried again; g_snapshot_failed tells the two
  // outcomes apart.
  g_snapshot_done = true;
  if (!WriteScreenPng(g_snapshot_path)) {
    std::fprintf(stderr, "Cannot write %s\n", g_snapshot_path.c_str());
    g_snapshot_failed = true;
  }
  PostQuitMessage(0);
  return true;
}

}  // namespace

// Resets the queue, clock and snapshot state, so each call starts over. The environment is read
// again each time, and the idle hook is set only when a snapshot path is given.
void OpenHeadless(int width, int height) {
  g_headless = true;
  user::InstallMessageBox();
  user::SetBackend(nullptr);
  clock::UseVirtual(0);
  gdi::ResizeScreen(width, height);
  user::ResetQueue();
  InvalidateRect(HWND(), nullptr, TRUE);
  g_snapshot_done = false;
  g_snapshot_failed = false;
  g_snapshot_path.clear();
  if (const char* p = std::getenv("QDV_SNAPSHOT"); p && *p) {
    g_snapshot_path = p;
    g_snapshot_at = 0;
    if (const char* a = std::getenv("QDV_SNAPSHOT_AFTER"); a && *a) g_snapshot_at = std::strtoull(a, nullptr, 10);
  }
  user::SetIdleHook(g_snapshot_path.empty() ? nullptr : SnapshotIdle);
}

bool IsHeadless() { return g_headless; }
bool SnapshotWritten() { return g_snapshot_done && !g_snapshot_failed; }
bool SnapshotFailed() { return g_snapshot_failed; }

void MarkNotHeadless() { g_headless = false; }

}  // namespace win::display
