// WinHelp records what was asked; headless, no viewer is started.
#include <gtest/gtest.h>

#include "win/windows.h"

namespace {

TEST(HelpTest, RequestsAreRecordedWithTheirKeysAndContexts) {
  win::test::ClearHelpRequests();
  EXPECT_TRUE(WinHelp(HWND(), "C:\\QD\\QDRAVIMO.HLP", HELP_CONTENTS, 0));
  EXPECT_TRUE(WinHelp(HWND(), "C:\\QD\\QDRAVIMO.HLP", HELP_KEY, PtrToLParam("Axis")));
  EXPECT_TRUE(WinHelp(HWND(), "C:\\QD\\QDRAVIMO.HLP", HELP_PARTIALKEY, PtrToLParam("")));
  EXPECT_TRUE(WinHelp(HWND(), "C:\\QD\\QDRAVIMO.HLP", HELP_CONTEXT, 1234));
  EXPECT_TRUE(WinHelp(HWND(), "C:\\QD\\QDRAVIMO.HLP", HELP_QUIT, 0));
  const auto& r = win::test::HelpRequests();
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].command, HELP_CONTENTS);
  EXPECT_EQ(r[0].file, "C:\\QD\\QDRAVIMO.HLP");
  EXPECT_EQ(r[1].key, "Axis");
  EXPECT_EQ(r[2].command, HELP_PARTIALKEY);
  EXPECT_EQ(r[2].key, "");
  EXPECT_EQ(r[3].context, 1234u);
  EXPECT_EQ(r[4].command, HELP_QUIT);
}

}  // namespace
