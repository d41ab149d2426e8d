// A caption typed on the page: two lines, Ctrl+Z and Edit > Undo, Esc; the
// chart saved, closed and opened again holds it, and a double click on it
// opens the editor over it once more.
#include <cstring>
#include <string>

#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/TextObjectText.h"
#include "res/misc.h"
#include "shell/PageWindow.h"
#include "tests/journeys/Journey.h"
#include "text/TextStory.h"
#include "win/commdlg.h"

namespace {

using namespace journey;

HWND ChartWindow(const std::string& title) { return ChildByText(Frame(), title); }
HWND DrawWindowOf(HWND chart) { return chart ? GetDlgItem(chart, IDC_PAGE_DRAW) : HWND(); }
HWND EditorOf(HWND chart) {
  HWND draw = DrawWindowOf(chart);
  return draw ? GetDlgItem(draw, IDC_TEXT_EDITOR) : HWND();
}

// What the open editor holds, paragraph marks as "|".
std::string EditorText(HWND editor) {
  // The editor window keeps the pointer to its story at offset 0 of its extra bytes.
  auto* s = reinterpret_cast<CTextStory*>(GetWindowLong(editor, 0));
  std::string out;
  for (int i = 0; s && i < ParagraphCount(s); ++i) {
    const Paragraph* p = StoryParagraph(i, s);
    // Nothing is put between paragraphs here: the bar in "Sales 1993|Q1" comes from the carriage
    // return counted in the first paragraph's length.
    out.append(p->Text(), p->length);
  }
  for (char& c : out)
    if (c == '\r') c = '|';
  return out;
}

std::vector<std::string> PageTexts(HWND chart) {
  std::vector<std::string> out;
  ChartDoc* doc = PageWindowDoc(chart);
  for (int i = 0; doc && i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    // Copies kept for Undo sit in the same object list and would otherwise be reported as further
    // texts on the page.
    if (PageObjIsUndoCopy(o) || PageObjGetKind(o) != OBJ_TEXT) continue;
    char text[256] = "";
    GetTextObjectText(o, text, sizeof text);
    for (char* c = text; *c; ++c)
      if (*c == '\r') *c = '|';
    out.push_back(text);
  }
  return out;
}

// Whether a dark pixel lies in the screen rectangle (text drawn there).
bool InkIn(RECT r) {
  // One pixel is enough, so the scan stops at the first with red below 64.
  for (LONG y = r.top; y < r.bottom; ++y)
    for (LONG x = r.left; x < r.right; ++x)
      if (GetRValue(ScreenPixel({x, y})) < 64) return true;
  return false;
}

// Clicks into the file dialog's File Name field and types the name.
void TypeFileName(HWND dialog, const std::string& name) {
  HWND field = dialog ? GetDlgItem(dialog, edt1) : HWND();
  // ASSERT_TRUE leaves only this function; the calling test carries on after the failure.
  ASSERT_TRUE(field) << "no File Name field";
  Click(Centre(field));
  Type(name);
}

TEST_F(Journey, ACaptionTypedUndoneSavedAndEditedAgain) {
  Run([&] {
    // The name is typed as "Sales.qdx", but the window is looked for as "SALES.QDX", the title the
    // chart takes once saved.
    const std::string path = "Sales.qdx";  // in the folder the dialogs open in
    if (!WaitFor("QuickStart", [] { return static_cast<bool>(WindowShowing("Create a new graph...")); })) return;
    Key(VK_ESCAPE);
    HWND chart = ChartWindow("UNTITLED1");
    ASSERT_TRUE(chart);
    Menu({"Insert", "Caption"});
    const POINT at = Centre(DrawWindowOf(chart));
    // The click lands up and to the left of the middle: a centre of (400, 300) gives (250, 200).
    Click({at.x - 150, at.y - 100});
    HWND editor = EditorOf(chart);
    ASSERT_TRUE(editor) << "the click with the caption tool opened no editor";
    Type("Sales 1993");
    Key(VK_RETURN);
    Type("Q1");
    EXPECT_EQ(EditorText(editor), "Sales 1993|Q1");
    Shot("two lines typed");
    Key('Z', kCtrl);
    // One Ctrl+Z takes back the Enter along with "Q1", as no bar is left at the end.
    EXPECT_EQ(EditorText(editor), "Sales 1993");
    Shot("ctrl z");
    Menu({"Edit", "Undo"});
    // Undo straight after an undo brings the typing back, so the menu command reverses the Ctrl+Z.
    EXPECT_EQ(EditorText(editor), "Sales 1993|Q1");
    RECT where;
    // Taken while the editor is still open, because Esc removes it. The rectangle later shows
    // where to look for the drawn text, both now and after reopening, and where to double-click.
    GetWindowRect(editor, &where);
    Key(VK_ESCAPE);
    EXPECT_FALSE(EditorOf(chart)) << "Esc left the editor open";
    // The whole list is compared, so a second text object left on the page fails as surely as
    // wrong words.
    EXPECT_EQ(PageTexts(chart), std::vector<std::string>{"Sales 1993|Q1"});
    WaitFor("the text drawn where it was typed", [&] { return InkIn(where); });
    Shot("closed onto the page");
    // With the editor gone the program's own keys work again.
    Key('N', kCtrl);
    EXPECT_TRUE(WaitForWindow("New File", "Ctrl+N's New File dialog")) << "Ctrl+N does nothing after the editor";
    Key(VK_ESCAPE);
    Menu({"File", "Save As..."});
    TypeFileName(WaitForWindow("Save As", "the Save As dialog"), path);
    Key(VK_RETURN);
    WaitFor("the saved title", [] { return static_cast<bool>(ChartWindow("SALES.QDX")); });
    Menu({"File", "Close"});
    // The old window must be gone before the file is opened, or the later wait for the same title
    // could be met by it.
    WaitFor("the chart closed", [] { return !ChartWindow("SALES.QDX"); });
    Menu({"File", "Open..."});
    TypeFileName(WaitForWindow("Open", "the Open dialog"), path);
    Key(VK_RETURN);
    WaitFor("the chart open again", [] { return static_cast<bool>(ChartWindow("SALES.QDX")); });
    // The earlier handle belonged to the closed window, so the chart is looked up afresh.
    chart = ChartWindow("SALES.QDX");
    ASSERT_TRUE(chart);
    EXPECT_EQ(PageTexts(chart), std::vector<std::string>{"Sales 1993|Q1"});
    WaitFor("the text drawn on the reopened chart", [&] { return InkIn(where); });
    Shot("opened again");
    // The point is 20 right and 10 down from the old editor's corner, which relies on the reopened
    // chart showing the text at the same place on the screen.
    DoubleClick({where.left + 20, where.top + 10});
    editor = EditorOf(chart);
    ASSERT_TRUE(editor) << "a double click on the text opened no editor";
    EXPECT_EQ(EditorText(editor), "Sales 1993|Q1");
    Shot("editing again");
    // The caret moves but nothing is typed, so closing the editor must leave the text as it was.
    Key(VK_END, kCtrl);
    Key(VK_ESCAPE);
    EXPECT_EQ(PageTexts(chart), std::vector<std::string>{"Sales 1993|Q1"});
    Menu({"File", "Save"});
    // The flag is read with no wait, so the save has to be finished when Menu returns.
    EXPECT_FALSE(DocIsModified(PageWindowDoc(chart))) << "File > Save left the chart unsaved";
    ExitProgram();
  });
}

}  // namespace
