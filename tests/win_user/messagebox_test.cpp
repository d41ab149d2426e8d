/*
 * Runs drawn message boxes and a program-made modal loop over the fixture's frame. Such calls
 * block until the window is answered, so each test scripts its clicks or keys first, makes the
 * blocking call, and then checks the answer and the state left behind.
 */
#include "Fixture.h"

#include "win/user/MessageBoxWindow.h"
#include "win/user/Queue.h"

using namespace fixture;
using namespace win::test;

namespace {

TEST_F(Frame, DrawnBoxIsModalAndAnswersTheButtonClicked) {
  bool owner_disabled = false;
  std::string caption;
  ScriptAnswerBox(IDNO, [&](HWND box) {
    // Sampled while the box is up: once MessageBox returns, the owner is enabled again, as checked
    // below.
    owner_disabled = !IsWindowEnabled(frame);
    char text[64];
    GetWindowText(box, text, sizeof text);
    caption = text;
    WindowPng(box, ::testing::TempDir() + "messagebox.png");
  });
  EXPECT_EQ(MessageBox(frame, "Save changes to Untitled?", "Quorvel Dravimo", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
  EXPECT_TRUE(owner_disabled);
  EXPECT_EQ(caption, "Quorvel Dravimo");
  EXPECT_TRUE(IsWindowEnabled(frame));
  EXPECT_FALSE(win::user::ShownMessageBox());
  EXPECT_EQ(GetActiveWindow(), frame);
}

TEST_F(Frame, BoxKeys) {
  // With MB_OK there is no Cancel button, so Escape answers IDOK. MB_DEFBUTTON2 makes No the
  // default of a Yes/No box, so Enter answers IDNO.
  struct Case { UINT style; UINT key; int answer; } cases[] = {
      {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
      {MB_OK, VK_ESCAPE, IDOK},
      {MB_YESNO, 'N', IDNO},
      {MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO},
      {MB_ABORTRETRYIGNORE, VK_TAB, IDRETRY},  // Tab to Retry, then Enter
  };
  for (const Case& c : cases) {
    ScriptPress(c.key);
    if (c.key == VK_TAB) ScriptPress(VK_RETURN);
    EXPECT_EQ(MessageBox(frame, "text", "caption", c.style), c.answer) << c.style;
  }
}

TEST_F(Frame, UnansweredBoxFailsTheRunNamingTheBox) {
  std::string report;
  win::script::SetStarvedHandler([&](const std::string& r) { report = r; });
  MessageBox(frame, "Cannot open data.dat", "Quorvel Dravimo", MB_OK);
  EXPECT_NE(report.find("Cannot open data.dat"), std::string::npos) << report;
  win::script::Clear();
  win::user::ResetQueue();
}

}  // namespace

namespace {

TEST_F(Frame, AWindowIsAnsweredWhenItAppears) {
  // A modal loop of the program's own, waiting for its window to go.
  HWND shown = HWND();
  // Posting WM_CLOSE, not sending it, leaves the closing to the loop below, which stops as soon as
  // IsWindow turns false.
  ScriptAnswerWindow("Quorvel Dravimo", [&](HWND w) {
    shown = w;
    PostMessage(w, WM_CLOSE, 0, 0);
  });
  HWND box = CreateWindow("TestFrame", "Quorvel Dravimo", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 200, 100, frame,
                          HMENU(), HINSTANCE(), nullptr);
  MSG m;
  while (IsWindow(box) && GetMessage(&m, HWND(), 0, 0)) DispatchMessage(&m);
  EXPECT_EQ(shown, box);
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(TextOf(frame), "Test Frame");
}

}  // namespace
