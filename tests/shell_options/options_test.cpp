/*
 * Checks how options are read from an ini file, completed with defaults, written back and read
 * again, and how colours are found by name or index. The tests that load options write the ini
 * text first, because creating a Loaded object reads it at once. Results are compared with the
 * output of SetDefaultOptions or with a copy taken before the loaded options are freed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "res/misc.h"
#include "shell/AppOptions.h"
#include "shell/Settings.h"
#include "base/ColorList.h"
#include "base/IntlSettings.h"
#include "tests/shell/TempConfig.h"
#include "win/kernel/HostPath.h"

namespace {

class OptionsTest : public TempConfig {
 protected:
  void SetUp() override {
    TempConfig::SetUp();
    SetStartupDirectory(win::HostPath::ToDos(StartDir()).c_str());
  }
  std::string Ini() const { return WindowsDir() + "/qdravimo.ini"; }
  AppOptions Defaults() const {
    // Starts from zeros so that any field SetDefaultOptions leaves alone has a known value in the
    // memcmp below.
    AppOptions o{};
    SetDefaultOptions(&o);
    return o;
  }
  shell::testing::ScopedIntlSettings intl_{CIntlSettings()};
};

// Loads on creation and frees at the end of the scope. It must not be copied, since both copies
// would free the same options.
struct Loaded {
  AppOptions* o = LoadSettings();
  ~Loaded() { FreeSettings(o); }
};

}  // namespace

TEST_F(OptionsTest, WithoutElementSectionsEveryDefaultHolds) {
  Write(Ini(), "[Settings]\nx=5\n");
  Loaded l;
  ASSERT_NE(l.o, nullptr);
  AppOptions d = Defaults();
  // The handle may differ between the two, so it is made equal before the byte comparison.
  d.handle = l.o->handle;
  EXPECT_EQ(std::memcmp(&d, l.o, sizeof d), 0);
  // The + makes a plain value of the field. EXPECT_EQ takes its arguments by reference, which does
  // not work for bit-fields or packed members.
  EXPECT_EQ(+l.o->quickStart, 1);
  // Heights are in twips, so 320 is 16 points.
  EXPECT_EQ(+l.o->fonts[ELEM_AXIS_TITLE].lfHeight, 320);
  EXPECT_EQ(+l.o->fonts[ELEM_LEGEND].lfHeight, 280);
  EXPECT_EQ(+l.o->fonts[ELEM_CAPTION].lfHeight, 480);
  EXPECT_STREQ(l.o->fonts[ELEM_CAPTION].lfFaceName, "Arial");
  EXPECT_EQ(+l.o->graphWidth, 8640);
  EXPECT_EQ(+l.o->paragraphs[ELEM_DATA].lineSpacing, 480);
}

TEST_F(OptionsTest, ReadsTheElementKeysAndWritesThemBack) {
  // Some values are wrong on purpose: colour parts out of range or left out, an unknown alignment
  // and a face that is not installed.
  Write(Ini(),
        "[Settings]\nOpenSpreadsheet=0\nShowMousePos=1\n"
        "[CaptionDefs]\nTextColor=300,-5,128\nAlignment=center\nLineSpacing=1,1.5 li\nPointSize=12\n"
        "TypeFace=Arial\nBold=0\nItalic=1\n"
        "[AxisLineDefs]\nTickLength=7 pts\nLineWeight=2\n"
        "[AxisLabelDefs]\nDistance=10 pts\nAlignment=Sideways\n"
        "[GraphDefs]\nWidth=5 in\nFillColor=1,2\n"
        "[LegendDefs]\nTypeFace=No Such Face At All\nPointSize=20\n");
  AppOptions saved;
  {
    Loaded l;
    AppOptions& o = *l.o;
    // The key has the opposite sense of the field: OpenSpreadsheet=0 sets noSpreadsheet to 1.
    EXPECT_EQ(+o.noSpreadsheet, 1);
    EXPECT_EQ(+o.showMousePos, 1);
    // 300 and -5 are brought into the range 0 to 255.
    EXPECT_EQ(+o.textColors[ELEM_CAPTION], RGB(255, 0, 128));
    EXPECT_EQ(+o.paragraphs[ELEM_CAPTION].alignment, 3);
    EXPECT_EQ(+o.paragraphs[ELEM_CAPTION].autoFlag, 1);
    // 1.5 lines * 240 twips = 360. The spacings left out after it become 0.
    EXPECT_EQ(+o.paragraphs[ELEM_CAPTION].lineSpacing, 360);
    EXPECT_EQ(+o.paragraphs[ELEM_CAPTION].spaceBefore, 0);
    EXPECT_EQ(+o.fonts[ELEM_CAPTION].lfHeight, 240);
    EXPECT_EQ(+o.fonts[ELEM_CAPTION].lfWeight, 400);
    EXPECT_EQ(+o.fonts[ELEM_CAPTION].lfItalic, 1);
    EXPECT_STREQ(o.fonts[ELEM_CAPTION].lfFaceName, "Arial");
    // Tick length, line weight and label distance stay in points, while the graph width is kept in
    // twips: 5 * 1440 = 7200.
    EXPECT_EQ(+o.tickLength, 7);
    EXPECT_EQ(+o.axisLineWeight, 2);
    EXPECT_EQ(+o.axisLabelDistance, 10);
    EXPECT_EQ(+o.paragraphs[ELEM_AXIS_LABEL].alignment, 0);
    EXPECT_EQ(+o.graphWidth, 7200);
    EXPECT_EQ(+o.graphFillColor, RGB(1, 2, 0));
    // A face that is not installed leaves that section's font as it was.
    AppOptions d = Defaults();
    // The section's PointSize=20 is dropped together with the unknown face.
    EXPECT_EQ(std::memcmp(&o.fonts[ELEM_LEGEND], &d.fonts[ELEM_LEGEND], sizeof(FontRecord)), 0);
    EXPECT_EQ(SaveSettings(&o), 0);
    // The copy outlives the block, at whose end the loaded options are freed.
    saved = o;
  }
  std::string text = Read(Ini());
  // The saved text is in normal form: colours limited, "center" capitalised, units added and left
  // out spacings written as 0.
  for (const char* line : {"OpenSpreadsheet=0", "PointSize=12 pts", "TickLength=7 pts", "LineWeight=2 pts",
                           "TextColor=255,0,128", "Alignment=Center", "LineSpacing=1,1.5 li,0,0", "Distance=10 pts",
                           "Width=5\"", "Bold=0", "Italic=1"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // Read back, everything is as saved; a font resolved against the installed
  // faces keeps the face, size and style that were written.
  Loaded again;
  AppOptions back = *again.o;
  for (int i = 0; i < ELEM_COUNT; ++i) {
    SCOPED_TRACE(i);
    const FontRecord &a = saved.fonts[i], &b = back.fonts[i];
    EXPECT_STREQ(a.lfFaceName, b.lfFaceName);
    EXPECT_EQ(+a.lfHeight, +b.lfHeight);
    EXPECT_EQ(+a.lfWeight, +b.lfWeight);
    EXPECT_EQ(+a.lfItalic, +b.lfItalic);
    EXPECT_EQ(+a.lfUnderline, +b.lfUnderline);
    // The fonts were compared field by field above, so they are made equal here and the memcmp
    // below covers the rest.
    back.fonts[i] = saved.fonts[i];
  }
  back.handle = saved.handle;
  EXPECT_EQ(std::memcmp(&saved, &back, sizeof saved), 0);
  EXPECT_EQ(back.perspective, 12000);
}

TEST_F(OptionsTest, NamedColoursAreFoundIgnoringCase) {
  COLORREF c = 0;
  EXPECT_TRUE(FindNamedColor("dk red", &c));
  EXPECT_EQ(c, RGB(127, 0, 0));
  EXPECT_TRUE(FindNamedColor("LT GRAY", &c));
  EXPECT_EQ(c, RGB(192, 192, 192));
  EXPECT_FALSE(FindNamedColor("Purple", &c));
  NamedColor e;
  // Index 99 must still fill the entry, with black.
  GetColorEntry(99, &e);
  EXPECT_EQ(+e.nameId, IDS_COLOR_BLACK);
  EXPECT_EQ(+e.color, RGB(0, 0, 0));
}
