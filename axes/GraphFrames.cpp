// Graph frames by graph type.
#include "axes/GraphFrames.h"

#include <cmath>
#include <numbers>

#include "chart/FrameSeam.h"
#include "axes/AxisMap.h"
#include "axes/AxisMarks.h"
#include "gfx/DrawState.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "base/Abort.h"

namespace {

constexpr int kGraphKind = 1;  // the element kind of a graph's hit points

// Hit-point codes of a 3-D box: silhouette corners, middles of the x, y and z edges.
constexpr int kCodeCorner = 7, kCodeXEdge = 6, kCodeYEdge = 5, kCodeZEdge = 3, kCodeCircle = 12;

void AddGraphHit(HGLOBAL object, double x, double y, double z, int code) {
  AddHitPoint(object, x, y, z, code, kGraphKind, 0, 0, 0, 0);
}

// The back plane array is ordered z, x, y. These three accessors keep that order out of the frame
// code.
double BackX() { return AppView().backPlane[1]; }
double BackY() { return AppView().backPlane[2]; }
double BackZ() { return AppView().backPlane[0]; }

// Only builds the closed path; the caller must fill or stroke it before starting another.
void DrawDisc(double r, double z) {
  GfxNewPath();
  DrawArc3D(0, 0, z, r, 0, 2 * std::numbers::pi);
  GfxClosePath();
}

// A closed quadrilateral of the plane z, filled and outlined.
void FillClosedQuad(const double (&p)[4][2], double z) {
  GfxNewPath();
  GfxMoveTo3D(p[0][0], p[0][1], z, 1);
  for (int i = 1; i < 4; ++i) GfxLineTo3D(p[i][0], p[i][1], z, 1);
  GfxClosePath();
  GfxFillStroke();
}

void FillFaces(const GraphFrameData& d, const double (*faces)[4][3], int count) {
  for (int i = 0; i < count; ++i) {
    GfxSetBevelOutside(1);
    FillQuad3D(d.doc, &d.graph->attrs, faces[i]);
  }
}

// The slab in a scene of its own, lit from above.
void DrawLitSlab(const GraphFrameData& d, double front_z, double back_z) {
  // The scene lives only for this slab and is freed even when building it fails, in which case
  // nothing is rendered.
  SceneList scene;
  SceneListInit(d.pools, &scene);
  SceneSetLight(SceneLight{-0.58, -0.58, -0.58, 0.3, 0.5, 0.1, 2}, &scene);
  DrawGraphFrameSlab(&scene, d, front_z, back_z);
  SceneListFree(&scene);
}

void AddBoxHits(HGLOBAL object) {
  const double xb = BackX(), yb = BackY(), zb = BackZ();
  // Six of the eight corners. The two left out are (xb, yb, zb), where the back planes meet, and
  // its opposite (-xb, -yb, -zb); both lie inside the outline. The edge middles below belong to
  // the six edges joining the listed corners. Negating a coordinate gives the opposite side
  // because the box is centred on the origin.
  const double corners[6][3] = {{-xb, -yb, zb}, {xb, -yb, zb}, {-xb, yb, zb},
                                {-xb, yb, -zb}, {xb, -yb, -zb}, {xb, yb, -zb}};
  for (const auto& c : corners) AddGraphHit(object, c[0], c[1], c[2], kCodeCorner);
  AddGraphHit(object, 0, -yb, zb, kCodeXEdge);
  AddGraphHit(object, 0, yb, -zb, kCodeXEdge);
  AddGraphHit(object, -xb, 0, zb, kCodeYEdge);
  AddGraphHit(object, xb, 0, -zb, kCodeYEdge);
  AddGraphHit(object, -xb, yb, 0, kCodeZEdge);
  AddGraphHit(object, xb, -yb, 0, kCodeZEdge);
}

double ThicknessAlong(const GraphRecord* g, int32_t scale) {
  // Dividing by the direction's scale makes the slab equally thick in x, y and z on differently
  // scaled axes. A scale below 1 counts as 1, which also avoids a division by zero.
  return g->frameThickness / static_cast<double>(scale < 1 ? 1 : scale);
}

// The polygons of the slab, as vertex numbers of its sixteen corners.
struct SlabFace {
  int n;
  int v[6];
};

// Vertices 0-3 are the inner back corners, 4-7 the inner front, 8-11 the outer back and 12-15 the
// outer front; each four run (-,-), (+,-), (+,+), (-,+) in x and y. Faces come as inner and outer
// pairs for the back, side and floor or ceiling, then three L-shaped rims where the thickness
// shows. With z toward the viewer, every list runs clockwise seen from outside the slab, and new
// faces must keep that order.
void SlabFaces(double xb, double yb, SlabFace out[9]) {
  out[0] = {4, {0, 3, 2, 1}};
  out[1] = {4, {8, 9, 10, 11}};
  if (xb == -0.5) {
    out[2] = {4, {0, 4, 7, 3}};
    out[3] = {4, {8, 11, 15, 12}};
  } else {
    out[2] = {4, {1, 2, 6, 5}};
    out[3] = {4, {9, 13, 14, 10}};
  }
  if (yb == -0.5) {
    out[4] = {4, {4, 0, 1, 5}};
    out[5] = {4, {12, 13, 9, 8}};
  } else {
    out[4] = {4, {3, 7, 6, 2}};
    out[5] = {4, {11, 10, 14, 15}};
  }
  static const SlabFace kRims[4][3] = {
      {{6, {5, 13, 12, 15, 7, 4}}, {6, {10, 9, 13, 5, 1, 2}}, {6, {15, 11, 10, 2, 3, 7}}},  // yb -0.5, xb -0.5
      {{6, {14, 13, 12, 4, 5, 6}}, {6, {12, 8, 11, 3, 0, 4}}, {6, {11, 10, 14, 6, 2, 3}}},  // yb -0.5, xb 0.5
      {{6, {8, 11, 15, 7, 3, 0}}, {6, {13, 9, 8, 0, 1, 5}}, {6, {15, 14, 13, 5, 6, 7}}},    // yb 0.5, xb 0.5
      {{6, {14, 10, 9, 1, 2, 6}}, {6, {9, 8, 12, 4, 0, 1}}, {6, {12, 15, 14, 6, 7, 4}}},    // yb 0.5, xb -0.5
  };
  // Picks the rim row by the corner where the walls meet, in the order noted in the table: yb =
  // 0.5 with xb = -0.5 takes row 3.
  const int rim = yb == -0.5 ? (xb == -0.5 ? 0 : 1) : (xb == 0.5 ? 2 : 3);
  for (int i = 0; i < 3; ++i) out[6 + i] = kRims[rim][i];
}

}  // namespace

void AddCircleHandles(HGLOBAL object, double, double, double z, double r) {
  // Handles stand 45 degrees apart, starting on the positive x axis. With r = 0.5 the second is at
  // about (0.354, 0.354). The centre arguments are ignored.
  for (int k = 0; k < 8; ++k) {
    const double a = k * std::numbers::pi / 4;
    AddGraphHit(object, r * std::cos(a), r * std::sin(a), z, kCodeCircle);
  }
}

void DrawGraphFrame2D(const GraphFrameData& d) {
  GfxSetBevelOutside(1);
  DrawFrameRect(d.doc, &d.graph->attrs, -0.5, -0.5, 0.5, 0.5);
  AddFrameHandles(d.object, kGraphKind);
}

void DrawGraphFramePolar(const GraphFrameData& d) {
  DrawDisc(0.5, BackZ());
  GfxFillStroke();
  AddCircleHandles(d.object, 0, 0, BackZ(), 0.5);
}

void DrawGraphFrameSmith(const GraphFrameData& d) {
  const double zb = BackZ();
  // The disc is wider than the unit circle of 0.5 to leave room for the angle scale, whose ring
  // lies at 0.51 and whose labels are centred at 0.54.
  DrawDisc(0.57, zb);
  GfxFillStroke();
  if (d.graph->attrs.flags & kSmithRings) {
    for (double r : {0.51, 0.5}) {
      DrawDisc(r, zb);
      GfxStroke();
    }
  }
  AddCircleHandles(d.object, 0, 0, zb, 0.57);
}

void DrawGraphFrameBox(const GraphFrameData& d) {
  if (FrameStyleOf(d.graph->attrs.flags) == kEffectBevel) {
    DrawLitSlab(d, 0.5, -0.5);
  } else {
    const double xb = BackX(), yb = BackY(), zb = BackZ();
    // The faces are built from the current back planes, so they move to the far sides when the
    // view turns. The hit points below follow the same planes, and a bevelled box gets them too.
    const double faces[3][4][3] = {
        {{-xb, -yb, zb}, {xb, -yb, zb}, {xb, yb, zb}, {-xb, yb, zb}},    // floor
        {{xb, -yb, -zb}, {xb, -yb, zb}, {xb, yb, zb}, {xb, yb, -zb}},    // side wall
        {{-xb, yb, -zb}, {xb, yb, -zb}, {xb, yb, zb}, {-xb, yb, zb}},    // back wall
    };
    FillFaces(d, faces, 3);
  }
  AddBoxHits(d.object);
}

void DrawGraphFrameDepth(const GraphFrameData& d) {
  // The plot stays in the plane z = 0 and the box extends behind it: a boxDepth of 40 gives 0.1.
  // Without a curve the depth is 0, and the side and floor collapse to lines.
  const double depth = (d.curve ? d.curve->boxDepth : 0) * 0.0025;
  if (FrameStyleOf(d.graph->attrs.flags) == kEffectBevel) {
    DrawLitSlab(d, 0.0, -depth);
  } else {
    const double faces[3][4][3] = {
        {{-0.5, -0.5, -depth}, {0.5, -0.5, -depth}, {0.5, 0.5, -depth}, {-0.5, 0.5, -depth}},  // back
        {{-0.5, -0.5, 0}, {-0.5, -0.5, -depth}, {-0.5, 0.5, -depth}, {-0.5, 0.5, 0}},          // left side
        {{-0.5, -0.5, 0}, {-0.5, -0.5, -depth}, {0.5, -0.5, -depth}, {0.5, -0.5, 0}},          // floor
    };
    FillFaces(d, faces, 3);
  }
  AddFrameHandles(d.object, kGraphKind);
}

void DrawGraphFramePanels(const GraphFrameData& d) {
  const CurrentAxisTable& axes = CurrentAxes();
  // Counts only the unbroken run of shown axes from the first one: with bits 0, 1 and 3 set, n is
  // 2.
  int n = 0;
  while (n < axes.count && axes.axes[n] && (d.visibleAxes >> n & 1)) ++n;
  // With no shown axis, one panel is still drawn, using the full plot range for a missing axis.
  if (n < 1) n = 1;
  for (int j = 0; j < n; ++j) {
    for (int k = 0; k < n; ++k) {
      // Leaving on an abort also skips the frame handles.
      if (CheckUserAbort()) return;
      const AxisRecord* a = j < axes.count ? axes.axes[j] : nullptr;
      const AxisRecord* b = k < axes.count ? axes.axes[k] : nullptr;
      // Each axis supplies its own span, used across for j and upward for k, so three axes give
      // nine panels.
      const double x0 = a ? a->worldOrigin : -0.5, x1 = a ? x0 + a->worldLength : 0.5;
      const double y0 = b ? b->worldOrigin : -0.5, y1 = b ? y0 + b->worldLength : 0.5;
      FillClosedQuad({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, 0);
    }
  }
  AddFrameHandles(d.object, kGraphKind);
}

void DrawGraphFrameFaces(const GraphFrameData& d) {
  StyleAttrs attrs = d.graph->attrs;
  GfxApplyAttrs(d.pools, &attrs);
  // The backing square must come before the quadrants, as it lies behind them. It is drawn without
  // gradient or effect, and the attributes are applied again afterwards to bring both back.
  if (d.graph->quadrants & 0x01) {
    GfxSetGradient(0);
    GfxSetEffect(0);
    FillClosedQuad({{0.5, 0.5}, {0.5, -0.5}, {-0.5, -0.5}, {-0.5, 0.5}}, -0.06);
  }
  // Half the gap between quadrants: with 0.02 each one runs from 0.02 to 0.5, leaving a cross 0.04
  // wide; with 0 they touch.
  const double g = (d.graph->quadrants & 0x02) ? 0.02 : 0;
  GfxApplyAttrs(d.pools, &attrs);
  const double q[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  for (const auto& s : q) {
    const double a = s[0], b = s[1];
    FillClosedQuad({{0.5 * a, 0.5 * b}, {0.5 * a, g * b}, {g * a, g * b}, {g * a, 0.5 * b}}, 0);
  }
  AddFrameHandles(d.object, kGraphKind);
}

GraphFrameRoutine GraphFrameRoutineOf(int type) {
  switch (type) {
    case kGraphPie: case kGraph3DLook: case kGraphRect: return DrawGraphFrame2D;
    case kGraphPolar: case kGraphPolar3D: return DrawGraphFramePolar;
    case kGraphSmith: case kGraphSmith3D: return DrawGraphFrameSmith;
    case kGraphBox3D: return DrawGraphFrameBox;
    case kGraphLinkedScatter: return DrawGraphFramePanels;
    case kGraphQuadrants: case kGraphQuadrants3D: return DrawGraphFrameFaces;
    case kGraphFront3D: return DrawGraphFrameDepth;
    default: return nullptr;
  }
}

// The inner faces stay at the plot's limits and the thickness is added outward, only on the sides
// that carry a wall. With xb = -0.5 and tx = 0.05, the outer left edge is at -0.55 and the right
// stays at 0.5. The back lies tz behind zk.
int DrawGraphFrameSlab(SceneList* scene, const GraphFrameData& d, double zf, double zk) {
  const GraphRecord* g = d.graph;
  const double tx = ThicknessAlong(g, g->view.scaleX), ty = ThicknessAlong(g, g->view.scaleY),
               tz = ThicknessAlong(g, g->view.scaleZ);
  const double xb = BackX(), yb = BackY();
  const double lx = xb != 0.5 ? tx : 0, rx = xb != 0.5 ? 0 : tx;
  const double ly = yb != 0.5 ? ty : 0, ry = yb != 0.5 ? 0 : ty;
  const double zo = zk - tz;
  const double v[16][3] = {
      {-0.5, -0.5, zk}, {0.5, -0.5, zk}, {0.5, 0.5, zk}, {-0.5, 0.5, zk},
      {-0.5, -0.5, zf}, {0.5, -0.5, zf}, {0.5, 0.5, zf}, {-0.5, 0.5, zf},
      {-0.5 - lx, -0.5 - ly, zo}, {0.5 + rx, -0.5 - ly, zo}, {0.5 + rx, 0.5 + ry, zo}, {-0.5 - lx, 0.5 + ry, zo},
      {-0.5 - lx, -0.5 - ly, zf}, {0.5 + rx, -0.5 - ly, zf}, {0.5 + rx, 0.5 + ry, zf}, {-0.5 - lx, 0.5 + ry, zf},
  };
  // Read before the vertices are added: polygons use scene-wide vertex numbers, so the slab's own
  // 0 to 15 are shifted by what the scene already holds.
  const int32_t base = scene->vertexCount;
  if (!SceneAddVertices(&v[0][0], 16, scene)) return 0;
  SlabFace faces[9];
  SlabFaces(xb, yb, faces);
  const int filled = (g->attrs.flags & SA_FILLED) ? 1 : 0;
  for (const SlabFace& f : faces) {
    int32_t list[6];
    for (int i = 0; i < f.n; ++i) list[i] = base + f.v[i];
    // A failure here leaves a partly built scene that is not rendered; the caller still has to
    // free it.
    if (!SceneAddPolygon(list, f.n, nullptr, 0, g->attrs.fillStyle, g->attrs.lineStyle, filled, filled, scene))
      return 0;
  }
  SceneRender(scene);
  return 1;
}
