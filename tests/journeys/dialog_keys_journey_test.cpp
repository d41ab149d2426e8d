// Keys after dialogs: whichever modal dialog or question closes, the window
// that was active before it is active again and takes keys at once.
#include <functional>
#include <string>

#include "tests/journeys/GraphJourney.h"

namespace {

using namespace journey;

// The frame is active and Alt+F opens its File menu straight away.
void ExpectFrameTakesKeys(const std::string& after) {
  SCOPED_TRACE("after " + after);
  EXPECT_EQ(GetActiveWindow(), Frame());
  EXPECT_TRUE(CaptionActive(Frame()));
  Key('F', kAlt);
  EXPECT_TRUE(MenuShown("New...")) << "Alt+F did not open the File menu";
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}

// A dialog opened by `open` and shown with this caption, closed with Esc.
void OpenAndEscape(const std::string& caption, const std::function<void()>& open) {
  open();
  if (!WaitForWindow(caption, "the " + caption + " dialog")) return;
  Shot(caption);
  Key(VK_ESCAPE);
  EXPECT_TRUE(WaitFor("the " + caption + " dialog to close", [&] { return !Window(caption); }));
  ExpectFrameTakesKeys(caption);
}

TEST_F(Journey, KeysWorkAtOnceAfterEveryDialog) {
  Run([] {
    CloseQuickStart();
    ExpectFrameTakesKeys("QuickStart");
    OpenAndEscape("About Quorvel Dravimo", [] { Menu({"Help", "About..."}); });
    OpenAndEscape("New File", [] { Key('N', kCtrl); });
    OpenAndEscape("Open", [] { Key('O', kCtrl); });
    OpenAndEscape("Save As", [] { Menu({"File", "Save As..."}); });

    // In a worksheet window: Go To and Graph Selection, then the arrows move the cell.
    HWND sheet = NewSpreadsheet();
    ASSERT_TRUE(sheet);
    ExpectFrameTakesKeys("New File");
    TypeTable({{"X", "Y"}, {"1", "2"}, {"2", "4"}});
    SelectFromA1(3, 2);
    OpenAndEscape("Graph Selection", [] { Menu({"Graph", "Add Graph..."}); });
    // F5 goes to a cell from the grid (in the entry it is no key).
    Click(CellCentre(sheet, "C3"));
    OpenAndEscape("Go To Cell", [] { Key(VK_F5); });
    Key(VK_DOWN);
    EXPECT_EQ(ReferenceField(), "T1C4") << "the worksheet does not take the arrows";

    // The question when closing: Cancel keeps everything and the keys work.
    Key(VK_F6, kCtrl);
    Menu({"File", "Close"});
    ASSERT_TRUE(WaitFor("the save question", [] { return static_cast<bool>(ShownBox()); }));
    Shot("save question");
    AnswerBox("Cancel");
    ExpectFrameTakesKeys("the save question");
    ExitProgram();
  });
}

}  // namespace
