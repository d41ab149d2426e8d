// The tool bar as the user meets it: its tabs and groups, what a press on a
// button sends the frame, the values other parts show in it, the spins, and
// the fields applied to the active document.
#include <cstring>
#include <string>
#include <vector>

#include "base/Abort.h"
#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "chart/PointEdit.h"
#include "dialogs/CurrentAttrs.h"
#include "res/misc.h"
#include "shell/ChartCommandTargets.h"
#include "shell/PageWindow.h"
#include "shell/ToolBar.h"
#include "tests/shell_app/ChartEditFixture.h"
#include "text/StoryEdit.h"
#include "ui/SpinControl.h"
#include "win/base/Census.h"
#include "win/base/Faults.h"
#include "win/display/Display.h"
#include "win/gdi.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

using ToolBarTest = ChartEditTest;

// The bar is looked up afresh on each call, so the helpers below hold no handle that could outlive
// a chart or a frame.
HWND Bar() { return GetDlgItem(AppFrame(), IDC_TOOL_BAR); }
HWND BarField(int id) { return GetDlgItem(Bar(), id); }
// This reads the field's own style bit. IsWindowVisible would also answer no whenever the bar or
// the frame is hidden, which says nothing about the group chosen.
bool Shown(int id) { return (GetWindowLong(BarField(id), GWL_STYLE) & WS_VISIBLE) != 0; }

// The pixel comes from what was last painted, so a test that has changed the bar repaints it
// before asking. Coordinates are in the bar's client area.
COLORREF BarPixel(int x, int y) {
  HDC dc = GetDC(Bar());
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(Bar(), dc);
  return c;
}

// UpdateWindow paints before it returns, but only where something is invalid, so the whole bar is
// invalidated first.
void Repaint() {
  InvalidateRect(Bar(), nullptr, FALSE);
  UpdateWindow(Bar());
}

std::string Status() {
  char text[256];
  GetWindowText(GetDlgItem(GetDlgItem(AppFrame(), IDC_MSG_BAR), IDC_PANE_MAIN), text, sizeof text);
  return text;
}

std::string Text(HWND w) {
  char text[256];
  GetWindowText(w, text, sizeof text);
  return text;
}

// What the tool bar sends the frame, kept and not acted on.
struct Command {
  // For a button sent on release the tests expect lp 1, for one sent on the press itself lp 0. The
  // defaulted comparison lets whole lists of commands be compared at once.
  UINT id;
  LPARAM lp;
  bool operator==(const Command&) const = default;
};
// Both are globals because a window procedure is a plain function with no place for a test's own
// data.
std::vector<Command> g_commands;
WNDPROC g_frameProc;

// IDOK and IDCANCEL still go to the frame's own procedure; every other command is noted and
// answered with 0, so a test can press buttons without charts being made or files saved.
LRESULT CALLBACK RecordingFrame(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND && wp != IDOK && wp != IDCANCEL) {
    g_commands.push_back({static_cast<UINT>(wp), lp});
    return 0;
  }
  return CallWindowProc(g_frameProc, hwnd, msg, wp, lp);
}

// The recording lasts for the scope of the object. Two must not be alive at once: the second would
// store RecordingFrame itself as the procedure to call on, and the first message passed along
// would recurse without end.
struct FrameRecorder {
  FrameRecorder() {
    g_commands.clear();
    g_frameProc = LongToProc(SetWindowLong(AppFrame(), GWL_WNDPROC, ProcToLong(RecordingFrame)));
  }
  ~FrameRecorder() { SetWindowLong(AppFrame(), GWL_WNDPROC, ProcToLong(g_frameProc)); }
};

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
// These three send and don't post, so the bar has dealt with the event when they return and the
// state can be checked on the next line.
void Press(int x, int y) { SendMessage(Bar(), WM_LBUTTONDOWN, MK_LBUTTON, At(x, y)); }
void Move(int x, int y) { SendMessage(Bar(), WM_MOUSEMOVE, MK_LBUTTON, At(x, y)); }
void Release(int x, int y) { SendMessage(Bar(), WM_LBUTTONUP, 0, At(x, y)); }
LRESULT HitCommand(int x, int y, WPARAM wp = 0) { return SendMessage(Bar(), WM_TOOLBAR_HITCOMMAND, wp, At(x, y)); }
// Tabs stand 79 pixels apart: x 46 for tab 0, 125 for tab 1, 204 for tab 2.
void ClickTab(int tab) { Press(79 * tab + 46, 15), Release(79 * tab + 46, 15); }
// The value's meaning goes with the id: per cent for the zoom, twips for the font size, a pointer
// to a LOGFONT for the face, 0 or 1 for a toggle.
void SetState(UINT id, LPARAM value) { SendMessage(Bar(), WM_TOOLBAR_SETSTATE, id, value); }

TEST_F(ToolBarTest, EachGroupAnswersTheCommandUnderAPoint) {
  OnChart([](HWND, ChartDoc*) {
    // The points probe the edges. In group 0, Stop starts at x 591, so 590 misses; Redraw starts
    // 24 pixels on at 615, so 639 is just past it; y 53 lies below the buttons. Stop is found at a
    // different x in each group.
    const struct {
      int tab, x, y;
      LRESULT command;
    } cases[] = {{0, 6, 32, IDM_NEW_CHART},
                 {0, 590, 40, 0},
                 {0, 591, 32, IDM_STOP_REDRAW},
                 {0, 615, 40, IDM_REDRAW},
                 {0, 639, 40, 0},
                 {0, 445, 40, 0},
                 {0, 600, 53, 0},
                 {1, 200, 40, 0},
                 {1, 364, 32, IDM_BOLD},
                 {1, 560, 40, IDM_STOP_REDRAW},
                 {2, 40, 32, IDM_EXPLORE_DATA},
                 {2, 160, 40, IDM_STOP_REDRAW}};
    for (const auto& c : cases) {
      SelectToolGroup(Bar(), c.tab);
      EXPECT_EQ(HitCommand(c.x, c.y), c.command) << c.tab << " " << c.x << "," << c.y;
    }
    SelectToolGroup(Bar(), 0);
    // The same point answered IDM_NEW_CHART in the first case; a nonzero wParam alone turns the
    // answer to 0.
    EXPECT_EQ(HitCommand(6, 32, 1), 0);
  });
}

TEST_F(ToolBarTest, ATabShowsItsGroupAndOpensTowardsTheButtons) {
  OnChart([](HWND, ChartDoc*) {
    Repaint();
    // The line at y 25 divides the tabs from the buttons. It is black except under the chosen tab,
    // where the grey of the face runs through: x 40 is under tab 0 and x 120 under tab 1.
    EXPECT_EQ(BarPixel(40, 25), RGB(192, 192, 192));
    EXPECT_EQ(BarPixel(120, 25), RGB(0, 0, 0));
    EXPECT_TRUE(Shown(IDC_TOOLBAR_ZOOM) && Shown(IDC_TOOLBAR_ZOOM_SPIN));
    for (int pass = 0; pass < 2; ++pass) {  // a second click changes nothing
      ClickTab(1);
      Repaint();
      EXPECT_EQ(ShownToolGroup(Bar()), 1);
      for (int id : {IDC_TOOLBAR_FONT_NAME, IDC_TOOLBAR_FONT_SIZE, IDC_TOOLBAR_COLOR, IDC_TOOLBAR_SIZE_SPIN})
        EXPECT_TRUE(Shown(id)) << id;
      EXPECT_FALSE(Shown(IDC_TOOLBAR_ZOOM) || Shown(IDC_TOOLBAR_ZOOM_SPIN));
      EXPECT_EQ(BarPixel(40, 25), RGB(0, 0, 0));
      EXPECT_EQ(BarPixel(120, 25), RGB(192, 192, 192));
    }
    // A column far to the right of the tabs gives the bar's plain profile: a white top edge, the
    // black line with two white rows below it, the grey face, and two dark rows at the bottom.
    const struct {
      int y;
      COLORREF c;
    } rows[] = {{0, RGB(255, 255, 255)},  {25, 0},
                {26, RGB(255, 255, 255)}, {27, RGB(255, 255, 255)},
                {56, RGB(127, 127, 127)}, {57, RGB(127, 127, 127)},
                {40, RGB(192, 192, 192)}};
    for (const auto& r : rows) EXPECT_EQ(BarPixel(900, r.y), r.c) << r.y;
    ClickTab(0);
  });
}

TEST_F(ToolBarTest, AButtonSendsItsCommandWhenReleasedOverIt) {
  OnChart([](HWND, ChartDoc*) {
    FrameRecorder frame;
    // The press already shows the button's hint and takes the mouse, but no command goes out yet.
    // Letting go away from the button sends nothing and puts the status line back.
    Press(10, 40);
    EXPECT_EQ(Status(), "Creates a new chart page");
    EXPECT_EQ(GetCapture(), Bar());
    Move(200, 50);
    Release(200, 50);
    EXPECT_TRUE(g_commands.empty());
    EXPECT_EQ(Status(), "Ready");
    // Leaving the button doesn't end the press. Where the mouse is released decides, so coming
    // back to it still sends the command.
    Press(10, 40), Move(200, 50), Move(12, 41), Release(12, 41);
    EXPECT_EQ(g_commands, (std::vector<Command>{{IDM_NEW_CHART, 1}}));
    g_commands.clear();
    RECT fill;
    ASSERT_TRUE(GetToolButtonRect(Bar(), IDM_FILL_SWITCH, &fill));
    // A toggle is sent on the press, and its release must not send it a second time.
    Press(fill.left + 3, fill.top + 3);
    EXPECT_EQ(g_commands, (std::vector<Command>{{IDM_FILL_SWITCH, 0}}));
    Release(fill.left + 3, fill.top + 3);
    EXPECT_EQ(g_commands.size(), 1u);
  });
}

TEST_F(ToolBarTest, ATakenCaptureEndsThePressWithoutACommand) {
  OnChart([](HWND, ChartDoc*) {
    FrameRecorder frame;
    Repaint();
    const COLORREF up = BarPixel(7, 33);  // the lit edge of the first button
    Press(10, 40);
    EXPECT_NE(BarPixel(7, 33), up);
    // After the cancel the button is drawn up again and the mouse is free, so the release that
    // follows, though over the same button, finds no press to finish.
    SendMessage(Bar(), WM_CANCELMODE, 0, 0);
    EXPECT_EQ(BarPixel(7, 33), up);
    EXPECT_NE(GetCapture(), Bar());
    Release(10, 40);
    EXPECT_TRUE(g_commands.empty());
  });
}

TEST_F(ToolBarTest, ADoubleClickOffTheButtonsHidesTheToolBar) {
  OnChart([](HWND, ChartDoc*) {
    // The first double click falls on a button and must leave the bar alone; the later ones fall
    // on an empty stretch and on a tab. The queue is emptied before each check so that a posted
    // change counts too.
    SendMessage(Bar(), WM_LBUTTONDBLCLK, 0, At(10, 40));
    win::test::PumpUntilIdle();
    EXPECT_TRUE(IsWindowVisible(Bar()));
    SendMessage(Bar(), WM_LBUTTONDBLCLK, 0, At(700, 40));
    win::test::PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(Bar()));
    // The bar has to be back before the next double click, or the check after it would hold
    // whatever the tab did.
    SendMessage(AppFrame(), WM_COMMAND, IDM_TOOL_BAR, 0);
    SendMessage(Bar(), WM_LBUTTONDBLCLK, 0, At(120, 15));
    win::test::PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(Bar()));
    SendMessage(AppFrame(), WM_COMMAND, IDM_TOOL_BAR, 0);
  });
}

TEST_F(ToolBarTest, ShownValuesReachTheFieldsAndToggles) {
  OnChart([](HWND, ChartDoc*) {
    SetState(IDC_TOOLBAR_ZOOM, 150);
    EXPECT_EQ(Text(BarField(IDC_TOOLBAR_ZOOM)), "150%");
    EXPECT_TRUE(IsWindowEnabled(BarField(IDC_TOOLBAR_ZOOM)));
    // Both 0 and -1 stand for no zoom to show; the field and its spin are disabled together.
    for (LPARAM none : {0, -1}) {
      SetState(IDC_TOOLBAR_ZOOM, none);
      EXPECT_FALSE(IsWindowEnabled(BarField(IDC_TOOLBAR_ZOOM)) || IsWindowEnabled(BarField(IDC_TOOLBAR_ZOOM_SPIN)));
    }
    // Sizes travel in twips, 20 to the point: 240 / 20 = 12.
    SetState(IDC_TOOLBAR_FONT_SIZE, 240);
    EXPECT_EQ(Text(BarField(IDC_TOOLBAR_FONT_SIZE)), "12 pts");
    LOGFONT font{};
    // The name is matched to the list without regard to case, and the field shows the list's
    // spelling.
    std::strcpy(font.lfFaceName, "liberation serif");
    SetState(IDC_TOOLBAR_FONT_NAME, PtrToLParam(&font));
    EXPECT_EQ(Text(BarField(IDC_TOOLBAR_FONT_NAME)), "Liberation Serif");
    EXPECT_GE(SendMessage(BarField(IDC_TOOLBAR_FONT_NAME), CB_GETCURSEL, 0, 0), 0);
    // A face read from a file may fill the whole field without its NUL.
    std::memset(font.lfFaceName, 'Q', sizeof font.lfFaceName);
    // The array holds 32 characters and none is a NUL, so 31 are shown and the last place goes to
    // the terminator. No face in the list matches, so nothing is selected there.
    SetState(IDC_TOOLBAR_FONT_NAME, PtrToLParam(&font));
    EXPECT_EQ(Text(BarField(IDC_TOOLBAR_FONT_NAME)), std::string(31, 'Q'));
    EXPECT_LT(SendMessage(BarField(IDC_TOOLBAR_FONT_NAME), CB_GETCURSEL, 0, 0), 0);

    // A toggle shows its down picture, the cell's row at y 21 of its bitmap;
    // a paint sets the toggles from the current attributes again.
    AppCurrentAttrs().frameStyle = 2;
    SetState(IDM_FRAME_OFFSET, 1);
    RECT r;
    ASSERT_TRUE(GetToolButtonRect(Bar(), IDM_FRAME_OFFSET, &r));
    UpdateWindow(Bar());
    HBITMAP cells = LoadBitmap(AppInstance(), MAKEINTRESOURCE(IDB_TOOLS_VIEW));
    HDC screen = GetDC(Bar());
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, cells);
    int differ = 0;
    // The cell starts at x 5 * 24 = 120 in the bitmap. Both bounds are included, so 25 by 22
    // pixels are compared, one column and one row more than the step from cell to cell.
    for (int y = 0; y <= 21; ++y)
      for (int x = 0; x <= 24; ++x)
        differ += GetPixel(screen, r.left + x, r.top + y) != GetPixel(mem, 5 * 24 + x, 21 + y);
    // A bitmap can't be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(cells);
    ReleaseDC(Bar(), screen);
    EXPECT_EQ(differ, 0);
    const std::vector<COLORREF> before = ClientPixels(Bar());
    // The whole bar is redrawn after the state is set, so a bold button wrongly drawn in this
    // group would show up in the comparison.
    InvalidateRect(Bar(), nullptr, FALSE);
    SetState(IDM_BOLD, 1);  // only in the Text group
    UpdateWindow(Bar());
    EXPECT_TRUE(ClientPixels(Bar()) == before);
    // The current attributes belong to the application, not to the bar, so the test puts back what
    // it changed.
    AppCurrentAttrs().frameStyle = 0;
  });
}

TEST_F(ToolBarTest, TheSpinsStepFromTheFieldsValue) {
  OnChart([](HWND chart, ChartDoc* doc) {
    // The zoom goes to the next multiple of ten: 155 becomes 160 or 150, and 5 going down stops at
    // the lower limit, 1. The size moves by one point between 1 and 255. A step that can't move
    // leaves the text as typed, so "10000" gains no per cent sign. Text without a number takes the
    // position in the message, 77.
    const struct {
      int spin;
      const char* text;
      int code;
      const char* shown;
    } cases[] = {
        {IDC_TOOLBAR_ZOOM_SPIN, "150%", SB_LINEUP, "160%"},   {IDC_TOOLBAR_ZOOM_SPIN, "150%", SB_LINEDOWN, "140%"},
        {IDC_TOOLBAR_ZOOM_SPIN, "155", SB_LINEUP, "160%"},    {IDC_TOOLBAR_ZOOM_SPIN, "155", SB_LINEDOWN, "150%"},
        {IDC_TOOLBAR_ZOOM_SPIN, "5", SB_LINEUP, "10%"},       {IDC_TOOLBAR_ZOOM_SPIN, "5", SB_LINEDOWN, "1%"},
        {IDC_TOOLBAR_ZOOM_SPIN, "9995", SB_LINEUP, "10000%"}, {IDC_TOOLBAR_ZOOM_SPIN, "10000", SB_LINEUP, "10000"},
        {IDC_TOOLBAR_ZOOM_SPIN, "abc", SB_LINEUP, "77%"},     {IDC_TOOLBAR_SIZE_SPIN, "11 pts", SB_LINEUP, "12 pts"},
        {IDC_TOOLBAR_SIZE_SPIN, "11", SB_LINEDOWN, "10 pts"}, {IDC_TOOLBAR_SIZE_SPIN, "1", SB_LINEDOWN, "1"},
        {IDC_TOOLBAR_SIZE_SPIN, "255", SB_LINEUP, "255"}};
    for (const auto& c : cases) {
      const bool zoom = c.spin == IDC_TOOLBAR_ZOOM_SPIN;
      SelectToolGroup(Bar(), zoom ? 0 : 1);
      HWND edit = BarField(zoom ? IDC_TOOLBAR_ZOOM : IDC_TOOLBAR_FONT_SIZE), spin = BarField(c.spin);
      SetFocus(edit);
      SetWindowText(edit, c.text);
      // This is the message a spin sends its parent: the position in the low word and the spin's
      // handle in the high one.
      SendMessage(Bar(), WM_VSCROLL, c.code, MAKELPARAM(77, spin.value));
      EXPECT_EQ(Text(edit), c.shown) << c.text;
      EXPECT_EQ(GetFocus(), spin) << c.text;
    }
    SelectToolGroup(Bar(), 0);
    SetWindowText(BarField(IDC_TOOLBAR_ZOOM), "150%");
    // The message says 151, but the field says 150 %, and the field wins: the result is 160.
    SendMessage(Bar(), WM_VSCROLL, SB_LINEUP, MAKELPARAM(151, BarField(IDC_TOOLBAR_ZOOM_SPIN).value));
    EXPECT_EQ(doc->zoomMode, 5);
    EXPECT_EQ(doc->zoomNum, 160);
    EXPECT_EQ(doc->zoomDen, 100);
    // The last size step that moved was 11 down to 10 points. The steps at 1 and 255 came later
    // and left the current text alone.
    EXPECT_EQ(AppCurrentTextAttrs().font.lfHeight, 10 * 20) << "the last step that moved";
    (void)chart;
  });
}

// The face, size and colour go to the selection through the text side's
// slots; a stand-in keeps what it is given.
struct Applied {
  // A mask has all bits set in the fields of the font that are to be applied and zeros in those
  // the selection keeps.
  LOGFONT font, mask;
  COLORREF color;
  // The counts tell a fresh call from values left by an earlier one.
  int formats = 0, colors = 0;
};
Applied g_applied;

TEST_F(ToolBarTest, EnterInAFieldAppliesItToTheSelectionAndTheCurrentText) {
  OnChart([](HWND chart, ChartDoc* doc) {
    g_applied = Applied{};
    ChartCommandTargets& t = AppChartCommandTargets();
    auto keep = t;
    t.applyTextFormat = [](const LOGFONT* f, const LOGFONT* m) {
      g_applied.font = *f, g_applied.mask = *m, ++g_applied.formats;
    };
    t.applyTextColor = [](COLORREF c) { g_applied.color = c, ++g_applied.colors; };
    SelectToolGroup(Bar(), 1);
    HWND face = BarField(IDC_TOOLBAR_FONT_NAME);
    // A listed face is applied in the list's spelling however it was typed; an unlisted one is
    // applied as typed.
    const struct {
      const char* typed;
      const char* applied;
    } faces[] = {
        {"Liberation Mono", "Liberation Mono"}, {"liberation mono", "Liberation Mono"}, {"NoSuchFace", "NoSuchFace"}};
    for (const auto& f : faces) {
      // With no entry selected, the typed text is all the field has to offer, not a choice left by
      // the previous round.
      SendMessage(face, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
      SetWindowText(face, f.typed);
      SendMessage(AppFrame(), WM_COMMAND, IDOK, MAKELPARAM(face.value, IDC_TOOLBAR_FONT_NAME));
      SetFocus(face);
      SendMessage(Bar(), WM_COMMAND, IDOK, MAKELPARAM(face.value, IDC_TOOLBAR_FONT_NAME));
      EXPECT_STREQ(g_applied.font.lfFaceName, f.applied);
      EXPECT_STREQ(AppCurrentTextAttrs().font.lfFaceName, f.applied);
      EXPECT_EQ(GetFocus(), chart) << "Enter gives the document the keyboard";
    }
    // A face brings its character set, precision, quality, family and name, which are the fields
    // from lfCharSet on. Height, weight and the italic, underline and strikeout flags come before
    // it and stay as the selection has them.
    const auto* mask = reinterpret_cast<const uint8_t*>(&g_applied.mask);
    for (size_t i = 0; i < sizeof(LOGFONT); ++i) EXPECT_EQ(mask[i], i >= offsetof(LOGFONT, lfCharSet) ? 0xFF : 0) << i;
    EXPECT_EQ(g_applied.font.lfHeight, 480) << "the default record's height with an unknown face";
    EXPECT_TRUE(DocIsModified(doc));
    EXPECT_EQ(AppChartUndo().kind, 1);

    HWND size = BarField(IDC_TOOLBAR_FONT_SIZE);
    // 18 points are 18 * 20 = 360 twips. Here only the height is masked in, as -1 has all its bits
    // set, and the field is rewritten with its unit.
    SetWindowText(size, "18");
    SendMessage(Bar(), WM_COMMAND, IDOK, MAKELPARAM(size.value, IDC_TOOLBAR_FONT_SIZE));
    EXPECT_EQ(g_applied.font.lfHeight, 360);
    EXPECT_EQ(g_applied.mask.lfHeight, -1);
    EXPECT_EQ(g_applied.mask.lfWeight, 0);
    EXPECT_EQ(Text(size), "18 pts");
    SetWindowText(size, "-5 pts");
    SendMessage(Bar(), WM_COMMAND, IDOK, MAKELPARAM(size.value, IDC_TOOLBAR_FONT_SIZE));
    EXPECT_EQ(AppCurrentTextAttrs().font.lfHeight, 360) << "a size below 1 is ignored";

    HWND color = BarField(IDC_TOOLBAR_COLOR);
    SendMessage(color, CB_SETCURSEL, 1, 0);
    SendMessage(Bar(), WM_COMMAND, IDOK, MAKELPARAM(color.value, IDC_TOOLBAR_COLOR));
    EXPECT_EQ(g_applied.colors, 1);
    const COLORREF current = AppCurrentTextAttrs().charFormat.color;
    EXPECT_EQ(current, g_applied.color);
    EXPECT_NE(g_applied.color, 0u);
    t = keep;
  });
}

TEST_F(ToolBarTest, WithoutTheTextSideOnlyTheCurrentTextChanges) {
  OnChart([](HWND, ChartDoc* doc) {
    ChartCommandTargets& t = AppChartCommandTargets();
    auto keep = t;
    // An empty slot must be skipped, not called. The current text still takes the new size, 30 *
    // 20 = 600, but no selection was changed and so the document stays unmodified.
    t.applyTextFormat = nullptr;
    SelectToolGroup(Bar(), 1);
    HWND size = BarField(IDC_TOOLBAR_FONT_SIZE);
    SetWindowText(size, "30");
    SendMessage(Bar(), WM_COMMAND, IDOK, MAKELPARAM(size.value, IDC_TOOLBAR_FONT_SIZE));
    EXPECT_EQ(AppCurrentTextAttrs().font.lfHeight, 600);
    EXPECT_FALSE(DocIsModified(doc));
    t = keep;
  });
}

TEST_F(ToolBarTest, ATypedZoomIsHeldToItsRangeAndKeepsTheViewsCentre) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HWND zoom = BarField(IDC_TOOLBAR_ZOOM);
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The centre is taken before and after the zoom. The new scroll position falls on whole
    // pixels, so the two may differ by up to one pixel, here 144000 / 19200 = 7, plus 1 for the
    // fraction dropped.
    ViewCentre(chart, &x0, &y0);
    SetWindowText(zoom, "200");
    SendMessage(Bar(), WM_COMMAND, IDOK, MAKELPARAM(zoom.value, IDC_TOOLBAR_ZOOM));
    EXPECT_EQ(doc->zoomNum, 200);
    ViewCentre(chart, &x1, &y1);
    const int32_t pixel = 1440 * 100 / (96 * 200) + 1;  // a pixel at 200 % in twips
    EXPECT_LE(std::abs(x1 - x0), pixel);
    EXPECT_LE(std::abs(y1 - y0), pixel);
    // The second number is too big even for 64 bits; it has to end at the upper limit like the
    // first and not wrap round to some small zoom.
    for (const char* typed : {"99999", "99999999999999999999%"}) {
      SetWindowText(zoom, typed);
      SendMessage(Bar(), WM_COMMAND, IDOK, MAKELPARAM(zoom.value, IDC_TOOLBAR_ZOOM));
      EXPECT_EQ(doc->zoomNum, 10000) << typed;
      EXPECT_EQ(static_cast<int16_t>(doc->zoomDen), 100);
      EXPECT_EQ(Text(zoom), "10000%");
    }
    // These give no zoom of at least 1 and are ignored. The 10000 expected is what the loop above
    // left, so the order of the two loops matters.
    for (const char* typed : {"0", "abc", "-5"}) {
      SetWindowText(zoom, typed);
      SendMessage(Bar(), WM_COMMAND, IDOK, MAKELPARAM(zoom.value, IDC_TOOLBAR_ZOOM));
      EXPECT_EQ(doc->zoomNum, 10000) << typed;
    }
  });
}

TEST_F(ToolBarTest, TheFieldsTypeWithTheFieldKeysAndARepaintKeepsWhatIsTyped) {
  OnChart([](HWND, ChartDoc*) {
    for (int id : {IDC_TOOLBAR_ZOOM, IDC_TOOLBAR_FONT_SIZE}) {
      SelectToolGroup(Bar(), id == IDC_TOOLBAR_ZOOM ? 0 : 1);
      // The accelerator table follows the focus: the field's own keys while typing, the full set
      // once the document has the keyboard again.
      SetFocus(BarField(id));
      EXPECT_EQ(CurrentAccelTable(), AppAccelTable(ACCEL_FIELD)) << id;
      SetWindowText(BarField(id), "4");
      // A value arriving while the field has the focus must not overwrite the typing. 480 would
      // read 480 % in one field and 24 pts in the other, so either would show.
      SetState(id, 480);
      Repaint();
      EXPECT_EQ(Text(BarField(id)), "4") << id;
      FocusActiveDocument();
      EXPECT_EQ(CurrentAccelTable(), AppAccelTable(ACCEL_FULL)) << id;
    }
  });
}

TEST_F(ToolBarTest, DuringALongOperationOnlyStopGetsThrough) {
  OnChart([](HWND, ChartDoc*) {
    RECT stop, paste;
    ASSERT_TRUE(GetToolButtonRect(Bar(), IDM_STOP_REDRAW, &stop));
    ASSERT_TRUE(GetToolButtonRect(Bar(), IDM_PASTE, &paste));
    ClearUserAbort();
    // CheckUserAbort takes its input from the message queue, so the clicks are posted; a sent one
    // would reach the bar directly and test nothing.
    PostMessage(Bar(), WM_LBUTTONDOWN, MK_LBUTTON, At(paste.left + 4, paste.top + 4));
    {
      // The recorder covers only the press on Paste. It must be gone before Stop is pressed, as it
      // would swallow any command meant for the frame.
      FrameRecorder frame;
      EXPECT_EQ(CheckUserAbort(), 0);
      EXPECT_TRUE(g_commands.empty());
      EXPECT_NE(GetCapture(), Bar());
    }
    PostMessage(Bar(), WM_LBUTTONDOWN, MK_LBUTTON, At(stop.left + 4, stop.top + 4));
    PostMessage(Bar(), WM_LBUTTONUP, 0, At(stop.left + 4, stop.top + 4));
    int polls = 0;
    // The press and the release may need a poll each. Four polls at most are made, so a Stop that
    // never arrives fails the checks below and doesn't hang the test.
    while (!CheckUserAbort() && ++polls < 4) {
    }
    EXPECT_EQ(g_abortFlag, 1);
    EXPECT_EQ(Status(), "Redraw aborted by user.");
    // The flag is global, and left set it would abort the next operation that polls it.
    ClearUserAbort();
  });
}

TEST_F(ToolBarTest, NoMemoryForTheToolBarLeavesTheFrameWithoutOne) {
  OnChart([](HWND, ChartDoc*) {
    const auto census = win::CensusSnapshot();
    // Ten bars made and destroyed must leave the count of handles where it was; repeating it makes
    // even a small leak visible.
    for (int i = 0; i < 10; ++i) {
      HWND bar = CreateWindow("ZCToolBar", "", WS_CHILD, 0, 0, 600, 58, AppFrame(), HMENU(uint16_t{999}), AppInstance(),
                              nullptr);
      ASSERT_TRUE(bar);
      DestroyWindow(bar);
    }
    EXPECT_EQ(win::CensusSnapshot(), census);
    win::test::MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    // The next global allocation fails. Creation then has to give no window and exactly one
    // message, which the recorder answers in the user's place.
    win::faults::FailNth(win::faults::Kind::Global, 1);
    EXPECT_FALSE(CreateWindow("ZCToolBar", "", WS_CHILD, 0, 0, 600, 58, AppFrame(), HMENU(uint16_t{999}), AppInstance(),
                              nullptr));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Insufficient memory");
    win::faults::Reset();
  });
}

}  // namespace

namespace {

// Each group with its toggles down and one button held, written where the
// journeys write their pictures, at a full and at a narrow screen.
void ShootGroups(const std::string& width) {
  // Without the folder the groups are still shown and pressed; only the pictures are left out.
  const char* folder = std::getenv("QDV_JOURNEY_PNG");
  // The toggles are put down through the current attributes because a paint sets them from there
  // and would undo a state given to the bar alone.
  CurrentAttrs& a = AppCurrentAttrs();
  a.filled = 1;
  a.frameStyle = 2;
  AppCurrentTextAttrs().font.lfWeight = 700;
  AppCurrentTextAttrs().layout.alignment = 3;
  SetState(IDC_TOOLBAR_ZOOM, 150);
  const struct {
    int group;
    UINT held;
  } shots[] = {{0, IDM_SAVE}, {1, IDM_REDRAW}, {2, IDM_FORMULA_SOLVER}};
  for (const auto& s : shots) {
    SelectToolGroup(Bar(), s.group);
    RECT r;
    ASSERT_TRUE(GetToolButtonRect(Bar(), s.held, &r));
    Press(r.left + 4, r.top + 4);
    UpdateWindow(Bar());
    // Updating the bar doesn't paint its child windows, so each field is brought up to date before
    // the picture is taken.
    for (HWND c = GetWindow(Bar(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) UpdateWindow(c);
    if (folder)
      EXPECT_TRUE(win::test::WindowPng(
          AppFrame(), std::string(folder) + "/toolbar_" + width + "_group" + std::to_string(s.group) + ".png"));
    // The cancel lets go of the button without its command, so Save and the others are never
    // carried out.
    SendMessage(Bar(), WM_CANCELMODE, 0, 0);
  }
  a.filled = 0;
  a.frameStyle = 0;
  SelectToolGroup(Bar(), 0);
}

TEST_F(ToolBarTest, GroupsAtAFullScreen) {
  OnChart([](HWND, ChartDoc*) { ShootGroups("1024"); });
}

TEST_F(ToolBarTest, GroupsAtANarrowScreen) {
  // The display is opened at this size before OnChart, so the chart and the bar are laid out for
  // the narrow screen.
  win::display::OpenHeadless(800, 600);
  OnChart([](HWND, ChartDoc*) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    ShootGroups("800");
  });
}

}  // namespace

namespace {

// Fixed-seed random presses, moves, releases, double clicks, spins and texts
// (random bytes, long runs, out-of-range numbers) on each group over the
// chart: nothing breaks, the zoom stays in range, the handles come back.
TEST_F(ToolBarTest, RandomInputOnEveryGroupLeavesItSound) {
  OnChart([](HWND, ChartDoc* doc) {
    // Random presses hit real buttons, so their commands are kept from the frame.
    FrameRecorder frame;
    const auto census = win::CensusSnapshot();
    uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed, so a failure can be repeated. The
    // unsigned product wraps by design, and dividing by 65536 keeps the upper half, whose bits are
    // better mixed. n must not be 0.
    auto next = [&seed](uint32_t n) { return (seed = seed * 1103515245u + 12345u) / 65536u % n; };
    const char* texts[] = {"99999%", "-5 pts", "1e30", "", "abc", "0", "255", "Liberation Serif"};
    const int fields[] = {IDC_TOOLBAR_FONT_NAME, IDC_TOOLBAR_FONT_SIZE, IDC_TOOLBAR_ZOOM, IDC_TOOLBAR_COLOR};
    for (int i = 0; i < 2000; ++i) {
      const LPARAM at = MAKELPARAM(next(1024), next(58));
      // Values 5 and 6 both fall to the default, so text is entered twice as often as any other
      // single event happens.
      switch (next(7)) {
        case 0: SendMessage(Bar(), WM_LBUTTONDOWN, MK_LBUTTON, at); break;
        case 1: SendMessage(Bar(), WM_MOUSEMOVE, MK_LBUTTON, at); break;
        case 2: SendMessage(Bar(), WM_LBUTTONUP, 0, at); break;
        case 3: SelectToolGroup(Bar(), static_cast<int>(next(3))); break;
        case 4: {
          HWND spin = BarField(next(2) ? IDC_TOOLBAR_ZOOM_SPIN : IDC_TOOLBAR_SIZE_SPIN);
          // All scroll codes from 0 to 5 are tried, not just the two line steps, with positions up
          // to 19999, well past the zoom's limit.
          SendMessage(Bar(), WM_VSCROLL, next(6), MAKELPARAM(next(20000), spin.value));
          break;
        }
        default: {
          const int id = fields[next(4)];
          std::string text = texts[next(8)];
          // One text in four is up to 299 random bytes. They run from 1 to 255, as a 0 would cut
          // the text short.
          if (next(4) == 0) {
            text.clear();
            for (int k = 0, n = static_cast<int>(next(300)); k < n; ++k) text += static_cast<char>(1 + next(255));
          }
          SetWindowText(BarField(id), text.c_str());
          SendMessage(Bar(), WM_COMMAND, next(2) ? IDOK : IDCANCEL, MAKELPARAM(BarField(id).value, id));
          break;
        }
      }
      // The range is checked after every event, so the run stops at the one that broke it.
      ASSERT_GE(static_cast<int16_t>(doc->zoomNum), 1);
      ASSERT_LE(static_cast<int16_t>(doc->zoomNum), 10000);
    }
    // The loop may end in the middle of a press with the mouse captured.
    SendMessage(Bar(), WM_CANCELMODE, 0, 0);
    SelectToolGroup(Bar(), 0);
    const int height = AppCurrentTextAttrs().font.lfHeight;
    EXPECT_GE(height, 1);
    EXPECT_LE(height, 255 * 20);
    // Applied fields can leave an undo record, which would count as something still held, so it is
    // dropped before the two counts are compared.
    DiscardChartUndo();
    EXPECT_EQ(win::CensusSnapshot(), census);
  });
}

}  // namespace
