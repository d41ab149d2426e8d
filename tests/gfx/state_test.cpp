/*
 * Exercises the drawing state that holds pen, brush and style copies for a DC. Setters record a
 * value and mark a tool dirty, GfxRealizeTools turns dirty settings into GDI objects, and push and
 * pop bracket changes to both the state and the DC. The tests read the state through AppDrawState
 * and AppDrawContext, and use the process's GDI object count and injected allocation failures to
 * check ownership.
 */
#include "tests/gfx/Fixture.h"

#include "gfx/FillStyle.h"
#include "gfx/LineStyle.h"
#include "win/base/Faults.h"

namespace {
// Asks the DC itself, so a test can tell a brush that is really selected from one merely recorded
// in the state.
HGDIOBJ SelectedBrush(HDC dc) { return GetCurrentObject(dc, OBJ_BRUSH); }
}  // namespace

TEST_F(GfxTest, PushFillPopRestoresToolsAndDeletesWhatWasMadeBetween) {
  GfxSetFillColor(RGB(0, 0, 255));
  GfxRealizeTools();
  HBRUSH saved = AppDrawState().brush;
  ASSERT_TRUE(saved);
  FillStyle style;
  FillStyleInit(0, 0, RGB(1, 2, 3), 0, 1, &style);
  GfxSelectFillStyle(&style);
  GfxSetFillColor(RGB(0, 0, 255));
  GfxRealizeTools();
  // Taken again because selecting the fill style and setting the colour may have replaced the
  // brush read above. The count below also has to include the style's objects before the push.
  saved = AppDrawState().brush;
  FillStyle* copyBefore = AppDrawState().fillStyleCopy;
  size_t census = win::GdiObjectCount();

  GfxPushState(dc);
  GfxSetFillColor(RGB(255, 0, 0));
  // The path is a triangle with its slanted side on y = x, so the pixel (45, 20) checked at the
  // end lies inside it.
  GfxMoveTo(10, 10, 0);
  GfxLineTo(50, 10, 0);
  GfxLineTo(50, 50, 0);
  GfxFill();
  HBRUSH between = AppDrawState().brush;
  EXPECT_TRUE(between);
  EXPECT_NE(between, saved);
  EXPECT_NE(AppDrawState().fillStyleCopy, copyBefore) << "the nested state has a copy of its own";
  GfxPopState(dc, -1);

  EXPECT_EQ(win::GdiObjectCount(), census);
  EXPECT_EQ(AppDrawState().brush, saved);
  EXPECT_EQ(SelectedBrush(dc), HGDIOBJ(saved));
  EXPECT_EQ(AppDrawState().fillColor, RGB(0, 0, 255));
  EXPECT_EQ(AppDrawState().fillStyleCopy, copyBefore);
  // DeleteObject fails on a handle that no longer exists, which shows that the pop has already
  // deleted this brush.
  EXPECT_FALSE(DeleteObject(between)) << "the brush made in between is gone";
  Fresh();
  EXPECT_EQ(At(45, 20), RGB(255, 0, 0));
}

TEST_F(GfxTest, EqualSettingsCreateNothingAndSettersCreateOnlyWhenDirty) {
  GfxSetPenColor(RGB(10, 20, 30));
  GfxSetFillColor(RGB(40, 50, 60));
  GfxRealizeTools();
  size_t census = win::GdiObjectCount();
  HPEN pen = AppDrawState().pen;
  EXPECT_EQ(GfxSetPenColor(RGB(10, 20, 30)), RGB(10, 20, 30));
  GfxSetFillColor(RGB(40, 50, 60));
  EXPECT_FALSE(AppDrawState().penDirty);
  EXPECT_FALSE(AppDrawState().brushDirty);
  GfxRealizeTools();
  EXPECT_EQ(AppDrawState().pen, pen);
  EXPECT_EQ(win::GdiObjectCount(), census);
  // The second fill colour alone does not re-create the brush.
  GfxSetFillBackColor(RGB(1, 1, 1));
  EXPECT_FALSE(AppDrawState().brushDirty);
  // A change makes one new tool in place of the old one.
  GfxSetPenColor(RGB(0, 0, 0));
  GfxRealizeTools();
  EXPECT_NE(AppDrawState().pen, pen);
  EXPECT_EQ(win::GdiObjectCount(), census);
}

TEST_F(GfxTest, PensByStylePrinterColoursAndFillKinds) {
  struct Case {
    uint8_t style;
    int16_t width;
    int16_t printerColors;
    COLORREF color;
    int wantStyle, wantWidth;
    COLORREF wantColor;
  } cases[] = {
      {1, 40, -1, RGB(255, 0, 0), PS_DASH, 5, RGB(255, 0, 0)},
      {0, 40, -1, RGB(255, 0, 0), PS_SOLID, 40, RGB(255, 0, 0)},
      {0, 0, 2, RGB(255, 0, 0), PS_SOLID, 0, RGB(0, 0, 0)},
      {0, 0, 2, RGB(255, 255, 255), PS_SOLID, 0, RGB(255, 255, 255)},
  };
  // A dashed pen of width 40 comes out 5 wide, while a solid one keeps its 40. With printerColors
  // at 2, red turns black but white stays white.
  for (const Case& c : cases) {
    AppDrawContext().printerColors = c.printerColors;
    GfxSetPenStyle(c.style);
    GfxSetPenWidth(c.width);
    GfxSetPenColor(c.color);
    // Forces a new pen for each case, even if the setters find nothing changed; printerColors is
    // written straight into the context, without a setter.
    AppDrawState().penDirty = 1;
    GfxRealizeTools();
    LOGPEN lp{};
    GetObject(AppDrawState().pen, sizeof lp, &lp);
    int style = lp.lopnStyle, width = lp.lopnWidth.x;  // packed: copy the fields out
    COLORREF color = lp.lopnColor;
    EXPECT_EQ(style, c.wantStyle);
    EXPECT_EQ(width, c.wantWidth);
    EXPECT_EQ(color, c.wantColor);
  }
  AppDrawContext().printerColors = -1;
  GfxSetFillKind(16);
  GfxRealizeTools();
  LOGBRUSH lb{};
  GetObject(AppDrawState().brush, sizeof lb, &lb);
  int brushStyle = lb.lbStyle;
  EXPECT_EQ(brushStyle, BS_SOLID) << "picture fills take a solid brush";
  GfxSetFillKind(kNoFill);
  // With no fill the state holds no brush of its own, and the DC gets the stock null brush
  // instead.
  GfxRealizeTools();
  EXPECT_FALSE(AppDrawState().brush);
  EXPECT_EQ(SelectedBrush(dc), GetStockObject(NULL_BRUSH));
}

TEST_F(GfxTest, ToolThatCannotBeMadeWarnsAndKeepsTheOldOne) {
  GfxSetFillColor(RGB(1, 1, 1));
  GfxRealizeTools();
  HBRUSH held = AppDrawState().brush;
  // The answer is queued first because the warning box opens inside GfxRealizeTools.
  boxes.Answer(IDOK);
  GfxSetFillColor(RGB(2, 2, 2));
  win::faults::FailNth(win::faults::Kind::Handle, 1);
  GfxRealizeTools();
  win::faults::Reset();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Insufficient memory to create drawing tool.");
  // The flag stays set after the failure, so a later realize can try again, and the old brush
  // remains usable meanwhile.
  EXPECT_TRUE(AppDrawState().brushDirty);
  EXPECT_EQ(AppDrawState().brush, held);
  expected_boxes = 1;
}

TEST_F(GfxTest, PopWithoutPushOnlyRestoresTheDc) {
  GfxSetFillColor(RGB(9, 9, 9));
  // Saves the DC directly, leaving the pop a DC level to restore but no matching state entry. The
  // background returns to white while the fill colour is kept.
  SaveDC(dc);
  SetBkColor(dc, RGB(1, 2, 3));
  GfxPopState(dc, -1);
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(AppDrawState().fillColor, RGB(9, 9, 9));
}

TEST_F(GfxTest, SelectedLineStyleGivesThePenAndAPrivateCopy) {
  LineStyle style;
  LineStyleInit(0xCC, 0xFF, 30, 1, RGB(0, 128, 0), kWhite, 1, 0, 1, 1, 96, 96, &style);
  GfxSelectLineStyle(&style);
  EXPECT_EQ(AppDrawState().penStyle, 1);
  EXPECT_EQ(AppDrawState().penWidth, 30);
  EXPECT_EQ(AppDrawState().penColor, RGB(0, 128, 0));
  ASSERT_TRUE(AppDrawState().lineStyleCopy);
  // A setter also writes into the private copy, which is why the caller's style must still show
  // its own colour afterwards.
  GfxSetPenColor(RGB(1, 2, 3));
  EXPECT_EQ(AppDrawState().lineStyleCopy->color, RGB(1, 2, 3));
  EXPECT_EQ(style.color, RGB(0, 128, 0)) << "the pooled style is never edited";
  // Deselecting returns the pointer that was passed in, not the private copy, and drops that copy.
  EXPECT_EQ(GfxSelectLineStyle(nullptr), &style);
  EXPECT_EQ(AppDrawState().penStyle, kNoLine);
  EXPECT_FALSE(AppDrawState().lineStyleCopy);
}

TEST_F(GfxTest, AFailedPushSavesOnlyTheDcAndTheNextPopClearsIt) {
  GfxSetFillColor(RGB(1, 1, 1));
  win::faults::FailNth(win::faults::Kind::Global, 1);
  GfxPushState(dc);
  // The fault is switched off before the second push, so only the pushFailed flag can keep that
  // push from saving state. Had it saved (1, 1, 1), the pop would bring that colour back.
  win::faults::Reset();
  EXPECT_TRUE(AppDrawContext().pushFailed);
  EXPECT_FALSE(AppDrawContext().stateStack);
  GfxPushState(dc);  // while failed, only the DC is saved
  GfxSetFillColor(RGB(2, 2, 2));
  GfxPopState(dc, -1);
  EXPECT_FALSE(AppDrawContext().pushFailed);
  EXPECT_EQ(AppDrawState().fillColor, RGB(2, 2, 2)) << "nothing to restore";
  // Two pushes each saved the DC, so a second pop is needed to balance them, although the first
  // one already cleared the flag.
  GfxPopState(dc, -1);
}
