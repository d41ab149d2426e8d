// The caret is drawn by inverting its rectangle in its window's client area.
// It blinks: on a real display by a timer; in headless runs it follows the
// virtual clock, looked at whenever the queue is polled, so that a waiting
// program is not kept alive by the blink and pictures stay deterministic.
#include "win/user/Caret.h"

#include "win/base/Clock.h"
#include "win/gdi.h"
#include "win/user/Internal.h"
#include "win/user/Backend.h"
#include "win/user/Paint.h"
#include "win/user/Timer.h"

namespace win::user {
namespace {

CaretState g_caret;
bool g_exists = false;
UINT g_blink_ms = 500;
UINT g_timer = 0;
int g_paint_off = 0;   // nested CaretOff calls
uint64_t g_shown_at = 0;  // headless: the blink's phase starts here

void Invert() {
  if (!GetWnd(g_caret.owner)) return;
  HDC hdc = GetDC(g_caret.owner);
  PatBlt(hdc, g_caret.pos.x, g_caret.pos.y, g_caret.size.cx, g_caret.size.cy, DSTINVERT);
  ReleaseDC(g_caret.owner, hdc);
  g_caret.drawn = !g_caret.drawn;
}

void Erase() {
  if (g_caret.drawn) Invert();
}

void Draw() {
  if (g_exists && g_caret.hide_count == 0 && g_paint_off == 0 && !g_caret.drawn) Invert();
}

void CALLBACK Blink(HWND, UINT, UINT, DWORD) {
  if (!g_exists || g_caret.hide_count || g_paint_off) return;
  Invert();
}

void StartBlink() {
  g_shown_at = clock::Now64();
  if (g_timer || !CurrentBackend()) return;
  g_timer = SetTimer(HWND(), 0, g_blink_ms, Blink);
}

void StopBlink() {
  if (g_timer) KillTimer(HWND(), g_timer);
  g_timer = 0;
}

}  // namespace

CaretState QueryCaret() { return g_exists ? g_caret : CaretState{}; }

void CaretFollowClock() {
  if (!g_exists || g_caret.hide_count || g_paint_off || CurrentBackend()) return;
  bool on = (clock::Now64() - g_shown_at) / g_blink_ms % 2 == 0;
  if (on != g_caret.drawn) Invert();
}

void CaretOff(HWND hwnd) {
  if (!g_exists || (hwnd && g_caret.owner != hwnd && !IsChild(hwnd, g_caret.owner))) return;
  if (g_paint_off++ == 0) Erase();
}

void CaretOn(HWND hwnd) {
  if (!g_exists || (hwnd && g_caret.owner != hwnd && !IsChild(hwnd, g_caret.owner))) return;
  if (g_paint_off > 0 && --g_paint_off == 0) Draw();
}

void CaretWindowChanged(HWND hwnd, bool destroyed) {
  if (!g_exists || (g_caret.owner != hwnd && !IsChild(hwnd, g_caret.owner))) return;
  g_caret.drawn = false;
  if (destroyed) {
    StopBlink();
    g_exists = false;
    g_caret = {};
  }
}

}  // namespace win::user

using namespace win::user;

void CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
  if (!GetWnd(hwnd)) return;
  DestroyCaret();
  g_exists = true;
  g_caret = {};
  g_caret.owner = hwnd;
  g_caret.size = {width > 0 ? width : 1, height > 0 ? height : 1};
  g_caret.hide_count = 1;  // a new caret is hidden until ShowCaret
  g_paint_off = 0;
}

void DestroyCaret() {
  if (!g_exists) return;
  Erase();
  StopBlink();
  g_exists = false;
  g_caret = {};
}

void SetCaretPos(int x, int y) {
  if (!g_exists) return;
  Erase();
  g_caret.pos = {x, y};
  // Moved, it shows at once and blinks from there.
  if (g_caret.hide_count == 0) {
    g_shown_at = win::clock::Now64();
    Draw();
  }
}

void GetCaretPos(POINT* pt) {
  if (pt) *pt = g_exists ? g_caret.pos : POINT{};
}

void ShowCaret(HWND hwnd) {
  if (!g_exists || (hwnd && hwnd != g_caret.owner) || g_caret.hide_count == 0) return;
  if (--g_caret.hide_count == 0) {
    Draw();
    StartBlink();
  }
}

void HideCaret(HWND hwnd) {
  if (!g_exists || (hwnd && hwnd != g_caret.owner)) return;
  if (g_caret.hide_count++ == 0) {
    Erase();
    StopBlink();
  }
}

void SetCaretBlinkTime(UINT ms) {
  g_blink_ms = ms ? ms : 1;
  g_shown_at = win::clock::Now64();
  if (g_timer) {
    StopBlink();
    StartBlink();
  }
}

UINT GetCaretBlinkTime() { return g_blink_ms; }
