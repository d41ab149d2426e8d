// PeekMessage on an idle headless queue, as the program's own polling loops
// make it: each poll moves the virtual clock by 1 ms, and an endless run of
// them with nothing scripted and no timer to wait for is reported as a hang.
#include "Fixture.h"

#include <string>
#include <vector>

#include "win/user/Queue.h"

using fixture::Frame;

TEST_F(Frame, IdlePeeksMoveTheClockAndAnEndlessRunOfThemStarves) {
  constexpr long kPollsBeforeHang = 5'000'000;
  std::vector<std::string> reports;
  win::script::SetStarvedHandler([&](const std::string& r) { reports.push_back(r); });
  DWORD start = GetTickCount();
  MSG m;
  long found = 0;
  for (long i = 0; i < kPollsBeforeHang; ++i) found += PeekMessage(&m, HWND(), WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE);
  EXPECT_EQ(found, 0);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(GetTickCount() - start, static_cast<DWORD>(kPollsBeforeHang));
  EXPECT_FALSE(PeekMessage(&m, HWND(), WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "the script has nothing left to feed (PeekMessage)");
  EXPECT_EQ(GetTickCount() - start, static_cast<DWORD>(kPollsBeforeHang + 1));
  win::script::Clear();
  win::user::ResetQueue();
}
