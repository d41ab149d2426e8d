/*
 * Gives the formula tests a headless screen and reads back what was shown on it. The first use of
 * State() builds the frame and pane and enters them in StartupMessageWindows(), so a test calls
 * ClearShown() before the code it checks. ShownBoxes() and ShownStatus() then report what came
 * after. The state lasts for the whole program, so an answer set by one test still holds in the
 * next.
 */
#include "tests/calc/CalcTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

#include "res/misc.h"
#include "base/MessageWindows.h"
#include "win/kernel.h"
#include "win/test/Harness.h"
#include "win/user/MessageBox.h"
#include "win/windows.h"

namespace {

struct Shown {
  std::unique_ptr<win::test::MessageBoxRecorder> boxes;
  size_t firstBox = 0;
  int answer = IDOK;
  HWND pane;  // the message bar's text pane
};

LRESULT CALLBACK PaneProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(hwnd, msg, wp, lp); }

// One headless screen for the whole program, with a frame holding the
// message bar's pane; boxes are recorded and answered.
Shown& State() {
  static Shown* s = [] {
    auto* shown = new Shown;
    shown->boxes = std::make_unique<win::test::MessageBoxRecorder>();
    // Runs when a box is shown, which must be after this initializer ends, because State() may not
    // be re-entered while its static is being set.
    shown->boxes->OnUnscripted([](const win::test::RecordedBox&, const std::string&) { return State().answer; });
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    WNDCLASS wc{};
    wc.lpfnWndProc = PaneProc;
    wc.lpszClassName = "CalcTestPane";
    RegisterClass(&wc);
    HWND frame = win::test::StartWindow("CalcTestPane", "Frame", WS_OVERLAPPEDWINDOW, {0, 0, 640, 480});
    shown->pane = CreateWindow("CalcTestPane", "", WS_CHILD | WS_VISIBLE, 0, 440, 400, 20, frame,
                               HMENU(uint16_t{IDC_PANE_MAIN}), HINSTANCE(), nullptr);
    StartupMessageWindows().frame = frame;
    StartupMessageWindows().status_pane = shown->pane;
    return shown;
  }();
  return *s;
}

}  // namespace

std::string StringText(unsigned id) {
  char buf[256] = {};
  LoadString(HINSTANCE(), id, buf, sizeof buf);
  return buf;
}

std::vector<std::string> ShownBoxes() {
  std::vector<std::string> out;
  const auto& boxes = State().boxes->Boxes();
  for (size_t i = State().firstBox; i < boxes.size(); ++i) out.push_back(boxes[i].text);
  return out;
}

std::vector<std::string> ShownStatus() {
  std::string text = win::test::TextOf(State().pane);
  if (text.empty()) return {};
  return {text};
}

void ClearShown() {
  // Recorded boxes are kept and only the start index moves: after three boxes it is 3, and the
  // next box is the first reported.
  State().firstBox = State().boxes->Boxes().size();
  SetWindowText(State().pane, "");
}

void AnswerBoxesWith(int answer) { State().answer = answer; }
