// Files of the versions before 300000 read into the current forms: the
// header, name records and worksheets, pictures, fonts, legacy records, the
// object headers and each kind's older record with its pieces.
#include <cstring>
#include <string>

#include "ChartDocTest.h"
#include "OlderFixtures.h"
#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveRoles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/TextSeam.h"
#include "dialogs/ElementAttrs.h"
#include "docio/DocumentFile.h"
#include "gfx/FillStyle.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStyle.h"
#include "gfx/LineStylePool.h"
#include "sheet/NumberFormat.h"
#include "base/HandleList.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/Memory.h"

namespace {

using namespace older_fixtures;

constexpr long kVersions[] = {101000, 110000, 110001, 200000, 200001, 200002, 200003, 200004};

class OlderFilesTest : public ChartDocTest {
 protected:
  // The file read into a new document; null after a failure.
  ChartDoc* Read(const std::string& file, std::vector<std::string>* boxes = nullptr) {
    DocDeleteContents(AddDoc("old.zgx"));
    BoxLog log;
    const int ok = ReadNativeDocument(docs.back(), reinterpret_cast<const uint8_t*>(file.data()), file.size(),
                                      "OLD.ZGX");
    if (boxes) *boxes = log.Texts();
    return ok ? docs.back() : nullptr;
  }
};

template <class R>
R Data(ChartDoc* d, int i) {
  return *DataLock<R>(PageObjGetData(DocGetObject(d, i)));
}
const uint8_t* Raw(ChartDoc* d, int i) { return DataLock<uint8_t>(PageObjGetData(DocGetObject(d, i))).get(); }
std::string BlockText(uint16_t block, uint32_t size) {
  return block ? std::string(DataLock<char>(HGLOBAL(block)).get(), size) : "";
}

// The older header's fields land in the document as its conversion table
// places them: 16-bit values sign-extended, the option bits gathered from
// six bytes, the colour count capped at 16.
TEST_F(OlderFilesTest, TheOlderHeaderConverts) {
  ChartDoc* d = Read(Chart(200004));
  ASSERT_TRUE(d);
  const PrintSetup sheet = d->sheetSetup, page = d->pageSetup;
  EXPECT_EQ((std::vector<int32_t>{sheet.width, sheet.height, sheet.left, sheet.right, sheet.top, sheet.bottom}),
            (std::vector<int32_t>{12240, 15840, -720, 1440, 1440, 1440}));
  EXPECT_EQ((std::vector<int32_t>{page.width, page.height, page.left, page.right, page.top, page.bottom}),
            (std::vector<int32_t>{15840, 12240, 10, 20, 30, 40}));
  EXPECT_EQ(d->options & 0x3F, 0x35);
  EXPECT_EQ(d->pageCount, 2);
  EXPECT_EQ(d->pageNumbers[1], 5);
  EXPECT_EQ(d->currentPage, 1);
  EXPECT_EQ(d->zoomMode, 1);
  EXPECT_EQ(d->originX, -200);
  EXPECT_EQ(d->originY, 300);
  EXPECT_EQ(d->zoomNum, 1024);
  EXPECT_EQ(d->fileWords[1], 2048);
  EXPECT_EQ(d->guideX, 288);
  EXPECT_EQ(d->guideY, -288);
  EXPECT_EQ(d->snapStep, 144);
  EXPECT_EQ((std::vector<int>{d->fileBytes[0], d->fileBytes[1], d->fileBytes[2], d->fileBytes[3]}),
            (std::vector<int>{1, 0, 1, 3}));
  EXPECT_EQ(d->defaultColorCount, 16);
  EXPECT_EQ(d->defaultColors[5], 0x050505u);
  EXPECT_STREQ(d->sheetPrinter.device, "LaserJet");
  EXPECT_STREQ(d->pagePrinter.port, "LPT2:");
  EXPECT_EQ(HandleListCount(d->windowRecords), 1);
  // Worksheets: named by their records, cells in the current forms.
  ASSERT_EQ(DocWorksheetCount(d), 1);
  Worksheet* w = DocGetWorksheet(d, 0);
  EXPECT_STREQ(w->name, "Regional Sales");
  EXPECT_EQ(w->calc_flags & 0x18, 0x08);
  char text[16] = "";
  WorksheetGetText(w, 0, 0, 0, text, sizeof text - 1);
  EXPECT_STREQ(text, "North");
  double v = 0;
  EXPECT_TRUE(WorksheetGetNumber(w, 1, 3, 2, &v));
  EXPECT_EQ(v, -2e9);
  // A 16-bit picture frame widened; fonts without a colour.
  ASSERT_EQ(HandleListCount(d->pictures), 1);
  {
    DataLock<PictureRecord> p(HandleListItem(d->pictures));
    EXPECT_EQ((std::vector<int32_t>{p->left, p->top, p->right, p->bottom}), (std::vector<int32_t>{-10, 20, 30, -40}));
    EXPECT_EQ(p->unitsPerInch, 8);
    EXPECT_EQ(std::string(DataLock<char>(HGLOBAL(p->metafile)).get(), p->size), "WMF!");
  }
  FontRecord font;
  COLORREF color = 1;
  ASSERT_TRUE(DocGetFont(d, 0, &font, &color));
  EXPECT_STREQ(font.lfFaceName, "Times New Roman");
  EXPECT_EQ(color, 0u);
}

// Window records stand behind the "=" mark and a nonzero byte after it;
// without them the count is cleared and no record is read.
TEST_F(OlderFilesTest, WindowRecordsNeedTheirMark) {
  const std::string good = Chart(200004);
  const size_t header = 24, window = header + 2090;
  for (const auto& mark : {std::pair<char, char>{'x', 1}, std::pair<char, char>{'=', 0}}) {
    std::string file = good;
    file[header + 292] = mark.first;
    file[header + 293] = mark.second;
    file.erase(window, 64);
    ChartDoc* d = Read(file);
    ASSERT_TRUE(d) << mark.first;
    EXPECT_EQ(HandleListCount(d->windowRecords), 0);
    EXPECT_EQ(DocObjectTotal(d), 12);
  }
}

// Every older version reads: its object headers, each kind's record and
// pieces converted into the current fields. The object off layer 0 and the
// discarded object are gone.
TEST_F(OlderFilesTest, EveryOlderVersionReadsEachKind) {
  for (long version : kVersions) {
    SCOPED_TRACE(version);
    std::vector<std::string> boxes;
    ChartDoc* d = Read(Chart(version), &boxes);
    ASSERT_TRUE(d) << (boxes.empty() ? "" : boxes[0]);
    const int kinds[] = {OBJ_BACKDROP, OBJ_GRAPH, OBJ_AXIS,    OBJ_CURVE, OBJ_LEGEND,  OBJ_TEXT,
                         OBJ_ARROW,    OBJ_FRAME, OBJ_POLYGON, OBJ_ARC,   OBJ_PICTURE, OBJ_GROUP};
    ASSERT_EQ(DocObjectTotal(d), static_cast<int>(std::size(kinds)));
    for (int i = 0; i < DocObjectTotal(d); ++i) EXPECT_EQ(PageObjGetKind(DocGetObject(d, i)), kinds[i]) << i;

    // The attribute block: Arial after the file's one font, the line at 20
    // twips a point, the fill with its flags, the flags word and frame value.
    const StyleAttrs a = Data<StyleAttrs>(d, 0);
    EXPECT_EQ(a.mask, 0x0FFF);
    EXPECT_EQ(a.font, 1);
    FontRecord font;
    COLORREF color = 0;
    ASSERT_TRUE(DocGetFont(d, a.font, &font, &color));
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(color, 0x00FF00u);
    const LineStyle* line = d->lineStyles->At(a.lineStyle);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->width, 60);
    EXPECT_EQ(line->color, 0x0000FFu);
    const FillStyle* fill = d->fillStyles->At(a.fillStyle);
    ASSERT_TRUE(fill);
    EXPECT_EQ((std::vector<uint32_t>{fill->kind, fill->pattern, fill->color, fill->secondColor, fill->flags & 0x0Fu}),
              (std::vector<uint32_t>{1, 4, 0xFF0000, 0x123456, 0x0B}));
    EXPECT_EQ(a.flags, 0x0317);
    EXPECT_EQ((std::vector<uint32_t>{a.frameValue, uint32_t(a.paragraph.lineSpacing), a.styleByte, a.styleWord,
                                     a.secondColor, a.shadowColor}),
              (std::vector<uint32_t>{90, 7, 0x21, 0x42, 0x123456, 0x654321}));
    const ViewParams view = *reinterpret_cast<const ViewParams*>(Raw(d, 1) + 64);
    EXPECT_EQ((std::vector<int32_t>{view.angleX, view.angleY, view.angleZ, view.originX, view.originY, view.scaleX,
                                    view.scaleY, view.scaleZ, view.flags}),
              (std::vector<int32_t>{10, 20, 30, -1000, 2000, 1440, 720, 360, VP_3D}));

    // Graph: the 208 bytes at data 96, the type word, frame thickness 480.
    const uint8_t* g = Raw(d, 1);
    EXPECT_EQ(g[96], 1);
    EXPECT_EQ(g[96 + 207], 208);
    EXPECT_EQ(g[304], 7);
    EXPECT_EQ(g[306], 0x30);
    EXPECT_EQ(g[311], 0x35);
    EXPECT_EQ(g[312] | (g[313] << 8), 480);

    // Axis: type and scale, range, flag bits, the label position, the title
    // and the affixes in its tick labels' number format.
    const AxisRecord x = Data<AxisRecord>(d, 2);
    const uint8_t* xr = Raw(d, 2);
    EXPECT_EQ(xr[64], 1);
    EXPECT_EQ(xr[65], 2);
    double range[2];
    std::memcpy(range, xr + 102, sizeof range);
    EXPECT_EQ(range[0], -2.5);
    EXPECT_EQ(range[1], 1000.0);
    EXPECT_EQ(x.autoscale & 0x0F, 0x0F);
    EXPECT_EQ(x.flags & 0x3F, 0x02);
    EXPECT_EQ(Raw(d, 2)[156] & 0x3F, 0x0E);
    EXPECT_EQ(BlockText(x.title.text, uint32_t{x.title.length}), "Year");
    EXPECT_EQ(uint32_t{x.title.count2}, version <= 200002 ? 0u : 10u);
    NumberFormat format;
    ASSERT_TRUE(DocGetNumberFormat(d, Raw(d, 2)[219 + 3], &format));
    const std::string templ = format.template_text;
    EXPECT_NE(templ.find("$"), std::string::npos) << templ;
    EXPECT_NE(templ.find(" k"), std::string::npos) << templ;
    EXPECT_NE(templ.find("0.000"), std::string::npos) << templ;
    const LineStyle* axis_line = d->lineStyles->At(Raw(d, 2)[4]);
    ASSERT_TRUE(axis_line);
    EXPECT_EQ(axis_line->width, 20);

    // Curve: kinds, the worksheet counted from 1, the first role's range,
    // the element record shaped by its template, the regression's choices.
    const CurveRecord c = Data<CurveRecord>(d, 3);
    EXPECT_EQ(c.curveKind[0], 1);
    EXPECT_EQ(c.processKind, kProcRegression);
    EXPECT_EQ(c.sheet[0], 1);
    EXPECT_EQ(c.displayByte, 1);
    EXPECT_EQ(c.curveKind[1], 30);
    CCurveRole* role = RoleAt(CurveArrayFromId(c.roles[0]), 0);
    ASSERT_TRUE(role);
    CurveRoleRecord rr;
    CurveRoleToRecord(&rr, *role);
    EXPECT_EQ((std::vector<int>{rr.range.first_row, rr.range.first_column, rr.range.row_count}),
              (std::vector<int>{1, 1, 8}));
    const CurvePtrArray* overrides = CurveArrayFromId(c.overrides);
    ASSERT_TRUE(overrides);
    if (version > 200000) {
      ASSERT_EQ(overrides->items.size(), 1u);
      const CElementOverride* o = OverrideAt(overrides, 0);
      EXPECT_EQ(o->record.symbolSize, 9);
      EXPECT_EQ(o->record.attrs.mask, 0);  // the template names no style group
    } else {
      EXPECT_TRUE(overrides->items.empty());
    }
    EXPECT_TRUE(PageObjGetProcParams(DocGetObject(d, 3)));

    // Legend: its bytes, text and inline font.
    const uint8_t* l = Raw(d, 4);
    EXPECT_EQ((std::vector<int>{l[146], l[147], l[99]}), (std::vector<int>{3, 2, 1}));
    EXPECT_STREQ(reinterpret_cast<const char*>(l + 154), "Quarters");
    ASSERT_TRUE(DocGetFont(d, l[98], &font, &color));
    EXPECT_STREQ(font.lfFaceName, "Courier New");

    // Text: parameters, the paragraph entries (the oldest form's four
    // tables repeated into eight), the runs widened to 8-byte heads.
    const uint8_t* t = Raw(d, 5);
    EXPECT_EQ(t[96] | (t[97] << 8), 0x0102);
    EXPECT_EQ(t[104], version < 200001 ? 0 : 9);
    const TextRecord tr = Data<TextRecord>(d, 5);
    EXPECT_EQ(BlockText(tr.textData.text, tr.textData.length), "Hello");
    EXPECT_EQ(BlockText(tr.textData.runs, tr.textData.count2), std::string("\x05\0\x02\0\x34\x12\0\0" "ab", 10));
    if (version <= 110000) {
      EXPECT_EQ(t[105], 255);
      EXPECT_EQ(t[122 + 24 * 2], 3);
      EXPECT_EQ(t[122 + 24 * 7], 4);
      int32_t indent;
      std::memcpy(&indent, t + 122 + 24 * 7 + 10, 4);
      EXPECT_EQ(indent, -400);
    } else {
      EXPECT_EQ(t[122 + 24 * 7], 8);
    }

    // Arrow: its bytes; before 200000 its ends from the flat view.
    const uint8_t* w = Raw(d, 6);
    EXPECT_EQ((std::vector<int>{w[96], w[98], w[99]}), (std::vector<int>{2, 3, 4}));
    const ViewParams av = *reinterpret_cast<const ViewParams*>(w + 64);
    if (version < 200000)
      EXPECT_EQ((std::vector<int32_t>{av.scaleX, av.scaleY, av.angleX, av.angleY}),
                (std::vector<int32_t>{-720, 0, 720, 0}));
    else
      EXPECT_EQ((std::vector<int32_t>{av.scaleX, av.scaleY, av.angleX, av.angleY}),
                (std::vector<int32_t>{1440, 720, 0, 0}));

    EXPECT_EQ(Raw(d, 7)[96], 6);
    const PolygonRecord p = Data<PolygonRecord>(d, 8);
    EXPECT_EQ(p.count, 3);
    EXPECT_EQ(p.points[15].x, -150);
    EXPECT_EQ(p.points[15].y, 150);
    const uint8_t* arc = Raw(d, 9);
    int32_t arc_values[4];
    std::memcpy(arc_values, arc + 98, 16);
    EXPECT_EQ((std::vector<int32_t>(arc_values, arc_values + 4)), (std::vector<int32_t>{-300, 400, 900, -1}));
    const uint8_t* pic = Raw(d, 10);
    EXPECT_STREQ(reinterpret_cast<const char*>(pic + 114), "LOGO.WMF");
    int32_t last;
    std::memcpy(&last, pic + 388, 4);
    EXPECT_EQ(last, -300);
    HGLOBAL bits = PageObjGetMetafile(DocGetObject(d, 10));
    ASSERT_TRUE(bits);
    EXPECT_EQ(std::string(DataLock<char>(bits).get(), 6), "PICTUR");
    const GroupRecord gr = Data<GroupRecord>(d, 11);
    EXPECT_EQ(gr.memberCount, 1);
    const uint8_t* gb = Raw(d, 11);
    EXPECT_EQ((std::vector<int>{gb[97], gb[106], gb[107], gb[108], gb[110], gb[115]}),
              (std::vector<int>{2, 3, 4, 5, 0x60, 0x65}));
    HGLOBAL member = HandleListItem(HGLOBAL(gr.members));
    ASSERT_TRUE(member);
    EXPECT_EQ(PageObjGetKind(member), OBJ_ARROW);
  }
}

// Versions the predecessor never wrote are refused; a bad kind inside an
// older file is an unknown object.
TEST_F(OlderFilesTest, OtherVersionsAndKindsAreRefused) {
  for (const char* tag : {"-V100999", "-V200005", "-V299999"}) {
    std::string file = Chart(200004);
    std::memcpy(&file[16], tag, 8);
    std::vector<std::string> boxes;
    EXPECT_FALSE(Read(file, &boxes));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].substr(0, boxes[0].find('\n')), "Incompatible file version.");
  }
  std::string file = Chart(110000);
  const std::string backdrop = Object(110000, OBJ_BACKDROP, Backdrop());
  const size_t at = file.rfind(backdrop);
  ASSERT_NE(at, std::string::npos);
  file[at] = 7;  // a kind with no record
  std::vector<std::string> boxes;
  EXPECT_FALSE(Read(file, &boxes));
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].substr(0, boxes[0].find('\n')), "Unknown object encountered in file.");
}

}  // namespace
