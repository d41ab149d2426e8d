// Font, colour and paragraph changes to the selected objects of a page while
// no text editor is open.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "chart/TextEdit.h"
#include "dialogs/SelectionTextFormats.h"
#include "res/misc.h"
#include "res/textdlg.h"
#include "shell/ChartCommandTargets.h"
#include "tests/shell_app/TextEditorFixture.h"
#include "text/StoredText.h"
#include "text/StoryEdit.h"
#include "text/TextDialogs.h"
#include "win/commdlg.h"
#include "win/kernel/DataLock.h"
#include "win/test/Harness.h"

namespace {

using namespace text_editor_test;

// A caption typed with the caption tool and left with Esc.
HGLOBAL TypedCaption(HWND chart, ChartDoc* doc, POINT at, const char* text) {
  const size_t before = TextObjects(doc).size();
  if (!OpenCaption(chart, at)) return HGLOBAL();
  win::test::Type(text);
  Key(VK_ESCAPE);
  std::vector<HGLOBAL> all = TextObjects(doc);
  return all.size() > before ? all.back() : HGLOBAL();
}

// Two captions typed one above the other, "ab" and "cd".
std::pair<HGLOBAL, HGLOBAL> TwoCaptions(HWND chart, ChartDoc* doc) {
  HGLOBAL first = TypedCaption(chart, doc, {150, 150}, "ab");
  return {first, TypedCaption(chart, doc, {150, 320}, "cd")};
}

// The objects, and only they, selected.
void SelectOnly(HWND chart, std::initializer_list<HGLOBAL> objects) {
  ClearSelection(chart);
  for (HGLOBAL o : objects) AddToSelection(PageDrawWindow(chart), o);
}

// Every run of the object in the face.
bool SetFace(HGLOBAL object, const char* face_name) {
  LOGFONT font{}, face{};
  std::strcpy(font.lfFaceName, face_name);
  std::memset(face.lfFaceName, 0xFF, sizeof face.lfFaceName);
  return ApplyFormatToObject(object, &font, &face, kFormatFont);
}

// The font of every run of a text object, with its colour in lfWidth's place
// kept aside.
struct RunFont {
  LOGFONT font;
  COLORREF color;
};
std::vector<RunFont> RunFonts(HGLOBAL object) {
  CTextStory story;
  InitTextStory(&story);
  BindStoryToObject(&story, object);
  std::vector<RunFont> out;
  if (!LoadStoryFromObject(&story)) return out;
  for (int i = 0; i < ParagraphCount(&story); ++i)
    for (BlockNode* n = StoryParagraph(i, &story)->runs; n; n = n->next) {
      RunFont r{};
      CharFormat chars;
      GetRunFormat(n, &r.font, &chars, &story);
      r.color = chars.color;
      out.push_back(r);
    }
  return out;
}

// Italic on two selected text objects reaches every run of both; a colour
// with a mask that selects only the colour keeps every font; alignment goes
// to every paragraph.
TEST_F(TextEditorTest, FormatsWithoutTheEditorChangeTheSelectedObjects) {
  OnChart([](HWND chart, ChartDoc* doc) {
    auto [first, second] = TwoCaptions(chart, doc);
    ASSERT_TRUE(first && second);
    // The second object's text in two fonts: one run bold, one not.
    {
      HWND editor = BeginTextEdit(chart, nullptr, second);
      ASSERT_TRUE(editor);
      Key(VK_END);
      Key(VK_LEFT, kShift);
      if (auto weight = AppChartCommandTargets().applyFontWeight) weight(chart, 400);
      SendMessage(editor, WM_CLOSE, 0, 0);
    }
    ASSERT_EQ(RunFonts(second).size(), 2u);
    SelectOnly(chart, {first, second});
    AppCurrentTextAttrs().font.lfItalic = 0;
    SendMessage(chart, WM_COMMAND, IDM_ITALIC, 0);
    for (HGLOBAL o : {first, second})
      for (const RunFont& r : RunFonts(o)) EXPECT_EQ(r.font.lfItalic, 1);
    EXPECT_EQ(RunFonts(second)[0].font.lfWeight, 700);
    EXPECT_EQ(RunFonts(second)[1].font.lfWeight, 400);

    CharFormat red{}, colour_only{};
    red.color = RGB(255, 0, 0);
    red.verticalOffset = 60;
    colour_only.color = 0xFFFFFFFF;
    EXPECT_TRUE(ApplyFormatToSelection(chart, &red, &colour_only, kFormatChar));
    const std::vector<RunFont> after = RunFonts(second);
    EXPECT_EQ(after[0].color, RGB(255, 0, 0));
    EXPECT_EQ(after[1].color, RGB(255, 0, 0));
    EXPECT_EQ(after[0].font.lfWeight, 700);
    EXPECT_EQ(after[1].font.lfWeight, 400);

    // The tool bar's text colour: every run of both, fonts kept, and the
    // colour new text takes.
    ASSERT_TRUE(AppChartCommandTargets().applyTextColor);
    AppChartCommandTargets().applyTextColor(RGB(0, 128, 0));
    for (HGLOBAL o : {first, second})
      for (const RunFont& r : RunFonts(o)) EXPECT_EQ(r.color, RGB(0, 128, 0));
    EXPECT_EQ(RunFonts(second)[1].font.lfWeight, 400);
    EXPECT_EQ(COLORREF{AppCurrentTextAttrs().charFormat.color}, RGB(0, 128, 0));

    SendMessage(chart, WM_COMMAND, IDM_ALIGN_CENTRE, 0);
    StyleAttrs attrs{};
    PageObjGetAttrs(first, &attrs);
    EXPECT_EQ(attrs.paragraph.alignment, 3);
  });
}

// The selection's font: the first object's, with a bit for each property
// that differs within an object or across them.
TEST_F(TextEditorTest, TheSelectionsFontNamesWhatDiffers) {
  OnChart([](HWND chart, ChartDoc* doc) {
    auto [first, second] = TwoCaptions(chart, doc);
    ASSERT_TRUE(first && second);
    SelectOnly(chart, {first});
    FontRecord font;
    COLORREF colour = 1;
    uint8_t mixed = 0xFF;
    ASSERT_TRUE(GetSelectionFont(chart, &font, &colour, &mixed));
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(colour, 0u);
    EXPECT_EQ(mixed, 0);

    ASSERT_TRUE(SetFace(second, "Courier New"));
    SelectOnly(chart, {first, second});
    ASSERT_TRUE(GetSelectionFont(chart, &font, &colour, &mixed));
    EXPECT_STREQ(font.lfFaceName, "Arial") << "the first object gives the font";
    EXPECT_EQ(mixed, kMixedFace);

    // Within one object: one italic run beside a plain one.
    {
      HWND editor = BeginTextEdit(chart, nullptr, first);
      ASSERT_TRUE(editor);
      Key(VK_END);
      Key(VK_LEFT, kShift);
      SendMessage(chart, WM_COMMAND, IDM_ITALIC, 0);
      SendMessage(editor, WM_CLOSE, 0, 0);
    }
    SelectOnly(chart, {first});
    ASSERT_TRUE(GetSelectionFont(chart, &font, &colour, &mixed));
    EXPECT_EQ(mixed, kMixedStyle);
    ClearSelection(chart);
    EXPECT_FALSE(GetSelectionFont(chart, &font, &colour, &mixed)) << "nothing selected has no font";
  });
}

// The first paragraph's layout of each object.
ParagraphLayout FirstLayout(HGLOBAL object) {
  CTextStory story;
  InitTextStory(&story);
  BindStoryToObject(&story, object);
  ParagraphLayout out{};
  if (LoadStoryFromObject(&story) && ParagraphCount(&story) > 0) out = StoryParagraph(0, &story)->layout;
  return out;
}

// A click on the control of the dialog the step runs in, then OK.
void ClickThenOk(int control) {
  win::test::ScriptStep(
      [control] {
        HWND dlg = GetActiveWindow();
        if (control) win::test::Click(win::test::OnScreen(GetDlgItem(dlg, control), {4, 4}));
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
        PostMessage(HWND(), WM_NULL, 0, 0);
      },
      "click " + std::to_string(control) + ", OK");
}

// Without an editor Format > Paragraph changes only what was touched on
// every selected object, as one undo step; Alignment's OK without a click
// changes nothing.
TEST_F(TextEditorTest, ParagraphAndAlignmentFormatTheSelectedObjects) {
  OnChart([](HWND chart, ChartDoc* doc) {
    auto [first, second] = TwoCaptions(chart, doc);
    ASSERT_TRUE(first && second);
    ParagraphLayout wide{}, spacing_only{};
    wide.lineSpacing = 720;
    spacing_only.lineSpacing = static_cast<int16_t>(0xFFFF);
    ASSERT_TRUE(ApplyFormatToObject(second, &wide, &spacing_only, kFormatLayout));
    const int16_t first_spacing = FirstLayout(first).lineSpacing;
    SelectOnly(chart, {first, second});

    ClickThenOk(IDC_PARA_RIGHT);
    SendMessage(chart, WM_COMMAND, IDM_PARAGRAPH, 0);
    EXPECT_EQ(FirstLayout(first).alignment, 1);
    EXPECT_EQ(FirstLayout(second).alignment, 1);
    EXPECT_EQ(FirstLayout(first).lineSpacing, first_spacing) << "an untouched field changed";
    EXPECT_EQ(FirstLayout(second).lineSpacing, 720) << "an untouched field changed";
    EXPECT_EQ(UndoItemText(), "&Undo Formatting\tAlt+Bksp");

    ClickThenOk(0);
    SendMessage(chart, WM_COMMAND, IDS_MENU_ALIGNMENT, 0);
    EXPECT_EQ(FirstLayout(first).alignment, 1) << "OK without a choice changed the alignment";

    SendMessage(chart, WM_COMMAND, IDM_UNDO, 0);
    std::vector<HGLOBAL> texts = TextObjects(doc);
    ASSERT_EQ(texts.size(), 2u);
    for (HGLOBAL o : texts) EXPECT_EQ(FirstLayout(o).alignment, 0) << "Undo left the alignment";
  });
}

// Two selected objects in two faces: Character opens with the face blank,
// only the size typed makes both 36 points and keeps each face; one undo
// step puts both back.
TEST_F(TextEditorTest, ASizeChosenForTwoFacesKeepsEachFace) {
  OnChart([](HWND chart, ChartDoc* doc) {
    auto [first, second] = TwoCaptions(chart, doc);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(SetFace(second, "Courier New"));
    SelectOnly(chart, {first, second});
    std::string shown_face = "?";
    win::test::ScriptStep(
        [&shown_face] {
          HWND dlg = GetActiveWindow();
          char text[64] = "";
          GetDlgItemText(dlg, cmb1, text, sizeof text);
          shown_face = text;
          SetDlgItemText(dlg, cmb3, "36");
          SendMessage(dlg, WM_COMMAND, cmb3, MAKELPARAM(GetDlgItem(dlg, cmb3).value, CBN_EDITCHANGE));
          SendMessage(dlg, WM_COMMAND, IDOK, 0);
          PostMessage(HWND(), WM_NULL, 0, 0);
        },
        "36 points, OK");
    SendMessage(chart, WM_COMMAND, IDM_CHARACTER, 0);
    EXPECT_EQ(shown_face, "") << "two faces showed one";
    for (const RunFont& r : RunFonts(first)) {
      EXPECT_EQ(r.font.lfHeight, 720);
      EXPECT_STREQ(r.font.lfFaceName, "Arial");
    }
    for (const RunFont& r : RunFonts(second)) {
      EXPECT_EQ(r.font.lfHeight, 720);
      EXPECT_STREQ(r.font.lfFaceName, "Courier New");
    }
    EXPECT_EQ(UndoItemText(), "&Undo Formatting\tAlt+Bksp");
    SendMessage(chart, WM_COMMAND, IDM_UNDO, 0);
    for (HGLOBAL o : TextObjects(doc))
      for (const RunFont& r : RunFonts(o)) EXPECT_EQ(r.font.lfHeight, 480) << "Undo left the size";
  });
}

// A whole curve selected: Character opens on the font of the curve's own
// block, the one a change to the whole curve writes.
TEST_F(TextEditorTest, CharacterOpensOnAWholeCurvesOwnFont) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HGLOBAL curve = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
    ASSERT_TRUE(curve);
    FontRecord courier;
    InitDefaultFont(&courier);
    std::strcpy(courier.lfFaceName, "Courier New");
    courier.lfHeight = 720;
    StyleAttrs attrs{};
    ASSERT_TRUE(PageObjGetAttrs(curve, &attrs));
    ASSERT_TRUE(DocFindOrAddFont(doc, &attrs.font, courier, RGB(0, 0, 255)));
    attrs.mask |= kAttrFont;
    PageObjSetAttrs(curve, attrs);
    // Selected whole, as a Ctrl+click selects it.
    HGLOBAL whole = GlobalAlloc(GHND, sizeof(HitRecord));
    {
      DataLock<HitRecord> r(whole);
      r->word = 0xFFFF;
      r->series = -1;
      r->point = -1;
    }
    HGLOBAL elements;
    ASSERT_TRUE(HandleListAppend(&elements, whole));
    PageObjSetElements(curve, elements);
    SelectOnly(chart, {curve});
    std::string shown_face = "?", shown_size = "?";
    win::test::ScriptStep(
        [&] {
          HWND dlg = GetActiveWindow();
          char text[64] = "";
          GetDlgItemText(dlg, cmb1, text, sizeof text);
          shown_face = text;
          GetDlgItemText(dlg, cmb3, text, sizeof text);
          shown_size = text;
          SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
          PostMessage(HWND(), WM_NULL, 0, 0);
        },
        "look, Cancel");
    SendMessage(chart, WM_COMMAND, IDM_CHARACTER, 0);
    EXPECT_EQ(shown_face, "Courier New");
    EXPECT_EQ(shown_size, "36");
  });
}

// With the document's font list full, a font change finds no index for the
// new font: the object keeps its own font rather than taking entry 255 or 0.
TEST_F(TextEditorTest, AFullFontListChangesNothing) {
  OnChart([](HWND, ChartDoc* doc) {
    HGLOBAL frame = DocNewObject(doc, OBJ_FRAME, 0, 0, 0);
    ASSERT_TRUE(frame);
    LOGFONT font{};
    std::strcpy(font.lfFaceName, "Arial");
    uint8_t index = 0;
    for (int h = 1; DocFindOrAddFont(doc, &index, font, 0); ++h) font.lfHeight = static_cast<int16_t>(h);
    StyleAttrs attrs{};
    ASSERT_TRUE(PageObjGetAttrs(frame, &attrs));
    attrs.font = 5;
    PageObjSetAttrs(frame, attrs);
    LOGFONT bold{}, mask{};
    bold.lfWeight = 900;
    mask.lfWeight = static_cast<int16_t>(0xFFFF);
    EXPECT_FALSE(ApplyFormatToObject(frame, &bold, &mask, kFormatFont));
    PageObjGetAttrs(frame, &attrs);
    EXPECT_EQ(attrs.font, 5);
  });
}

}  // namespace
