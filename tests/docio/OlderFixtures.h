// Chart files of the versions before 300000, built from their layouts: the
// 2090-byte header, name records and older worksheet sections, 16-byte
// picture and 52-byte font records, a legacy record, and one object of each
// kind in its older record, behind the object header of the version.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "calc/ProcessingParams.h"
#include "chart/PageObject.h"
#include "dialogs/StoredOverrides.h"
#include "sheet/CellRange.h"

namespace older_fixtures {

struct Bytes {
  std::string b;
  explicit Bytes(size_t n = 0) : b(n, '\0') {}
  void U8(size_t at, uint8_t v) { b[at] = static_cast<char>(v); }
  void U16(size_t at, int v) { U8(at, uint8_t(v)), U8(at + 1, uint8_t(v >> 8)); }
  void I32(size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) U8(at + i, uint8_t(uint32_t(v) >> (8 * i)));
  }
  void Text(size_t at, const std::string& t) { std::memcpy(&b[at], t.data(), t.size()); }
  void Put(size_t at, const void* p, size_t n) { std::memcpy(&b[at], p, n); }
};

// The older attribute block: Arial 12 pt bold, a dashed 3-point red line, a
// hatched blue fill, a raised frame, filled and transparent, gradient 5.
inline std::string Attrs() {
  LegacyElementRecord r{};
  r.filled = 1;
  r.frameStyle = 3;
  r.gradient = 5;
  r.transparent = 1;
  r.font.lfHeight = -240;
  r.font.lfWeight = 700;
  std::strcpy(r.font.lfFaceName, "Arial");
  r.paragraph.lineSpacing = 7;
  r.styleByte = 0x21;
  r.formatFlags = 1;
  r.formatKind = 2;
  r.formatDecimals = 3;
  r.penStyle = 2;
  r.lineWidth = 3;
  r.fillKind = 1;
  r.fillPattern = 4;
  r.styleWord = 0x42;
  r.lineColor = 0x0000FF;
  r.fillColor = 0xFF0000;
  r.fontColor = 0x00FF00;
  r.secondColor = 0x123456;
  r.shadowColor = 0x654321;
  return std::string(reinterpret_cast<const char*>(&r), 100);
}

// The older view block: angles 10, 20, 30; origin (-1000, 2000); no
// perspective; scales 1440, 720, 360; 3-D on.
inline std::string View() {
  Bytes v(20);
  v.U16(0, 10), v.U16(2, 20), v.U16(4, 30);
  const int values[6] = {-1000, 2000, 0, 1440, 720, 360};
  for (int i = 0; i < 6; ++i) v.U16(6 + 2 * i, values[i]);
  v.U8(18, 1);
  return v.b;
}

// A placed kind's older record: attributes, view, then zeros.
inline Bytes Placed(size_t size, bool with_view = true) {
  Bytes r(size);
  r.Text(0, Attrs());
  if (with_view) r.Text(100, View());
  return r;
}

inline int32_t OlderHeaderSize(long v) { return v <= 110000 ? 4 : v <= 200001 ? 8 : 88; }

// The object header of the version before a kind part of `part` bytes.
inline std::string ObjectHead(long v, int kind, int layer, size_t part) {
  Bytes h(static_cast<size_t>(OlderHeaderSize(v)));
  if (v <= 110000) {
    h.U8(0, uint8_t(kind)), h.U16(1, 0), h.U8(3, uint8_t(layer));
  } else {
    h.U16(0, 0), h.U8(2, uint8_t(layer)), h.U8(3, uint8_t(kind));
    h.I32(v <= 200001 ? 4 : 84, static_cast<int32_t>(part));
  }
  return h.b;
}
inline std::string Object(long v, int kind, const std::string& part, int layer = 0) {
  return ObjectHead(v, kind, layer, part.size()) + part;
}

// An old-form tagged record: type, 8-bit length, 16-bit value, the data.
inline std::string OldRun() { return std::string("\x05\x02\x34\x12" "ab", 6); }

inline std::string Graph() {
  Bytes r = Placed(340);
  for (int i = 0; i < 208; ++i) r.U8(120 + i, uint8_t(i + 1));
  r.U16(328, 7);
  for (int i = 0; i < 6; ++i) r.U8(330 + i, uint8_t(0x30 + i));
  return r.b;
}

inline std::string Text(long v) {
  const std::string text = "Hello";
  if (v <= 110000) {
    Bytes r = Placed(206);
    r.U16(120, 0x0102), r.U8(128, 9), r.U8(129, 1), r.U8(130, 2);
    r.U16(134, int(text.size())), r.U16(136, int(OldRun().size()));
    // Four paragraph entries: bytes, six bytes, two 16-bit values, a word.
    for (int e = 0; e < 4; ++e) {
      const size_t at = 142 + 16 * e;
      r.U8(at, uint8_t(e + 1));
      r.U8(at + 3, uint8_t(0x10 + e));
      r.U16(at + 9, -100 * (e + 1));
      r.U16(at + 11, 50 * (e + 1));
      r.U16(at + 13, 0x0A00 + e);
    }
    return r.b + text + OldRun();
  }
  Bytes r = Placed(334);
  r.U16(120, 0x0102), r.U8(128, 9);
  r.U16(134, int(text.size())), r.U16(136, int(OldRun().size()));
  for (int e = 0; e < 8; ++e) r.U8(142 + 24 * e, uint8_t(e + 1)), r.I32(142 + 24 * e + 10, -7 * (e + 1));
  return r.b + text + OldRun();
}

// An arrow on a flat view: origin (1000, 2000), unit frame 1440 x 720.
inline std::string Arrow() {
  Bytes r = Placed(124);
  Bytes view(20);
  view.U16(6, 1000), view.U16(8, 2000), view.U16(12, 1440), view.U16(14, 720), view.U16(16, 360);
  r.Text(100, view.b);
  r.U8(120, 2), r.U8(122, 3), r.U8(123, 4);
  return r.b;
}
inline std::string Frame() {
  Bytes r = Placed(122);
  r.U8(120, 6);
  return r.b;
}
inline std::string Legend() {
  Bytes r = Placed(434);
  LOGFONT font{};
  font.lfHeight = -160;
  std::strcpy(font.lfFaceName, "Courier New");
  r.Put(120, &font, sizeof font);
  r.U8(170, 3), r.U8(171, 2), r.U8(172, 1);
  r.Text(178, "Quarters");
  return r.b;
}

// The axis: type 1 on a logarithmic scale (2), start -2.5, end 1000, the
// older flags 0x02 | 0x08, labels on position 2, a dotted 1-point axis
// line, the tick labels' prefix "$" and suffix " k".
inline std::string Axis(long v) {
  const auto fields = [](Bytes* r) {
    r->U16(100, 0x0201);
    r->U8(107, 1), r->U8(108, 2);
    double start = -2.5, end = 1000;
    r->Put(137 + 8, &start, 8), r->Put(137 + 16, &end, 8);
    r->U8(136, 0x02 | 0x08);
  };
  if (v <= 200002) {
    Bytes r(562);
    r.Text(0, Attrs());
    fields(&r);
    r.Text(194, "$"), r.Text(218, " k");
    r.U8(242 + 4, 0x08);           // label bits (198 of the later form)
    r.U8(242 + 6, 2);              // label position (200 of the later form)
    r.U8(242 + 17, 1), r.U8(242 + 18, 1);  // axis line: pen 1, 1 point
    r.Text(306, "Year");
    return r.b;
  }
  Bytes r(520);
  r.Text(0, Attrs());
  fields(&r);
  r.U8(198, 0x08), r.U8(200, 2);
  r.U8(211, 1), r.U8(212, 1);
  r.Text(224, Attrs());
  r.I32(464, 4), r.I32(468, int32_t(OldRun().size())), r.I32(472, 1), r.I32(480, 2);
  return r.b + "Year" + OldRun() + "$" + " k";
}

// A curve of kind 1 on both sides, regression processing, worksheet 1,
// its first role reading T1B2:T1B9, one element record and its template.
inline std::string Curve(long v) {
  const bool wide = v > 200000;
  Bytes r(wide ? 548 : 354);
  r.Text(0, Attrs());
  r.U8(100, 1), r.U8(101, 1), r.U8(102, kProcRegression), r.U8(103, v <= 110000 ? 0 : 1);
  r.U8(114, 1);
  CellRange range{};
  range.table_count = 1, range.first_row = 1, range.first_column = 1, range.row_count = 8, range.column_count = 1;
  r.Put(116, &range, sizeof range);
  const size_t tail = wide ? 500 : 308;
  r.U8(tail, 0x44);
  LegacyElementRecord e{};
  e.keyPart = 2, e.keySeries = 1, e.keyPoint = 3;
  e.symbolSize = 9;
  e.symbolType = 4;
  LegacyElementRecord t = e;
  t.templateFlag = 1;
  int elements = 0;
  std::string after;
  if (wide) {
    elements = 2;
    after.append(reinterpret_cast<const char*>(&e), sizeof e).append(reinterpret_cast<const char*>(&t), sizeof t);
    r.U16(523, elements);
  }
  std::string params(ProcessingRecordSize(kProcRegression), '\0');
  params[49] = 1;
  return r.b + after + params;
}

inline std::string Backdrop() { return Placed(100, false).b; }
inline std::string Polygon() {
  Bytes r = Placed(188);
  r.U8(120, 1), r.U16(122, 3);
  for (int i = 0; i < 16; ++i) r.U16(124 + 4 * i, -10 * i), r.U16(126 + 4 * i, 10 * i);
  return r.b;
}
inline std::string Arc() {
  Bytes r = Placed(130);
  r.U8(120, 2);
  const int v[4] = {-300, 400, 900, -1};
  for (int i = 0; i < 4; ++i) r.U16(122 + 2 * i, v[i]);
  return r.b;
}
inline std::string PictureObject() {
  Bytes r = Placed(272);
  r.U8(120, 1);
  for (int i = 0; i < 4; ++i) r.U16(122 + 2 * i, -2 + i);
  r.Text(130, "LOGO.WMF");
  r.I32(258, 6);
  r.U16(262, 1440);
  for (int i = 0; i < 4; ++i) r.U16(264 + 2 * i, -100 * i);
  return r.b + "PICTUR";
}
inline std::string Group(long v) {
  Bytes r = Placed(402);
  r.U8(120, 1), r.U8(121, 2), r.U8(128, 3), r.U8(129, 4), r.U8(130, 5);
  for (int i = 0; i < 6; ++i) r.U8(132 + i, uint8_t(0x60 + i));
  r.U16(398, 1);
  return r.b + Object(v, OBJ_ARROW, Arrow());
}

// The 2090-byte header of a file holding what `Chart` puts in it.
inline std::string Header(int objects) {
  Bytes h(2090);
  const int setup[12] = {12240, 15840, -720, 1440, 1440, 1440, 15840, 12240, 10, 20, 30, 40};
  for (int i = 0; i < 6; ++i) h.U16(2 * i, setup[i]), h.U16(1572 + 2 * i, setup[6 + i]);
  h.U8(12, 1), h.U8(1584, 0), h.U8(17, 1), h.U8(1220, 0), h.U8(1585, 1), h.U8(1586, 1);
  h.U8(13, 2), h.U8(14, 1), h.U8(15, 1), h.U8(16, 1);
  h.U8(18, 3), h.U8(19, 1), h.U16(20, objects);
  h.U8(150, 1), h.U8(151, 5);
  h.U8(278, 0), h.U8(279, 1);
  h.U16(280, -200), h.U16(282, 300);
  h.U16(284, 1024), h.U16(286, 1024);
  h.U8(288, 1), h.U8(289, 0), h.U8(290, 1);
  h.U8(291, 1);
  h.U8(292, '='), h.U8(293, 1), h.U8(294, 1), h.U16(295, 64);
  h.U8(555, 1);
  h.U16(1052, 1024), h.U16(1054, 2048);
  h.Text(1060, "HPPCL"), h.Text(1092, "LaserJet"), h.Text(1124, "LPT1:");
  h.Text(1140, "PSCRIPT"), h.Text(1172, "Apple"), h.Text(1204, "LPT2:");
  h.U16(1587, 288), h.U16(1589, -288), h.U16(1591, 144);
  h.U8(1765, 20);
  for (int i = 0; i < 16; ++i) h.I32(1766 + 4 * i, 0x010101 * i);
  return h.b;
}

// An older worksheet section: linked to nothing, two number cells and a text.
inline std::string Section() {
  Bytes head(201);
  head.U8(127, 0x01);
  head.U8(128, 255);
  Bytes texts(11 + 6);
  texts.U8(0, 0), texts.I32(1, 0), texts.I32(5, 0), texts.U16(9, 6), texts.Text(11, "North");
  Bytes numbers(34);
  const double a = 1.5, b = -2e9;
  numbers.U8(0, 0), numbers.I32(1, 1), numbers.I32(5, 0), numbers.Put(9, &a, 8);
  numbers.U8(17, 1), numbers.I32(18, 3), numbers.I32(22, 2), numbers.Put(26, &b, 8);
  head.I32(129 + 8 * 6, 1), head.I32(129 + 8 * 6 + 4, int32_t(texts.b.size()));
  head.I32(129 + 8 * 7, 2), head.I32(129 + 8 * 7 + 4, int32_t(numbers.b.size()));
  return head.b + texts.b + numbers.b;
}

// A whole predecessor presentation file of version `v`.
inline std::string Chart(long v) {
  char tag[9];
  std::snprintf(tag, sizeof tag, "-V%06ld", v);
  const std::string objects[] = {
      Object(v, OBJ_BACKDROP, Backdrop()), Object(v, OBJ_GRAPH, Graph()),   Object(v, OBJ_AXIS, Axis(v)),
      Object(v, OBJ_CURVE, Curve(v)),      Object(v, OBJ_LEGEND, Legend()), Object(v, OBJ_TEXT, Text(v)),
      Object(v, OBJ_ARROW, Arrow()),       Object(v, OBJ_FRAME, Frame()),   Object(v, OBJ_POLYGON, Polygon()),
      Object(v, OBJ_ARC, Arc()),           Object(v, OBJ_PICTURE, PictureObject()), Object(v, OBJ_GROUP, Group(v)),
      Object(v, OBJ_FRAME, Frame(), 2)};
  std::string file = std::string("4KRMZGPC-PRESENT") + tag + Header(int(std::size(objects)));
  Bytes window(64);
  window.U16(0, 64), window.U8(2, 1);
  file += window.b;
  Bytes name(136);
  name.Text(0, "Regional Sales");
  file += name.b + Section();
  Bytes picture(16);
  picture.U16(2, -10), picture.U16(4, 20), picture.U16(6, 30), picture.U16(8, -40), picture.U16(10, 8);
  picture.I32(12, 4);
  file += picture.b + "WMF!";
  Bytes font(52);
  LOGFONT f{};
  f.lfHeight = -200;
  std::strcpy(f.lfFaceName, "Times New Roman");
  font.Put(2, &f, sizeof f);
  file += font.b;
  file += std::string(1252, '\x11');               // a legacy record
  file += Object(v, OBJ_FRAME, Frame());             // a discarded object
  for (const std::string& o : objects) file += o;
  return file;
}

}  // namespace older_fixtures
