// Random input (a fixed seed) over the frame, its menus, bars and boxes:
// every loop must stay sound whatever arrives.
#include "Fixture.h"

#include <random>

#include "win/user/Queue.h"

using namespace fixture;
using namespace win::test;

namespace {

// Queues 400 random steps first and only then feeds them, pumping after each. A step that opens a
// box blocks in the box's own loop, so later steps are what reach it.
TEST_F(Frame, RandomInputKeepsEveryLoopSound) {
  win::script::SetStarvedHandler([](const std::string&) {});
  SetAccelerators(frame, HACCEL());
  std::mt19937 rng(1234);
  RECT wr;
  GetWindowRect(frame, &wr);
  // Points reach a little past every edge of the window. For a width of 500, rng() % 540 gives 0
  // to 539, so x runs from 20 left of the window to 19 beyond its right edge.
  auto any_point = [&] {
    return POINT{static_cast<int>(wr.left - 20 + rng() % (wr.right - wr.left + 40)),
                 static_cast<int>(wr.top - 20 + rng() % (wr.bottom - wr.top + 40))};
  };
  const UINT keys[] = {VK_MENU, 'F', 'E', 'X', VK_ESCAPE, VK_RETURN, VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT, VK_TAB, VK_SPACE, VK_F10};
  for (int i = 0; i < 400; ++i) {
    switch (rng() % 4) {
      case 0: ScriptClick(any_point()); break;
      case 1: {
        POINT a = any_point(), b = any_point();
        // Press, move and release are separate steps, so a loop started by the press can receive
        // the others. The points are captured by value because a and b are gone when the steps
        // run.
        ScriptStep([a] {
          win::user::InjectMouseMove(a.x, a.y);
          win::user::InjectButton(win::user::Button::Left, true, a.x, a.y);
        }, "press");
        ScriptStep([b] { win::user::InjectMouseMove(b.x, b.y); }, "move");
        ScriptStep([b] { win::user::InjectButton(win::user::Button::Left, false, b.x, b.y); }, "release");
        break;
      }
      case 2: ScriptPress(keys[rng() % std::size(keys)], rng() % 5 == 0 ? kAlt : kNone); break;
      default:
        if (rng() % 8 == 0)
          ScriptStep([] { MessageBox(HWND(), "Random", "Box", MB_YESNOCANCEL); }, "a box");
        else
          ScriptType("ab");
        break;
    }
  }
  // Closing Escapes back out of menus and boxes left open, so that no popup remains at the check
  // below.
  for (int i = 0; i < 6; ++i) ScriptPress(VK_ESCAPE);
  while (win::script::FeedNext()) PumpUntilIdle();
  PumpUntilIdle();
  EXPECT_FALSE(PopupShown());
  win::script::Clear();
  win::user::ResetQueue();
}

}  // namespace
