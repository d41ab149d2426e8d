// 3-D box-whisker plots: each box a solid (or a notched solid narrowed at
// the median) and a flat plate at each whisker end, in one lit scene.
#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/FrameSeam.h"
#include "chart/KindRecords.h"
#include "curves/Bars2D.h"
#include "curves/BoxWhisker.h"
#include "curves/RendererFrame.h"
#include "dialogs/ElementAttrs.h"
#include "axes/LegendCollector.h"
#include "gfx/SceneList.h"
#include "gfx/View.h"
#include "base/Abort.h"
#include "base/MessageBox.h"

namespace {

// Both are shares of the box: the notched waist keeps 0.66 of its width and depth, a whisker plate
// covers 0.25 of each.
constexpr double kNotchShare = 0.66, kPlateShare = 0.25;
constexpr SceneLight kBoxLight{0.0, -0.84, -0.55, 0.2, 0.7, 0.1, 2};
constexpr int kVertices = 20;

struct Styles {
  int fill, line, filled;
};

// The body's faces over the 20 vertices (numbers relative to the first).
struct Quad {
  int32_t v[4];
};
// Numbers 0 to 9 are the two front edges, and adding 10 gives the same corner at the back. The 18
// faces close the body: four on each of its four sides and one at each end. The sides are cut at
// each level because the notch bends them at the median.
constexpr Quad kMeshWithBox[] = {
    {{14, 15, 5, 4}}, {{9, 19, 10, 0}}, {{4, 5, 6, 3}},     {{3, 6, 7, 2}},     {{2, 7, 8, 1}},     {{1, 8, 9, 0}},
    {{13, 14, 4, 3}}, {{12, 13, 3, 2}}, {{11, 12, 2, 1}},   {{10, 11, 1, 0}},   {{15, 16, 6, 5}},   {{16, 17, 7, 6}},
    {{17, 18, 8, 7}}, {{18, 19, 9, 8}}, {{16, 15, 14, 13}}, {{17, 16, 13, 12}}, {{18, 17, 12, 11}}, {{19, 18, 11, 10}}};
// The body without its two outer bands: it runs from level 2 to level 4 and is closed there by the
// first two quads, giving ten faces.
constexpr Quad kMeshWithoutBox[] = {{{13, 16, 6, 3}},   {{1, 8, 18, 11}},  {{3, 6, 7, 2}},   {{2, 7, 8, 1}},
                                    {{12, 13, 3, 2}},   {{11, 12, 2, 1}},  {{16, 17, 7, 6}}, {{17, 18, 8, 7}},
                                    {{17, 16, 13, 12}}, {{18, 17, 12, 11}}};

// Shifts the relative numbers by first, the scene's vertex count before this body was added. Stops
// at the first face the scene refuses; the faces added before it stay in the scene.
bool AddQuads(const Quad* quads, size_t n, int32_t first, const Styles& s, int fillFlag, int cullFlag,
              SceneList* scene) {
  for (size_t i = 0; i < n; ++i) {
    int32_t list[4];
    for (int k = 0; k < 4; ++k) list[k] = first + quads[i].v[k];
    if (!SceneAddPolygon(list, 4, nullptr, 0, s.fill, s.line, fillFlag, cullFlag, scene)) return false;
  }
  return true;
}

// The front vertices that get hit points, by body.
std::vector<int> HitVertices(const BoxParts& p) {
  // The tests run from the fullest body down, so each later one relies on the earlier ones having
  // failed.
  if (p.notch && p.median)
    return p.box ? std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} : std::vector<int>{1, 2, 3, 6, 7, 8};
  if (p.box && p.notch) return {3, 4, 5, 6, 0, 1, 8, 9};
  if (p.box && p.median) return {4, 5, 7, 2, 9, 0};
  if (p.box) return {0, 4, 5, 9};
  if (p.notch) return {3, 6, 1, 8};
  if (p.median) return {2, 7};
  return {};
}

// Fills the 20 vertices: left front y5 .. y1, right front y1 .. y5, the same
// at the back; the median level narrowed with the notch.
void FillVertices(double (*v)[3], const double x[2], const double xn[2], const double y[7], double zFront, double zBack,
                  double zNotch[2], bool notch) {
  const int down[5] = {5, 4, 3, 2, 1}, up[5] = {1, 2, 3, 4, 5};
  for (int edge = 0; edge < 4; ++edge) {
    // Edges 0 and 1 are the front left and right, 2 and 3 the back ones. Vertex 17, for example,
    // is edge 3 with i = 2: right back at level 3, the median.
    const bool right = edge % 2 == 1, back = edge >= 2;
    const int* levels = right ? up : down;
    for (int i = 0; i < 5; ++i) {
      double* p = v[edge * 5 + i];
      const int level = levels[i];
      const bool narrow = level == 3 && notch;
      p[0] = narrow ? xn[right] : x[right];
      p[1] = y[level];
      p[2] = narrow ? zNotch[back] : (back ? zBack : zFront);
    }
  }
}

}  // namespace

int32_t AddBoxFigure3D(BoxStats* b, void* context) {
  auto* c = static_cast<BoxWhiskerContext*>(context);
  if (!b || !c || !c->scene || CheckUserAbort()) return 0;
  RendererFrame& f = *c->frame;
  const BoxParts p = BoxPartsOf(*b, f.curve->styleOptions);
  ElementAttrs attrs;
  FrameElementAttrs(f, 0, b->seriesIndex, -1, &attrs);
  // Done before the position test below, so a box outside the window still gets its legend entry.
  if (b->flags & kBoxLegendText) AddLegendEntry(f.doc, attrs, LegendKind::Fill, b->legendText);
  const Styles s{attrs.attrs.fillStyle, attrs.attrs.lineStyle, (attrs.attrs.flags & SA_FILLED) ? 1 : 0};
  std::vector<std::array<double, 3>> storage;
  try {
    storage.resize(kVertices);
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return 0;
  }
  auto* v = reinterpret_cast<double(*)[3]>(storage.data());
  const double w = c->geometry.width, D = c->geometry.depth;
  const double centre = BoxCentre(c->geometry, c->slotIndex, b->positionValue);
  auto map = [&](double x, double y, double out[3]) { FrameMapPoint(f, x, y, 0, out, nullptr); };
  double a[3], e[3];
  map(centre - w / 2, b->statistics[kBoxLow], a);
  map(centre + w / 2, b->statistics[kBoxLow], e);
  // The visible range is -0.5 to 0.5 in mapped x. A box fully outside is skipped with the success
  // result 1, while 0 stands for an abort or a failure.
  if (std::min(a[0], e[0]) >= 0.5 || std::max(a[0], e[0]) <= -0.5) return 1;
  SceneList* scene = c->scene;
  if (p.whiskers) {
    // The body spans z from 0 to -D, so the plate is centred on -D / 2: with D = 1 it lies between
    // -0.625 and -0.375.
    const double pw = kPlateShare * w, zl = -D / 2 - kPlateShare * D / 2, zh = -D / 2 + kPlateShare * D / 2;
    for (int k : {kBoxWhiskerLow, kBoxWhiskerHigh}) {
      double l[3], r[3];
      map(centre - pw / 2, b->statistics[k], l);
      map(centre + pw / 2, b->statistics[k], r);
      const double lx = std::min(l[0], r[0]), rx = std::max(l[0], r[0]), y = l[1];
      const double plate[12] = {lx, y, zh, rx, y, zh, rx, y, zl, lx, y, zl};
      if (!SceneAddFace(plate, 4, s.fill, s.line, s.filled, 0, scene)) return 0;
    }
  }
  double x[2], xn[2], y[7] = {};
  // Sorted because a reversed axis maps the lower position to the right, and FillVertices expects
  // the left one first.
  x[0] = std::min(a[0], e[0]), x[1] = std::max(a[0], e[0]);
  for (int k : {kBoxLow, kBoxNotchLow, kBoxMedian, kBoxNotchHigh, kBoxHigh}) {
    double t[3];
    map(centre, b->statistics[k], t);
    y[k] = t[1];
  }
  double nl[3], nr[3];
  map(centre - kNotchShare * w / 2, 0, nl);
  map(centre + kNotchShare * w / 2, 0, nr);
  xn[0] = std::min(nl[0], nr[0]), xn[1] = std::max(nl[0], nr[0]);
  // Front, then back: with D = 1 the waist lies at -0.17 and -0.83 instead of 0 and -1.
  double zNotch[2] = {-D / 2 + kNotchShare * D / 2, -D / 2 - kNotchShare * D / 2};
  FillVertices(v, x, xn, y, 0.0, -D, zNotch, p.notch);
  // Must be read before SceneAddVertices, since the face tables count from this body's first
  // vertex.
  const int32_t first = scene->vertexCount;
  bool ok = true;
  const bool mesh = p.notch && p.median;
  // The waisted body and the flat plates are built on the 20 vertices; straight solids are added
  // from two opposite corners instead. With no box, notch or median neither branch runs.
  if (mesh || (p.notch && !p.box) || (p.median && !p.box)) {
    ok = SceneAddVertices(&v[0][0], kVertices, scene) != 0;
    if (ok && mesh) {
      // A closed, filled body hides its own far faces, so the cull flag follows the filled flag;
      // the flat plates below pass 0.
      ok = p.box ? AddQuads(kMeshWithBox, std::size(kMeshWithBox), first, s, s.filled, s.filled, scene)
                 : AddQuads(kMeshWithoutBox, std::size(kMeshWithoutBox), first, s, s.filled, s.filled, scene);
    } else if (ok && p.notch) {
      const Quad q[] = {{{3, 6, 16, 13}}, {{11, 18, 8, 1}}};
      ok = AddQuads(q, 2, first, s, s.filled, 0, scene);
    } else if (ok) {
      const Quad q[] = {{{12, 17, 7, 2}}};
      ok = AddQuads(q, 1, first, s, s.filled, 0, scene);
    }
  } else if (p.box) {
    auto box = [&](int from, int to) {
      return SceneAddBox(v[from][0], v[from][1], v[from][2], v[to][0], v[to][1], v[to][2], s.fill, s.line, s.filled,
                         scene) != 0;
    };
    // Corner 0 is left front at level 5 and 18 is right back at level 4, so a notch without a
    // median leaves a gap between levels 4 and 2. A median splits the box at level 3 instead.
    if (p.notch)
      ok = box(0, 18) && box(3, 15);
    else if (p.median)
      ok = box(0, 17) && box(2, 15);
    else
      ok = box(0, 15);
  }
  if (!ok) return 0;
  // Hit points go on whichever of the front and back rows projects nearer, a greater depth being
  // nearer.
  const int back = GfxProjectDepth(v[10][0], v[10][1], v[10][2]) >= GfxProjectDepth(v[0][0], v[0][1], v[0][2]) ? 10 : 0;
  for (int n : HitVertices(p)) {
    const double* q = v[n + back];
    AddHitPoint(f.curveObject, q[0], q[1], q[2], kBarHitKind, kBarHitSubKind, f.side, 0, b->seriesIndex, -1);
  }
  return 1;
}

void DrawBoxWhisker3D(HGLOBAL context, int side) {
  HGLOBAL curveObject = CurveContextCurve(context), graph = CurveContextGraph(context);
  RendererFrame f;
  if (!BeginRendererFrame(context, side, kFrameNoStatus | kFrameNoColorMap, nullptr, &f)) return;
  BoxWhiskerContext c{};
  c.frame = &f;
  ComputeBoxLayout(f.curve, CountGroupedColumnSlots(graph, HGLOBAL()), &c.geometry);
  c.slotIndex = CountGroupedColumnSlots(graph, curveObject);
  SceneList scene;
  SceneListInit(&f.pools, &scene);
  c.scene = &scene;
  // All boxes are gathered before the one SceneRender, so that faces of neighbouring boxes are
  // rendered together. The result is not looked at: what was gathered before a stop is still
  // drawn.
  ForEachBoxStats(f.doc, f.data->curveData, side, AddBoxFigure3D, &c);
  SceneSetLight(kBoxLight, &scene);
  SceneRender(&scene);
  SceneListFree(&scene);
  EndRendererFrame(&f);
}
