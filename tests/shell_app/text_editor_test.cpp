// The in-place text editor in the running program: a caption typed with the
// caption tool, undone and redone, closed into its object, saved, opened
// again and edited again by a double click; the keys and the clipboard.
#include <algorithm>
#include <cstring>
#include <string>

#include "base/AppState.h"
#include "chart/DocView.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "chart/TextEdit.h"
#include "chart/TextObjectText.h"
#include "dialogs/CurrentAttrs.h"
#include "docio/DocumentFile.h"
#include "gfx/ViewMapping.h"
#include "shell/ChartCommandTargets.h"
#include "shell/FileCommands.h"
#include "shell/PageWindow.h"
#include "tests/shell_app/MouseScript.h"
#include "tests/shell_app/TextEditorFixture.h"
#include "text/StoryCaret.h"
#include "text/StoryEdit.h"
#include "text/StoryLayout.h"
#include "text/TextStory.h"
#include "text/editor/TextEditor.h"
#include "win/commdlg.h"
#include "win/kernel/HostPath.h"
#include "win/user/Clipboard.h"

namespace {

using namespace text_editor_test;

// The box round the dark pixels of a window, in the coordinates of `in`.
RECT InkBox(HWND window, HWND in) {
  RECT c, box = {INT16_MAX, INT16_MAX, -1, -1};
  GetClientRect(window, &c);
  POINT o{0, 0};
  MapWindowPoints(window, in, &o, 1);
  HDC dc = GetDC(window);
  for (int y = 0; y < c.bottom; ++y)
    for (int x = 0; x < c.right; ++x)
      if (GetRValue(GetPixel(dc, x, y)) < 64) {
        box.left = std::min<LONG>(box.left, o.x + x), box.top = std::min<LONG>(box.top, o.y + y);
        box.right = std::max<LONG>(box.right, o.x + x), box.bottom = std::max<LONG>(box.bottom, o.y + y);
      }
  ReleaseDC(window, dc);
  return box;
}

// Caption tool, click, "Sales 1993", Enter, "Q1": Ctrl+Z takes the second
// line away, Edit > Undo brings it back; Esc leaves one object with both
// lines where the editor was; saved and opened again it holds them; a
// double click on it opens the editor over it again.
TEST_F(TextEditorTest, ATypedCaptionUndoesClosesSavesAndOpensAgain) {
  const std::string path = win::HostPath::ToDos(StartDir() + "/Sales.qdx");
  OnChart([&](HWND chart, ChartDoc* doc) {
    HWND draw = PageDrawWindow(chart);
    Mouse m{draw};
    SetCurrentTool(IDM_DRAW_CAPTION);
    m.Click({200, 150});
    HWND editor = GetDlgItem(draw, IDC_TEXT_EDITOR);
    ASSERT_TRUE(editor);
    EXPECT_EQ(GetFocus(), editor);
    EXPECT_EQ(CurrentAccelTable(), AppAccelTable(ACCEL_EDITOR));
    win::test::Type("Sales 1993");
    Key(VK_RETURN);
    win::test::Type("Q1");
    EXPECT_EQ(StoryText(editor), "Sales 1993\rQ1");
    UpdateWindow(editor);
    const RECT typed = InkBox(editor, draw);
    EXPECT_EQ(SendMessage(editor, kEditQuery, kQueryCanUndo, 0), 1);
    Key(UINT{'Z'}, kCtrl);
    EXPECT_EQ(StoryText(editor), "Sales 1993");
    // The menu's Undo undoes too (here: undoes the undo).
    SendMessage(chart, WM_COMMAND, IDM_UNDO, 0);
    EXPECT_EQ(StoryText(editor), "Sales 1993\rQ1");
    RECT at;
    GetWindowRect(editor, &at);
    MapWindowPoints(HWND(), draw, reinterpret_cast<POINT*>(&at), 2);
    Key(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(editor));
    UpdateWindow(draw);
    // The text stays where it was typed.
    const RECT closed = InkBox(draw, draw);
    EXPECT_EQ(closed.left, typed.left);
    EXPECT_EQ(closed.top, typed.top);
    EXPECT_EQ(closed.right, typed.right);
    EXPECT_FALSE(GetActiveTextEditor());
    EXPECT_EQ(CurrentAccelTable(), AppAccelTable(ACCEL_FULL));
    std::vector<HGLOBAL> texts = TextObjects(doc);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(ObjectText(texts[0]), "Sales 1993\rQ1");
    // Its frame's top-left is where the editor's was.
    ViewParams v{};
    PageObjGetViewParams(texts[0], &v);
    POINT16 corner = {static_cast<int16_t>(v.originX - v.scaleX / 2), static_cast<int16_t>(v.originY + v.scaleY / 2)};
    PageToDevicePoints(doc, &corner, 1);
    EXPECT_NEAR(corner.x, at.left, 1);
    EXPECT_NEAR(corner.y, at.top, 1);
    EXPECT_TRUE(DocIsModified(doc));
    ASSERT_EQ(SaveDocumentFile(doc, path.c_str()), 1);
    ASSERT_EQ(OpenDocumentCommand(0, path.c_str()), 1);
    chart = GetWindow(AppMdiClient(), GW_CHILD);
    ASSERT_NE(PageWindowDoc(chart), doc);
    doc = PageWindowDoc(chart);
    texts = TextObjects(doc);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(ObjectText(texts[0]), "Sales 1993\rQ1");
    draw = PageDrawWindow(chart);
    UpdateWindow(draw);
    SetCurrentView(doc);
    v = ViewParams{};
    PageObjGetViewParams(texts[0], &v);
    POINT16 centre = {static_cast<int16_t>(v.originX), static_cast<int16_t>(v.originY)};
    PageToDevicePoints(doc, &centre, 1);
    win::test::DoubleClick(win::test::OnScreen(draw, {centre.x, centre.y}));
    editor = GetDlgItem(draw, IDC_TEXT_EDITOR);
    ASSERT_TRUE(editor);
    EXPECT_EQ(StoryText(editor), "Sales 1993\rQ1");
    EXPECT_EQ(StoryOf(editor)->object, texts[0]);
    Key(VK_ESCAPE);
    EXPECT_EQ(TextObjects(doc).size(), 1u);
    DocSetModified(doc, 0);
  });
}

// A caption closed with no text leaves no object.
TEST_F(TextEditorTest, AnEmptyCaptionLeavesNothing) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HWND draw = PageDrawWindow(chart);
    SetCurrentTool(IDM_DRAW_CAPTION);
    Mouse{draw}.Click({200, 150});
    ASSERT_TRUE(GetDlgItem(draw, IDC_TEXT_EDITOR));
    win::test::Type("a");
    Key(VK_BACK);
    Key(VK_ESCAPE);
    EXPECT_FALSE(GetDlgItem(draw, IDC_TEXT_EDITOR));
    EXPECT_TRUE(TextObjects(doc).empty());
  });
}

}  // namespace

namespace {

// Typing keys: Backspace joins at a paragraph's start, a typed line feed is
// a new paragraph, Backspace over a selection deletes only the selection,
// typing over one replaces it and undo gives it back, Escape keeps a
// selection's text and closes once whatever its repeat count.
TEST_F(TextEditorTest, TypingKeys) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HWND editor = OpenCaption(chart, {150, 150});
    ASSERT_TRUE(editor);
    win::test::Type("ab");
    Key(VK_RETURN);
    win::test::Type("cd");
    Key(VK_HOME);
    Key(VK_BACK);
    EXPECT_EQ(StoryText(editor), "abcd");
    EXPECT_EQ(Caret(editor), 2);
    SendMessage(editor, WM_CHAR, 10, 1);  // Ctrl+Enter
    EXPECT_EQ(StoryText(editor), "ab\rcd");
    EXPECT_EQ(ParagraphCount(StoryOf(editor)), 2);
    // "ab|\rcd": Shift+Left twice selects "ab".
    Key(VK_LEFT);
    Key(VK_LEFT, kShift);
    Key(VK_LEFT, kShift);
    Key(VK_BACK);
    EXPECT_EQ(StoryText(editor), "\rcd");
    win::test::Type("xy");
    Key(VK_LEFT, kShift);
    Key(VK_LEFT, kShift);
    win::test::Type("Q");
    EXPECT_EQ(StoryText(editor), "Q\rcd");
    Key(UINT{'Z'}, kCtrl);
    EXPECT_EQ(StoryText(editor), "xy\rcd");
    Key(VK_LEFT, kShift);
    SendMessage(editor, WM_CHAR, 27, 3);
    EXPECT_EQ(StoryText(editor), "xy\rcd");
    MSG msg;
    int closes = 0;
    while (PeekMessage(&msg, editor, WM_CLOSE, WM_CLOSE, PM_REMOVE)) ++closes;
    EXPECT_EQ(closes, 1);
    SendMessage(editor, WM_CLOSE, 0, 0);
    std::vector<HGLOBAL> texts = TextObjects(doc);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(ObjectText(texts[0]), "xy\rcd");
  });
}

// Ctrl+Right and Ctrl+Left by words; End and Home on a line; a click past a
// paragraph's end puts the caret before its CR.
TEST_F(TextEditorTest, CaretKeysAndClicks) {
  OnChart([](HWND chart, ChartDoc*) {
    HWND editor = OpenCaption(chart, {150, 150});
    ASSERT_TRUE(editor);
    win::test::Type("abc, def");
    Key(VK_RETURN);
    win::test::Type("g");
    struct Step {
      UINT key;
      unsigned mods;
      int32_t caret;
    } steps[] = {{VK_UP, 0, 1},        {VK_HOME, 0, 0},     {VK_RIGHT, kCtrl, 3}, {VK_RIGHT, kCtrl, 5},
                 {VK_RIGHT, kCtrl, 8}, {VK_RIGHT, 0, 9},    {VK_LEFT, 0, 8},      {VK_LEFT, kCtrl, 5},
                 {VK_LEFT, kCtrl, 3},  {VK_LEFT, kCtrl, 0}, {VK_END, 0, 8},       {VK_DOWN, 0, 10},
                 {VK_END, 0, 10},      {VK_HOME, 0, 9}};
    for (const Step& s : steps) {
      Key(s.key, s.mods);
      EXPECT_EQ(Caret(editor), s.caret) << "key " << s.key << " mods " << s.mods;
    }
    // Far right of the first line.
    RECT c;
    GetClientRect(editor, &c);
    Mouse{editor}.Click({c.right - 2, 8});
    EXPECT_EQ(Caret(editor), 8);
    SendMessage(editor, WM_CLOSE, 0, 0);
  });
}

// Words and wrapped lines: Ctrl+Right passes a word and the spaces after
// it, Ctrl+Left comes back to the word's start; End stops before the space
// a line wrapped at, and only on the last line goes to the very end. An
// editor without a scroll bar ignores a thumb moved on an empty range, and
// questions it does not know answer 0.
TEST_F(TextEditorTest, WordsAndWrappedLineEnds) {
  OnChart([](HWND chart, ChartDoc*) {
    HWND editor = OpenCaption(chart, {150, 150});
    ASSERT_TRUE(editor);
    win::test::Type("abc def ghi");
    CTextStory* s = StoryOf(editor);
    // Fixed size, about a word and a half of the 24-point default wide.
    s->fixedSize |= 1;
    RECT r;
    GetWindowRect(editor, &r);
    MapWindowPoints(HWND(), GetParent(editor), reinterpret_cast<POINT*>(&r), 2);
    MoveWindow(editor, r.left, r.top, 70, r.bottom - r.top, TRUE);
    ASSERT_EQ(LineCount(StoryParagraph(0, s)), 3) << "the wrap width did not give a word a line";
    struct Step {
      UINT key;
      unsigned mods;
      int32_t caret;
    } steps[] = {{VK_END, 0, 11}, {VK_UP, 0, -1},       {VK_END, 0, 7},       {VK_UP, 0, -1},      {VK_END, 0, 3},
                 {VK_HOME, 0, 0}, {VK_RIGHT, kCtrl, 4}, {VK_RIGHT, kCtrl, 8}, {VK_LEFT, kCtrl, 4}, {VK_LEFT, kCtrl, 0}};
    for (const Step& st : steps) {
      Key(st.key, st.mods);
      if (st.caret >= 0) EXPECT_EQ(Caret(editor), st.caret) << "key " << st.key << " mods " << st.mods;
    }
    const int32_t offset = s->firstLineOffset;
    SendMessage(editor, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(5, 0));
    EXPECT_EQ(s->firstLineOffset, offset);
    EXPECT_EQ(SendMessage(editor, kEditQuery, 99, 0), 0);
    SendMessage(editor, WM_CLOSE, 0, 0);
  });
}

// An editor made without a story makes its own, with a caret 1 pixel wide
// and 480 twips (32 pixels) tall until its text is laid out.
TEST_F(TextEditorTest, AnEditorWithoutAStoryMakesItsOwn) {
  OnChart([](HWND chart, ChartDoc*) {
    HWND editor = CreateWindow("ZCEditRect", "", WS_CHILD, 0, 0, 2, 2, PageDrawWindow(chart),
                               HMENU(uint16_t{IDC_TEXT_EDITOR}), HINSTANCE(), nullptr);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(StoryOf(editor));
    const win::user::CaretState caret = win::user::QueryCaret();
    EXPECT_EQ(caret.owner, editor);
    EXPECT_EQ(caret.size.cx, 1);
    EXPECT_EQ(caret.size.cy, 32);
    DestroyWindow(editor);
  });
}

// Paste puts the clipboard's text in at the caret: CR LF starts a
// paragraph, and the caret stands after what was added.
TEST_F(TextEditorTest, PasteTextSplitsParagraphs) {
  OnChart([](HWND chart, ChartDoc*) {
    HWND editor = OpenCaption(chart, {150, 150});
    ASSERT_TRUE(editor);
    win::test::Type("<>");
    Key(VK_LEFT);
    ASSERT_TRUE(OpenClipboard(AppFrame()));
    EmptyClipboard();
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 5);
    std::memcpy(GlobalLock(text), "a\r\nb", 5);
    GlobalUnlock(text);
    SetClipboardData(CF_TEXT, text);
    CloseClipboard();
    EXPECT_EQ(SendMessage(editor, kEditQuery, kQueryCanPaste, 0), 1);
    Key(UINT{'V'}, kCtrl);
    EXPECT_EQ(StoryText(editor), "<a\rb>");
    EXPECT_EQ(Caret(editor), 4);
    // Copy takes the selection back out.
    Key(VK_HOME, kShift);
    Key(UINT{'C'}, kCtrl);
    ASSERT_TRUE(OpenClipboard(AppFrame()));
    HGLOBAL copied(GetClipboardData(CF_TEXT).value);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(copied)), "b");
    GlobalUnlock(copied);
    CloseClipboard();
    SendMessage(editor, WM_CLOSE, 0, 0);
  });
}

// Closing keeps a right-aligned text's right edge and a centred one's
// centre where the editor had them; the frame is the text plus the margins.
TEST_F(TextEditorTest, ClosingKeepsTheAlignedEdge) {
  OnChart([](HWND chart, ChartDoc* doc) {
    for (int align : {1, 3}) {
      SCOPED_TRACE(align);
      HWND editor = OpenCaption(chart, {150, 150});
      ASSERT_TRUE(editor);
      CTextStory* s = StoryOf(editor);
      PageObjSetTextAlign(s->object, align);
      HGLOBAL object = s->object;
      win::test::Type("Wide text here");
      RECT r;
      GetWindowRect(editor, &r);
      MapWindowPoints(HWND(), PageDrawWindow(chart), reinterpret_cast<POINT*>(&r), 2);
      StoryRect extent;
      LayoutStoryLines(&extent, s);
      SendMessage(editor, WM_CLOSE, 0, 0);
      ViewParams v{};
      PageObjGetViewParams(object, &v);
      EXPECT_EQ(+v.scaleX, extent.right - extent.left + 180);
      EXPECT_EQ(+v.scaleY, extent.top - extent.bottom + 180);
      SetCurrentView(doc);
      POINT16 edge = {static_cast<int16_t>(align == 1 ? v.originX + v.scaleX / 2 : v.originX),
                      static_cast<int16_t>(v.originY + v.scaleY / 2)};
      PageToDevicePoints(doc, &edge, 1);
      EXPECT_NEAR(edge.x, align == 1 ? r.right : (r.left + r.right) / 2, 1);
      EXPECT_NEAR(edge.y, r.top, 1);
    }
  });
}

// Text past the drawing window's bottom: a scroll bar beside the editor,
// which keeps its size from then on and wraps inside the window.
TEST_F(TextEditorTest, TextPastTheBottomGetsAScrollBar) {
  OnChart([](HWND chart, ChartDoc*) {
    HWND draw = PageDrawWindow(chart);
    RECT client;
    GetClientRect(draw, &client);
    HWND editor = OpenCaption(chart, {client.right - 120, client.bottom - 80});
    ASSERT_TRUE(editor);
    for (int i = 0; i < 8; ++i) {
      win::test::Type("line of text");
      Key(VK_RETURN);
    }
    HWND bar = GetDlgItem(draw, IDC_EDITOR_VSCROLL);
    ASSERT_TRUE(bar);
    CTextStory* s = StoryOf(editor);
    EXPECT_TRUE(s->fixedSize & 1);
    EXPECT_EQ(s->wrapWidth, s->availWidth);
    RECT e, b;
    GetWindowRect(editor, &e);
    GetWindowRect(bar, &b);
    MapWindowPoints(HWND(), draw, reinterpret_cast<POINT*>(&e), 2);
    MapWindowPoints(HWND(), draw, reinterpret_cast<POINT*>(&b), 2);
    EXPECT_EQ(b.left, e.right);
    EXPECT_LE(b.right, client.right);
    EXPECT_LE(e.bottom, client.bottom);
    // Typing at the end keeps the caret in view; the first line scrolled
    // away comes back with SB_TOP, and SB_LINEUP there stays at the top.
    EXPECT_GT(s->firstLineOffset, 0);
    SendMessage(editor, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(s->firstLineOffset, 0);
    SendMessage(editor, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(s->firstLineOffset, 0);
    SendMessage(editor, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_GT(s->firstLineOffset, 0);
    SendMessage(editor, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(bar));
  });
}

}  // namespace

namespace {

// Paste takes the clipboard's RTF before its plain text, and RTF that does
// not read pastes nothing.
TEST_F(TextEditorTest, PasteTakesRtfFirst) {
  OnChart([](HWND chart, ChartDoc*) {
    HWND editor = OpenCaption(chart, {150, 150});
    ASSERT_TRUE(editor);
    win::test::Type("<>");
    Key(VK_LEFT);
    const UINT rtf = RegisterClipboardFormat("Rich Text Format");
    for (const char* offered : {"{\\rtf1\\ansi {\\i x}y}", "{\\rtf1\\ansi x"}) {
      ASSERT_TRUE(OpenClipboard(AppFrame()));
      EmptyClipboard();
      PutOnClipboard(rtf, offered);  // no NUL: the block's size bounds it
      PutOnClipboard(CF_TEXT, std::string("plain") + '\0');
      CloseClipboard();
      Key(UINT{'V'}, kCtrl);
    }
    EXPECT_EQ(StoryText(editor), "<xy>");
    EXPECT_EQ(Caret(editor), 3);
    SendMessage(editor, WM_CLOSE, 0, 0);
  });
}

// Insert Text File: an RTF file goes in at the editor's caret; a file that
// is not RTF becomes a text object of its plain text.
TEST_F(TextEditorTest, InsertTextFileReadsRtfAndPlainText) {
  Write(StartDir() + "/Notes.RTF", "{\\rtf1\\ansi\\plain Q2\\par}");
  Write(StartDir() + "/notes.txt", "{\\rtf0 not rtf}");
  OnChart([&](HWND chart, ChartDoc* doc) {
    auto choose = [&](const std::string& name) {
      const std::string dos = win::HostPath::ToDos(StartDir() + "/" + name);
      win::test::ScriptStep(
          [dos] {
            HWND dlg = GetActiveWindow();
            SetDlgItemText(dlg, edt1, dos.c_str());
            SendMessage(dlg, WM_COMMAND, IDOK, 0);
          },
          "choose " + name);
    };
    HWND editor = OpenCaption(chart, {150, 150});
    ASSERT_TRUE(editor);
    win::test::Type("Q1");
    choose("Notes.RTF");
    SendMessage(chart, WM_COMMAND, IDM_INSERT_TEXT_FILE, 0);
    EXPECT_EQ(StoryText(editor), "Q1Q2\r");
    SendMessage(editor, WM_CLOSE, 0, 0);
    choose("notes.txt");
    SendMessage(chart, WM_COMMAND, IDM_INSERT_TEXT_FILE, 0);
    std::vector<HGLOBAL> texts = TextObjects(doc);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(ObjectText(texts[1]), "{\\rtf0 not rtf}");
  });
}

}  // namespace

namespace {

// With the editor open, Bold changes its selection only, and Undo takes it
// back; alignment goes to the selected paragraph.
TEST_F(TextEditorTest, BoldAndAlignmentChangeTheSelection) {
  OnChart([](HWND chart, ChartDoc*) {
    HWND editor = OpenCaption(chart, {150, 150});
    ASSERT_TRUE(editor);
    win::test::Type("abc def");
    for (int i = 0; i < 3; ++i) Key(VK_LEFT, kShift);
    // The default font is bold (700): Bold takes it to 500, and the caret's
    // formats, which the tool bar shows, follow.
    ASSERT_EQ(WeightAt(editor, 4), 700);
    SendMessage(chart, WM_COMMAND, IDM_BOLD, 0);
    EXPECT_EQ(WeightAt(editor, 0), 700);
    EXPECT_EQ(WeightAt(editor, 4), 500);
    EXPECT_EQ(AppCurrentTextAttrs().font.lfWeight, 500);
    Key(UINT{'Z'}, kCtrl);
    EXPECT_EQ(WeightAt(editor, 4), 700);
    // Bold toggles the weight where the caret is, not one the tool bar kept
    // from before: normal text becomes bold, whatever was toggled last.
    if (auto weight = AppChartCommandTargets().applyFontWeight) weight(chart, 400);
    ASSERT_EQ(WeightAt(editor, 4), 400);
    AppCurrentTextAttrs().font.lfWeight = 700;  // a stale tool bar weight
    SendMessage(editor, kEditRefresh, kRefreshFormats, MAKELPARAM(0, 1));
    SendMessage(chart, WM_COMMAND, IDM_BOLD, 0);
    EXPECT_EQ(WeightAt(editor, 4), 700);
    SendMessage(chart, WM_COMMAND, IDM_ALIGN_CENTRE, 0);
    EXPECT_EQ(StoryParagraph(0, StoryOf(editor))->layout.alignment, 3);
    SendMessage(editor, WM_CLOSE, 0, 0);
  });
}

}  // namespace
