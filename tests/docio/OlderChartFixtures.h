// Files of the older chart program written from their record layout: the
// version double, the heading, 14 reserved bytes, the object count and the
// objects (graphs with axes and curves, texts, arrows, boxes).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace older_fixtures {

struct Bytes {
  std::string b;
  Bytes& U8(int v) { return b.push_back(static_cast<char>(v)), *this; }
  Bytes& U16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
  Bytes& D(double v) {
    char raw[8];
    std::memcpy(raw, &v, 8);
    b.append(raw, 8);
    return *this;
  }
  Bytes& Text(const std::string& t) { return b.append(t), U8(0); }
  Bytes& Raw(const std::string& r) { return b.append(r), *this; }
  // Text runs: per run its length and (character, attribute) pairs, one
  // further byte.
  Bytes& Runs(const std::vector<std::string>& runs) {
    U8(static_cast<int>(runs.size()));
    for (const std::string& r : runs) {
      U8(static_cast<int>(r.size()));
      for (char c : r) U8(c).U8(0x07);
      U8(0);
    }
    return *this;
  }
  // Origin, three scales and the rotation matrix.
  Bytes& View(double ox, double oy, double s, const double m[9] = nullptr) {
    static const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    D(ox).D(oy).D(s).D(s).D(s);
    for (int i = 0; i < 9; ++i) D((m ? m : kIdentity)[i]);
    return *this;
  }
};

struct Curve {
  std::string spec = "SALES/C1/C2";
  std::string legend = "Sales";
  int display = 0, step = 3, lineColour = 12, fillColour = 9;
  std::string third;
  int pattern = 0xFFFF, symbolFill = 2, shape = 1;
  int words[4] = {0, 0, 0, 5};
  int size = 0;         // 0: the record's own length
  std::string padding;  // bytes after the fields, inside the size
};

inline std::string CurveBytes(const Curve& c) {
  Bytes body;
  body.Text(c.spec).Text(c.legend).U16(c.display).U16(c.step).U16(0).U16(c.lineColour).U16(c.fillColour);
  body.Text(c.third).U16(c.pattern).U16(0).U8(c.symbolFill).U8(c.shape);
  for (int w : c.words) body.U16(w);
  body.Raw(c.padding);
  Bytes r;
  r.U16(c.size ? c.size : static_cast<int>(body.b.size()) + 2).Raw(body.b);
  return r.b;
}

// An 86-byte axis record: colour, scale byte, tick word, start, end and steps.
struct Axis {
  int scale = 0;
  double start = 0, end = 10, major = 2, minor = 1, multiplier = 1;
  int pattern = 0xFFFF, colour = 15, ticks = 1, labelForm = 0, fontColour = 4, offset = 0;
};

inline std::string AxisBytes(const Axis& a) {
  std::string r(86, '\0');
  auto put16 = [&](int at, int v) { r[at] = char(v & 0xFF), r[at + 1] = char((v >> 8) & 0xFF); };
  auto putD = [&](int at, double v) { std::memcpy(&r[at], &v, 8); };
  put16(2, a.colour);
  // The pen pattern's word lies in the multiplier's top bytes: a multiplier
  // other than 1 sets the pattern to its sign and exponent.
  put16(26, a.pattern);
  if (a.multiplier != 1) putD(20, a.multiplier);
  put16(28, a.labelForm);
  r[30] = char(a.scale);
  put16(32, a.ticks);
  put16(48, a.fontColour);
  put16(52, a.offset);
  putD(54, a.start);
  putD(62, a.end);
  putD(70, a.major);
  putD(78, a.minor);
  return r;
}

struct Graph {
  int type = 4;
  int w[12] = {4, 1, 1, 15, 0x0900, 1, 0, 1, 0, 0, 0, 0x0102};
  Axis axes[3];
  std::vector<Curve> curves{Curve{}};
  std::vector<std::string> titles{"Month", "Sales", "Region"};
};

inline std::string GraphObject(const Graph& g) {
  Bytes o;
  o.U16(0).View(1000, 1000, 1000);
  int w[12];
  std::memcpy(w, g.w, sizeof w);
  w[0] = g.type;
  for (int v : w) o.U16(v);
  o.Text("2.5").Text("").Text("");
  o.View(3000, 500, 400);
  for (const std::string& t : g.titles) o.Runs({t});
  for (const Axis& a : g.axes) o.Raw(AxisBytes(a));
  o.U16(static_cast<int>(g.curves.size()));
  for (const Curve& c : g.curves) o.Raw(CurveBytes(c));
  return o.b;
}

inline std::string TextObject(const std::vector<std::string>& runs, int frame = 1, int fill = 11, int line = 12) {
  Bytes o;
  o.U16(1).View(200, 300, 1000).U16(frame | fill << 8).U16(line).Runs(runs);
  return o.b;
}

inline std::string ArrowObject(double x1, double y1, double x2, double y2, int head = 2, int colour = 12) {
  Bytes o;
  o.U16(2).View(0, 0, 1000).U16(0).U16(head).U16(colour).D(x1).D(y1).D(x2).D(y2);
  return o.b;
}

inline std::string BoxObject(int frame = 2, int line = 4, int fill = 10, int pattern = 0xFF00) {
  Bytes o;
  o.U16(3).View(500, 500, 1000).U16(frame).U16(line).U16(fill << 8).U16(pattern).U16(0);
  o.D(1).D(1).D(3).D(2);
  return o.b;
}

inline std::string File(const std::vector<std::string>& objects, double version = 3.0) {
  Bytes f;
  f.D(version).Text("QUARTERLY SALES").Raw(std::string(14, '\0')).U16(static_cast<int>(objects.size()));
  for (const std::string& o : objects) f.Raw(o);
  return f.b;
}

// Every object type: a graph (of type 4 unless given) with two curves on
// one data file, a text, an arrow and a box.
inline std::string Fixture(int graphType = 4) {
  Graph g;
  g.type = graphType;
  g.curves = {Curve{}, Curve{}};
  g.curves[0].spec = "SALES/2/C3/C5";
  g.curves[1].spec = "sales/2/c3/c5";
  return File({GraphObject(g), TextObject({"Quarterly", "sales"}), ArrowObject(0, 0, 3, 4), BoxObject()});
}

// The data file the fixture's curves read.
inline std::string SalesData() { return "3 5\r\n1 2 3 4 5 \r\n6 7 8 9 10 \r\n11 12 13 14 15 \r\n"; }

}  // namespace older_fixtures
