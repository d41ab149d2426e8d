// A stand-in for the message bar's text pane that keeps every text and
// progress step shown on it, for the renderers' status texts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/MessageWindows.h"
#include "win/test/Harness.h"
#include "win/windows.h"

class StatusPane {
 public:
  StatusPane() {
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "CurveStatusPane";
    RegisterClass(&wc);
    pane_ = CreateWindow("CurveStatusPane", "", WS_OVERLAPPED, 0, 0, 400, 20, HWND(), HMENU(), HINSTANCE(), nullptr);
    saved_ = StartupMessageWindows().status_pane;
    StartupMessageWindows().status_pane = pane_;
    Shown().clear();
  }
  ~StatusPane() {
    StartupMessageWindows().status_pane = saved_;
    DestroyWindow(pane_);
  }
  StatusPane(const StatusPane&) = delete;
  StatusPane& operator=(const StatusPane&) = delete;

  // Each text set, and each progress step as "<percent>%", in order.
  static std::vector<std::string>& Shown() {
    static std::vector<std::string> shown;
    return shown;
  }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETTEXT) Shown().push_back(LParamToPtr<const char>(lp));
    if (msg == WM_COMMAND) Shown().push_back(std::to_string(static_cast<int>(wp)) + "%");
    return DefWindowProc(hwnd, msg, wp, lp);
  }
  HWND pane_;
  HWND saved_;
};
