// Text moved between captions: one typed and copied, pasted into a second
// and added to; rich text another program left on the clipboard pasted into
// a third with its italic; everything kept through a save and an open.
#include <cstring>
#include <string>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/TextObjectText.h"
#include "res/misc.h"
#include "shell/PageWindow.h"
#include "tests/journeys/Journey.h"
#include "tests/journeys/TextJourney.h"
#include "text/StoredText.h"
#include "text/StoryEdit.h"
#include "text/TextStory.h"
#include "win/commdlg.h"
#include "win/user/Clipboard.h"

namespace {

using namespace journey;

// Carries text through the real clipboard and a saved file by menus and keys, then reads it back
// from the chart's document. The text objects on the page are gathered first, and their plain text
// and the italic of their runs are read from them. Charts are found by window title, so the lookup
// is repeated once saving or opening changes the window. Helpers that open the clipboard close it
// again, since other programs and the next paste need it.
HWND ChartWindow(const std::string& title) { return ChildByText(Frame(), title); }

// Undo copies sit in the same list as the live objects and are skipped, or a caption could be
// counted twice. The list's order is kept, and the journey relies on it to find the third caption
// at index 2.
std::vector<HGLOBAL> TextObjects(HWND chart) {
  std::vector<HGLOBAL> out;
  ChartDoc* doc = PageWindowDoc(chart);
  for (int i = 0; doc && i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (!PageObjIsUndoCopy(o) && PageObjGetKind(o) == OBJ_TEXT) out.push_back(o);
  }
  return out;
}

std::vector<std::string> PageTexts(HWND chart) {
  std::vector<std::string> out;
  for (HGLOBAL o : TextObjects(chart)) {
    char text[256] = "";
    GetTextObjectText(o, text, sizeof text);
    out.push_back(text);
  }
  return out;
}

// The italic byte of each run of a text object, as it is stored.
std::vector<int> ItalicRuns(HGLOBAL object) {
  CTextStory story;
  InitTextStory(&story);
  // The story has to be initialised and bound to its object before it can load; a failed load
  // gives an empty list.
  BindStoryToObject(&story, object);
  std::vector<int> out;
  if (!LoadStoryFromObject(&story)) return out;
  for (int i = 0; i < ParagraphCount(&story); ++i)
    for (BlockNode* n = StoryParagraph(i, &story)->runs; n; n = n->next) {
      LOGFONT font{};
      CharFormat chars;
      GetRunFormat(n, &font, &chars, &story);
      out.push_back(font.lfItalic);
    }
  return out;
}

// The clipboard keeps ownership of the handle, so it is unlocked but not freed, and the text is
// copied out before closing. An empty result means either no text or a clipboard that would not
// open.
std::string ClipboardText() {
  std::string out;
  if (!OpenClipboard(Frame())) return out;
  if (HGLOBAL data{GetClipboardData(CF_TEXT).value}) {
    out = static_cast<const char*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return out;
}

// What another program leaves: its rich text and a plain copy.
void AnotherProgramCopies(const std::string& rtf, const std::string& plain) {
  ASSERT_TRUE(OpenClipboard(HWND()));
  EmptyClipboard();
  for (auto [format, bytes] :
       {std::pair{RegisterClipboardFormat("Rich Text Format"), rtf}, std::pair{UINT(CF_TEXT), plain}}) {
    // The extra byte holds the closing zero: "Italic upright" has 14 characters and takes 15
    // bytes.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size() + 1));
    std::memcpy(GlobalLock(h), bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(h);
    // Once accepted, the block belongs to the clipboard, so it is not freed here.
    SetClipboardData(format, h);
  }
  CloseClipboard();
}

// The offset is in pixels from the middle of the drawing window. Callers use a different height
// each time, -120, 0 and 120, so that a click does not land on an earlier caption.
HWND NewCaption(HWND chart, POINT offset) {
  Menu({"Insert", "Caption"});
  const POINT at = Centre(DrawWindowOf(chart));
  Click({at.x + offset.x, at.y + offset.y});
  return EditorOf(chart);
}

void TypeFileName(HWND dialog, const std::string& name) {
  HWND field = dialog ? GetDlgItem(dialog, edt1) : HWND();
  ASSERT_TRUE(field) << "no File Name field";
  Click(Centre(field));
  Type(name);
}

TEST_F(Journey, TextCopiedBetweenCaptionsAndPastedFromAnotherProgram) {
  Run([&] {
    if (!WaitFor("QuickStart", [] { return static_cast<bool>(WindowShowing("Create a new graph...")); })) return;
    Key(VK_ESCAPE);
    HWND chart = ChartWindow("UNTITLED1");
    ASSERT_TRUE(chart);
    ASSERT_TRUE(NewCaption(chart, {-200, -120})) << "the caption tool opened no editor";
    Type("North 120");
    // Home, then Shift+End, selects the whole line for the copy.
    Key(VK_HOME);
    Key(VK_END, kShift);
    Key('C', kCtrl);
    EXPECT_EQ(ClipboardText(), "North 120") << "Ctrl+C put no text where other programs read it";
    Key(VK_ESCAPE);

    ASSERT_TRUE(NewCaption(chart, {-200, 0}));
    Key('V', kCtrl);
    // The caret stands after the pasted text, so the caption becomes "North 120 South".
    Type(" South");
    Shot("pasted into the second caption");
    Key(VK_ESCAPE);

    // The inner braces limit the italic to the first word. The plain copy carries no italic, so
    // the run check later shows that the rich text was the one pasted.
    AnotherProgramCopies("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0 {\\i Italic} upright}", "Italic upright");
    ASSERT_TRUE(NewCaption(chart, {-200, 120}));
    Key('V', kCtrl);
    Key(VK_ESCAPE);
    const std::vector<std::string> texts = {"North 120", "North 120 South", "Italic upright"};
    EXPECT_EQ(PageTexts(chart), texts);
    Settle();
    Shot("three captions");

    Menu({"File", "Save As..."});
    TypeFileName(WaitForWindow("Save As", "the Save As dialog"), "Moved.qdx");
    Key(VK_RETURN);
    WaitFor("the saved title", [] { return static_cast<bool>(ChartWindow("MOVED.QDX")); });
    Menu({"File", "Close"});
    // The reopened chart has this same title, so without this wait the later one could be met by
    // the old window.
    WaitFor("the chart closed", [] { return !ChartWindow("MOVED.QDX"); });
    Menu({"File", "Open..."});
    TypeFileName(WaitForWindow("Open", "the Open dialog"), "Moved.qdx");
    Key(VK_RETURN);
    WaitFor("the chart open again", [] { return static_cast<bool>(ChartWindow("MOVED.QDX")); });
    // The earlier handle belonged to the window that was closed.
    chart = ChartWindow("MOVED.QDX");
    ASSERT_TRUE(chart);
    EXPECT_EQ(PageTexts(chart), texts);
    const std::vector<HGLOBAL> objects = TextObjects(chart);
    // An ASSERT, because index 2 is read next.
    ASSERT_EQ(objects.size(), 3u);
    const std::vector<int> italic = ItalicRuns(objects[2]);
    ASSERT_FALSE(italic.empty());
    EXPECT_EQ(italic.front(), 1) << "the pasted italic was lost";
    // Runs come in reading order: the first belongs to "Italic", the last to "upright".
    EXPECT_EQ(italic.back(), 0);
    Settle();
    Shot("opened again");
    // Another program takes the clipboard over: nothing of ours stays on it.
    ASSERT_TRUE(OpenClipboard(HWND()));
    EmptyClipboard();
    CloseClipboard();
    ExitProgram();
  });
}

}  // namespace
