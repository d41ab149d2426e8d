// EDIT: typing, synchronous EN_CHANGE, selection, the limit, undo, lines.
#include "tests/win_controls/Fixture.h"

using namespace ctltest;
using win::test::Press;
using win::test::Type;

namespace {

// Types, clicks and sends messages to EDIT controls, then checks text, selection, notifications,
// undo, clipboard and caret. One test replaces the window procedures of the edit and its parent
// with TracingEdit and TracingParent, which write to g_trace and pass the messages on. That trace
// shows how handling nests, while the fixture's log gives only the order of arrival. Keyboard
// input goes to the window with the focus, so SetFocus or a click has to come first.
std::vector<std::string> g_trace;
// The edit's own procedure, handed back by SetWindowLong when TracingEdit takes its place.
WNDPROC g_edit_proc;

// Marks where each character's handling starts and ends.
LRESULT CALLBACK TracingEdit(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CHAR) g_trace.push_back(std::string("char ") + static_cast<char>(w));
  // A notification sent while the character is handled reaches the parent inside this call, so its
  // mark falls between "char" and "done".
  LRESULT r = CallWindowProc(g_edit_proc, h, m, w, l);
  if (m == WM_CHAR) g_trace.push_back("done");
  return r;
}

// Reads the text at the moment the change is reported, then lets ParentProc log the message as
// usual.
LRESULT CALLBACK TracingParent(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND && HIWORD(l) == EN_CHANGE) {
    char buf[64];
    GetWindowText(HWND(LOWORD(l)), buf, sizeof buf);
    g_trace.push_back(std::string("change ") + buf);
  }
  return ParentProc(h, m, w, l);
}

class EditTest : public ControlTest {};

TEST_F(EditTest, TypingSendsEnChangeBeforeTheNextMessageIsHandled) {
  HWND e = Make("Edit", "", WS_BORDER | ES_AUTOHSCROLL, {10, 10, 200, 34}, 50);
  g_trace.clear();
  g_edit_proc = LongToProc(SetWindowLong(e, GWL_WNDPROC, ProcToLong(TracingEdit)));
  SetWindowLong(parent_, GWL_WNDPROC, ProcToLong(TracingParent));
  SetFocus(e);
  Events().clear();
  Type("ab");
  // Had the notification been posted and not sent, "change a" would follow "done".
  EXPECT_EQ(g_trace, (std::vector<std::string>{"char a", "change a", "done", "char b", "change ab", "done"}));
  EXPECT_EQ(Codes(50), (std::vector<UINT>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
  // Setting the text notifies at once too.
  g_trace.clear();
  SetWindowText(e, "set");
  // No "char" mark appears, because setting the text sends no WM_CHAR.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"change set"}));
}

TEST_F(EditTest, SelectionReplacesAndArrowsMoveTheCaret) {
  HWND e = Make("Edit", "hello world", WS_BORDER | ES_AUTOHSCROLL, {10, 10, 200, 34}, 50);
  SetFocus(e);
  // An end of 0xFFFF reaches to the end of the text, which is 11 characters long here.
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELRESULT(0, 11));
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(6, 11));
  Type("there");
  EXPECT_EQ(Text(e), "hello there");
  Press(VK_HOME);
  // Each Shift+Right extends the selection by one character, so two of them cover "he" and Delete
  // leaves "llo there".
  Press(VK_RIGHT, win::test::kShift);
  Press(VK_RIGHT, win::test::kShift);
  EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELRESULT(0, 2));
  Press(VK_DELETE);
  EXPECT_EQ(Text(e), "llo there");
  Press(VK_END);
  Press(VK_BACK);
  EXPECT_EQ(Text(e), "llo ther");
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0xFFFF, 0));   // start -1: no selection
  LRESULT sel = SendMessage(e, EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(sel), HIWORD(sel));
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 3));
  // Replaces characters 0 to 3 of "llo ther", that is "llo", with a single "L".
  SendMessage(e, EM_REPLACESEL, 0, PtrToLParam("L"));
  EXPECT_EQ(Text(e), "L ther");
}

TEST_F(EditTest, TheLimitRefusesTypingAndCutsReplacements) {
  HWND e = Make("Edit", "", WS_BORDER, {10, 10, 200, 34}, 50);
  SendMessage(e, EM_LIMITTEXT, 3, 0);
  SetFocus(e);
  Events().clear();
  // With a limit of 3 the "d" is refused, and the parent gets EN_MAXTEXT as the last notification.
  Type("abcd");
  EXPECT_EQ(Text(e), "abc");
  EXPECT_EQ(Codes(50).back(), EN_MAXTEXT);
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(1, 2));
  // Removing the selected "b" leaves two characters, so the limit of 3 has room for just the "X"
  // of "XYZ".
  SendMessage(e, EM_REPLACESEL, 0, PtrToLParam("XYZ"));
  EXPECT_EQ(Text(e), "aXc");
}

TEST_F(EditTest, UndoTakesBackTheLastChangeAndASecondUndoRedoesIt) {
  HWND e = Make("Edit", "", WS_BORDER, {10, 10, 200, 34}, 50);
  SetFocus(e);
  EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
  Type("one");
  Press(VK_LEFT);   // the next typing is a change of its own
  Type("X");
  EXPECT_EQ(Text(e), "onXe");
  EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
  SendMessage(e, EM_UNDO, 0, 0);
  EXPECT_EQ(Text(e), "one");
  // The undo is itself a change that can be undone, so the second one brings the "X" back.
  SendMessage(e, WM_UNDO, 0, 0);
  EXPECT_EQ(Text(e), "onXe");
  // Setting the whole text discards what could be undone.
  SetWindowText(e, "fresh");
  EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
}

TEST_F(EditTest, StylesConvertCaseAndReadOnlyRefusesTyping) {
  HWND up = Make("Edit", "", WS_BORDER | ES_UPPERCASE, {10, 10, 200, 34}, 50);
  SetFocus(up);
  Type("abc\xe9");
  // The conversion reaches beyond ASCII: byte E9, a small e with acute accent, becomes C9, its
  // capital.
  EXPECT_EQ(Text(up), "ABC\xc9");
  HWND ro = Make("Edit", "fixed", WS_BORDER | ES_READONLY, {10, 40, 200, 64}, 51);
  SetFocus(ro);
  Type("x");
  Press(VK_DELETE);
  EXPECT_EQ(Text(ro), "fixed");
  // A single line keeps no line break.
  SetWindowText(ro, "first\r\nsecond");
  EXPECT_EQ(Text(ro), "first");
}

TEST_F(EditTest, MultiLineEditsCountLinesAndTakeEnter) {
  HWND e = Make("Edit", "", WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, {10, 10, 300, 200}, 50);
  SetFocus(e);
  Type("ab\rcd\rx");
  EXPECT_EQ(Text(e), "ab\r\ncd\r\nx");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 2, 0), 8);
  EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 4, 0), 2);
  EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 5, 0), 1);
  Press(VK_UP);
  Press(VK_END);
  // The caret sits after the "d" at index 5, before the line break at 6.
  EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELRESULT(6, 6));
  // Backspace at the start of a line joins it to the one before.
  Press(VK_HOME);
  Press(VK_BACK);
  EXPECT_EQ(Text(e), "abcd\r\nx");
  // EM_GETLINE reads the buffer's size from its first word and adds no terminating zero, so the
  // text is taken by its length of 4.
  char line[16] = {};
  *reinterpret_cast<WORD*>(line) = sizeof line;
  EXPECT_EQ(SendMessage(e, EM_GETLINE, 0, PtrToLParam(line)), 4);
  EXPECT_EQ(std::string(line, 4), "abcd");
}

TEST_F(EditTest, AClickPlacesTheCaretAndADragSelects) {
  HWND e = Make("Edit", "abcdefgh", WS_BORDER, {10, 10, 300, 34}, 50);
  win::test::Click(At(e, 1, 10));
  EXPECT_EQ(GetFocus(), e);
  EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELRESULT(0, 0));
  // The drag ends far to the right of the last letter, so the selection stops at the text's end,
  // 8.
  win::test::Drag(At(e, 1, 10), At(e, 280, 10));
  EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELRESULT(0, 8));
}

TEST_F(EditTest, CutCopyAndPasteGoThroughTheClipboard) {
  HWND e = Make("Edit", "copy me", WS_BORDER | ES_AUTOHSCROLL, {10, 10, 300, 34}, 50);
  HWND ro = Make("Edit", "locked", WS_BORDER | ES_READONLY, {10, 40, 300, 64}, 51);
  SetFocus(e);
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(5, 7));
  win::test::Press('C', win::test::kCtrl);
  win::test::Press(VK_HOME);
  // Shift+Insert pastes the copied "me" at the start, and Shift+Delete below cuts it out again.
  win::test::Press(VK_INSERT, win::test::kShift);
  EXPECT_EQ(Text(e), "mecopy me");
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 2));
  win::test::Press(VK_DELETE, win::test::kShift);
  EXPECT_EQ(Text(e), "copy me");
  ASSERT_TRUE(OpenClipboard(parent_));
  // The clipboard keeps ownership of the block, so it is locked and unlocked here but not freed.
  HGLOBAL block = HGLOBAL(GetClipboardData(CF_TEXT).value);
  ASSERT_TRUE(block);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "me");
  GlobalUnlock(block);
  CloseClipboard();
  // A read-only edit copies but neither cuts nor pastes.
  SendMessage(ro, EM_SETSEL, 0, MAKELPARAM(0, 3));
  SendMessage(ro, WM_CUT, 0, 0);
  SendMessage(ro, WM_PASTE, 0, 0);
  // The copy comes last, after a cut and a paste that must leave "locked" unchanged. The "loc"
  // pasted into the other edit below shows what it put on the clipboard.
  SendMessage(ro, WM_COPY, 0, 0);
  EXPECT_EQ(Text(ro), "locked");
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 0));
  SendMessage(e, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(e), "loccopy me");
}

TEST_F(EditTest, TheCaretFollowsTheInsertionPointWhileFocused) {
  HWND e = Make("Edit", "", WS_BORDER | ES_AUTOHSCROLL, {10, 10, 300, 34}, 50);
  SetFocus(e);
  win::user::CaretState c0 = win::user::QueryCaret();
  EXPECT_EQ(c0.owner, e);
  EXPECT_EQ(c0.hide_count, 0);
  Type("www");
  win::user::CaretState c1 = win::user::QueryCaret();
  // Positions are compared with each other and not with fixed numbers, since the letters' width
  // depends on the font.
  EXPECT_GT(c1.pos.x, c0.pos.x);
  win::test::Press(VK_HOME);
  EXPECT_EQ(win::user::QueryCaret().pos.x, c0.pos.x);
  SetFocus(parent_);
  EXPECT_NE(win::user::QueryCaret().owner, e);
}

}  // namespace
