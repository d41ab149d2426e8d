// The tool bar, Options, the full-screen preview and help as a user meets
// them: a caption selected, its face, size and weight set from the Text tab,
// the zoom stepped on the Main tab, the caption default changed in Options
// and taken by a new caption, F3 and back, F1.
#include <cstdlib>
#include <cstring>
#include <string>

#include "chart/ChartDoc.h"
#include "res/misc.h"
#include "shell/PageWindow.h"
#include "tests/journeys/ChartJourney.h"
#include "tests/journeys/TextJourney.h"
#include "win/user/Help.h"

namespace {

using namespace journey;

HWND Bar() { return GetDlgItem(Frame(), IDC_TOOL_BAR); }
HWND BarField(int id) { return GetDlgItem(Bar(), id); }
POINT OnBar(int x, int y) {
  RECT r;
  GetWindowRect(Bar(), &r);
  return POINT{r.left + x, r.top + y};
}
std::string TextOf(HWND w) {
  char text[128] = "";
  GetWindowText(w, text, sizeof text);
  return text;
}
// A field's whole text replaced by typing, as a user selects it first; a
// combo box is clicked in its edit, above its list.
void TypeInto(HWND field, const std::string& text) {
  RECT r;
  GetWindowRect(field, &r);
  Click({r.left + 12, r.top + 6});
  Key(VK_HOME);
  Key(VK_END, kShift);
  Type(text);
}
bool PreviewShowing() {
  char cls[32] = "";
  GetClassName(WindowFromPoint(POINT{512, 384}), cls, sizeof cls);
  return std::string(cls) == "QDVMPreview";
}

TEST_F(Journey, TheToolBarOptionsPreviewAndHelp) {
  Run([&] {
    if (!WaitFor("QuickStart", [] { return static_cast<bool>(WindowShowing("Create a new graph...")); })) return;
    Key(VK_ESCAPE);
    HWND chart = ChildByText(Frame(), "UNTITLED1");
    ASSERT_TRUE(chart);
    const POINT at = Centre(DrawWindowOf(chart));
    ASSERT_TRUE(TypeCaption(chart, {at.x - 150, at.y - 100}, "Quarterly"));
    Key(VK_ESCAPE);
    Click({at.x - 140, at.y - 95});  // selects the caption

    Click(OnBar(120, 15));  // the Text tab
    EXPECT_TRUE(IsWindowVisible(BarField(IDC_TOOLBAR_FONT_NAME)));
    TypeInto(BarField(IDC_TOOLBAR_FONT_NAME), "liberation mono");
    Key(VK_RETURN);
    EXPECT_EQ(TextOf(BarField(IDC_TOOLBAR_FONT_NAME)), "Liberation Mono");
    EXPECT_EQ(GetFocus(), chart) << "Enter gives the page the keyboard again";
    TypeInto(BarField(IDC_TOOLBAR_FONT_SIZE), "18");
    Key(VK_RETURN);
    EXPECT_EQ(TextOf(BarField(IDC_TOOLBAR_FONT_SIZE)), "18 pts");
    Click(OnBar(372, 40));  // Bold
    Shot("text tab applied");
    // The caption, selected again, shows what it took.
    Click({at.x + 200, at.y + 150});
    Click({at.x - 140, at.y - 95});
    EXPECT_EQ(TextOf(BarField(IDC_TOOLBAR_FONT_NAME)), "Liberation Mono");
    EXPECT_EQ(TextOf(BarField(IDC_TOOLBAR_FONT_SIZE)), "18 pts");

    Click(OnBar(46, 15));  // Main
    const std::string zoom = TextOf(BarField(IDC_TOOLBAR_ZOOM));
    RECT spin;
    GetWindowRect(BarField(IDC_TOOLBAR_ZOOM_SPIN), &spin);
    Click({(spin.left + spin.right) / 2, spin.top + 4});
    const int before = std::atoi(zoom.c_str());
    EXPECT_EQ(TextOf(BarField(IDC_TOOLBAR_ZOOM)), std::to_string(before + 10 - before % 10) + "%");
    EXPECT_EQ(PageWindowDoc(chart)->zoomMode, 5);
    Shot("zoomed by the spin");

    Menu({"Tools", "Options..."});
    HWND options = WaitForWindow("Options", "the Options dialog");
    ASSERT_TRUE(options);
    ASSERT_TRUE(ClickListItem(options, "Caption"));
    // The Typeface box: its list drops, L goes to the first face of that
    // letter, two down to Liberation Serif, Enter takes it.
    RECT face;
    GetWindowRect(GetDlgItem(options, IDC_OPT_FACE), &face);
    Click({face.right - 6, face.top + 6});
    Type("L");
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    Shot("options caption");
    Click(Centre(ChildByText(options, "OK")));
    EXPECT_FALSE(Window("Options"));
    HWND editor = TypeCaption(chart, {at.x - 150, at.y + 60}, "New");
    ASSERT_TRUE(editor);
    EXPECT_STREQ(EditorCharAt(editor, 0, 1).font.lfFaceName, "Liberation Serif");
    Key(VK_ESCAPE);

    Key(VK_F3);
    EXPECT_TRUE(WaitFor("the preview", PreviewShowing));
    Shot("full screen preview");
    Key('X');
    EXPECT_TRUE(PreviewShowing()) << "a letter does not end the preview";
    Key(VK_ESCAPE);
    EXPECT_FALSE(PreviewShowing());

    win::test::ClearHelpRequests();
    Key(VK_F1);
    ASSERT_EQ(win::test::HelpRequests().size(), 1u);
    EXPECT_EQ(win::test::HelpRequests()[0].command, HELP_CONTENTS);
    DocSetModified(PageWindowDoc(chart), 0);
    ExitProgram();
  });
}

}  // namespace
