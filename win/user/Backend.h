// What the window system needs from a display: real input, waiting, and
// presenting the screen. Headless runs have no backend of this kind: the
// clock is virtual and the script pump feeds the input.
#pragma once

#include <cstdint>
#include <string>

#include "win/base.h"

namespace win::user {

class Backend {
 public:
  virtual ~Backend() = default;
  // Brings pending real input into the queue (the backend throttles itself).
  virtual void Pump() = 0;
  // Blocks until input arrives or `ms` milliseconds pass.
  virtual void Wait(uint32_t ms) = 0;
  // Uploads what changed on the screen (the backend throttles itself).
  virtual void Present(bool force) = 0;
  // A screen rectangle whose pixels changed.
  virtual void Dirty(const RECT& r) = 0;
  // Whether any top-level window is visible (the SDL window follows it).
  virtual void TopLevelShown(bool any) { (void)any; }
  virtual void SetMouseCapture(bool on) { (void)on; }
  virtual void ShowCursorShape(HCURSOR cursor) { (void)cursor; }
  // The desktop's clipboard text, in UTF-8.
  virtual bool SetClipboardText(const std::string& utf8) { (void)utf8; return false; }
  virtual bool GetClipboardText(std::string* utf8) { (void)utf8; return false; }
  // Rich text another desktop program copied, as the RTF bytes it gave.
  virtual bool GetClipboardRtf(std::string* rtf) {
    (void)rtf;
    return false;
  }
};

// After the screen changed size: maximised top-level windows fill it again.
void RefitMaximised();

// The current backend; null in headless runs.
Backend* CurrentBackend();
void SetBackend(Backend* backend);

// Called whenever the queue is found idle, before the script is fed
// (the snapshot switch hooks in here). Answers true when it did something
// that may have queued messages.
using IdleHook = bool (*)();
void SetIdleHook(IdleHook hook);

}  // namespace win::user
