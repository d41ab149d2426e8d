// Journeys: the whole program run as a new user runs it, with default
// settings (no settings file: QuickStart shows, the drawing-tools palette is
// open), driven only by input at the display's level and checked by what
// the user sees.
//
//   TEST_F(Journey, QuickStartThenFile) {
//     Run([] {
//       WaitFor("QuickStart", [] { return WindowShowing("Create a new graph..."); });
//       Key(VK_ESCAPE);
//       Key('F', kAlt);
//       EXPECT_TRUE(MenuShown("New..."));
//       Shot("file menu");
//       Key(VK_ESCAPE), Key(VK_ESCAPE);
//       ExitProgram();
//     });
//   }
//
// The body runs on a thread of its own beside the program, one turn at a
// time: each input helper hands the program the input, lets it run until
// its queue is empty (inside a modal dialog or a menu as well) and comes
// back; meanwhile the program does nothing else. A body that ends with the
// program still running fails; ExitProgram ends it as a user does. When the
// program has ended, the census of handles must be back where it started.
//
// Input (each returns once the program is idle again):
//   Key(vk, mods)  Type(text)  Click(pt)  RightClick(pt)  DoubleClick(pt)
//   Drag(from, to)  MouseDown(pt)  MouseUp(pt)  Wheel(pt, notches)  MoveMouse(pt)
// Time and waiting (virtual time; nothing waits on the wall clock):
//   Settle()  Wait(ms)  WaitFor(what, condition, ms): false and a failure
//   naming `what` when it does not come
// Finding by what the user sees (texts without '&'; points on the screen):
//   Frame()  Window(caption)  WaitForWindow(caption, what)  WindowShowing(text)
//   WindowsOverFrame()  InAnyRect(rects, p)
//   ChildByText(parent, text)
//   MenuBarItem(text)  MenuItem(text)  MenuShown(text)  Menu({"File", "Save As..."})
//   ShownBox()  BoxText(box)  AnswerBox(label)  Centre(hwnd)
// Seeing:
//   ScreenPixel(pt)  CaptionActive(hwnd)  ShowsText(hwnd)  Shot(name): a PNG of the screen in
//   $QDV_JOURNEY_PNG/<journey>/NN-name.png (default: build/.../journeys)
//   PixelsUnlikeAFreshPaint(name): the screen against every window painted again
// Starting and ending: CloseQuickStart()  ExitProgram()
// Worksheet windows: tests/journeys/Sheet.h.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/shell_app/AppFixture.h"
#include "win/windows.h"

namespace journey {

enum Modifiers : unsigned { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

void Key(UINT vk, unsigned modifiers = kNone);
void Type(const std::string& text);
void MoveMouse(POINT screen);
void Click(POINT screen);
void RightClick(POINT screen);
void DoubleClick(POINT screen);
// The left button pressed or released at a point (after a move there).
void MouseDown(POINT screen);
void MouseUp(POINT screen);
// A press, a wait past the drag delay, moves in steps and the release.
void Drag(POINT from, POINT to, int steps = 8);
void Wheel(POINT screen, int notches);

// Lets the program run until its queue is empty.
void Settle();
// Moves virtual time on by `ms`, the program running its timers as they fall due.
void Wait(int ms);
// Settles and waits in virtual time until `condition` holds; after `ms`
// without it, fails the test with "waited for <what>" and a screen shot.
bool WaitFor(const std::string& what, const std::function<bool()>& condition, int ms = 3000);
// Whether the program has ended (WinMain returned).
bool ProgramEnded();

// The program's frame: the visible top-level window with a menu bar whose
// caption starts with the program's name.
HWND Frame();
// The visible top-level windows other than the frame (the drawing-tools
// palette, dialogs), as screen rectangles: what may lie over a page.
std::vector<RECT> WindowsOverFrame();
bool InAnyRect(const std::vector<RECT>& rects, POINT p);
// A visible top-level window with exactly this caption (the first from the top).
HWND Window(const std::string& caption);
HWND WaitForWindow(const std::string& caption, const std::string& what);
// A visible top-level window showing a control with this text (a dialog
// known by what it shows when its caption says little).
HWND WindowShowing(const std::string& control_text);
// A visible descendant whose text (without '&') is `text`.
HWND ChildByText(HWND parent, const std::string& text);
POINT Centre(HWND hwnd);

// The centre of the frame's menu bar item with this text, or {-1,-1}.
POINT MenuBarItem(const std::string& text);
// The centre of the innermost shown pop-up menu's item with this text, or {-1,-1}.
POINT MenuItem(const std::string& text);
bool MenuShown(const std::string& item_text);
// Clicks the menu bar item and then each item down the path.
bool Menu(std::initializer_list<const char*> path);

// The message box shown now, its text, and a click on its button.
HWND ShownBox();
std::string BoxText(HWND box);
bool AnswerBox(const std::string& label);

COLORREF ScreenPixel(POINT screen);
// Whether a window shows any text: pixels of the window-text colour inside it.
bool ShowsText(HWND hwnd);
// Whether the window's caption bar shows the active colour.
bool CaptionActive(HWND hwnd);
// Writes the screen as the journey's next PNG.
void Shot(const std::string& name);
// How many pixels of the screen as it stands differ from a fresh paint of
// every window (frames and clients, parents before children): 0 when
// nothing stale is left. Writes the screen as it stood, and, when they
// differ, the fresh paint too.
int PixelsUnlikeAFreshPaint(const std::string& name);
// Writes the pixels a memory DC draws on (a montage of screens) the same way.
void ShotOf(HDC dc, const std::string& name);
// The path of the journey's next PNG, for a picture made by another program.
std::string NextShotPath(const std::string& name);

// Waits for QuickStart at start-up and closes it with Esc.
void CloseQuickStart();
// Ends the program as a user does: File > Exit, "No" to every question
// about unsaved changes; fails when the program does not end.
void ExitProgram();

}  // namespace journey

class Journey : public AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs WinMain with `command_line` and `body` beside it (see above).
  void Run(std::function<void()> body, const std::string& command_line = "");

 private:
  void RunOnce(std::function<void()> body, const std::string& command_line, bool census_check);
};
