// The star list: collecting the stars and their spokes, the grid of cells and
// the spoke geometry.
#include "curves/StarPlot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "base/Abort.h"
#include "base/MessageBox.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/KindRecords.h"
#include "curves/DeliverElement.h"
#include "curves/RendererFrame.h"
#include "curves/RoleVariables.h"
#include "dialogs/ElementAttrs.h"
#include "gfx/DrawState.h"
#include "gfx/View.h"
#include "res/graphdlg.h"
#include "text/TextBlockSeam.h"
#include "win/kernel/DataLock.h"

namespace {

// Spokes are cheap to add, so the abort check runs at point indices 0, 100, 200 and so on.
constexpr int kAbortPollPoints = 100;
constexpr int kKeyCells = 4;  // the key takes two by two cells
constexpr double kFullTurn = 6.28318537;
// Turns the size setting into a radius: 100 gives 0.5 of the cell, so the star's diameter just
// fills it.
constexpr double kSizePerPercent = 0.005;

struct StarRoles {
  RoleVariable values, names, labels, colors;
};

// Fills all four role variables from one lookup. A role may still be absent afterwards, so callers
// test Present or Covers before reading.
bool ReadStarRoles(ChartDoc* doc, HGLOBAL curveData, int side, StarRoles* r) {
  DataLock<CurveRecord> c(curveData);
  if (!FindSideRoles(doc, c.get(), side,
                     {{&r->values, kRoleStarValues},
                      {&r->names, kRoleStarNames},
                      {&r->labels, kRoleDataLabels},
                      {&r->colors, kRoleColorCoding}}))
    return false;
  return true;
}

// Elements of star i are keyed with series number i + 1.
bool StarElementHidden(ChartDoc* doc, HGLOBAL curveData, int side, int series, int32_t point) {
  // Point -1 asks about the star as a whole, a real index about one of its spokes.
  DataLock<CurveRecord> c(curveData);
  ElementAttrs a;
  GetElementAttrs(doc, c.get(), 0, series + 1, point, side, &a);
  return ElementAttrsHidden(a);
}

// The graph's page size, at least 1 each way.
void GraphPageSize(const StarContext& c, double* w, double* h) {
  // Callers divide by these sizes, so a missing frame or graph and a size below 1 all give 1.
  const GraphRecord* g = c.frame ? c.frame->graph : nullptr;
  *w = g ? std::max<double>(1, g->view.scaleX) : 1;
  *h = g ? std::max<double>(1, g->view.scaleY) : 1;
}

// The height of a star's name label in page units.
int NameLabelHeight(const StarContext& c) {
  // With automatic spacing off, the height is the sum of the fixed spacings. Otherwise a single
  // "0" is laid out in the shared label block and measured, which overwrites what the block held.
  if (!c.label) return 0;
  ElementAttrs a;
  FrameElementAttrs(*c.frame, 1, -1, -1, &a);
  const ParagraphLayout& p = a.attrs.paragraph;
  if (!p.autoFlag) return p.lineSpacing + p.spaceBefore + p.spaceAfter;
  ResetTextBlock(c.label);
  SetTextBlockLines(&a.attrs, "0", c.label);
  int32_t size[2] = {0, 0};
  MeasureTextBlock(AppDrawContext().outputDC, size, c.label);
  return ClampToShort(size[1]);
}

}  // namespace

// Hidden series are skipped without using up an ordinal, while seriesIndex keeps the position in
// the data. The same StarName is refilled for each call, so a callback must copy what it wants to
// keep.
int32_t ForEachStarName(ChartDoc* doc, HGLOBAL curveData, int side, StarNameFn callback, void* context) {
  if (CheckUserAbort()) return 0;
  StarRoles r;
  if (!ReadStarRoles(doc, curveData, side, &r)) return 0;
  const int stars = r.values.Present() ? r.values.series : 0;
  const int names = r.names.Present() ? r.names.series : 0;
  StarName n;
  std::memset(&n, 0, sizeof n);
  int32_t result = callback ? 1 : 0;
  for (int i = 0; i < stars; ++i) {
    if (StarElementHidden(doc, curveData, side, i, -1)) continue;
    n.seriesIndex = static_cast<int16_t>(i);
    n.flags = 0;
    n.name[0] = 0;
    // The flag is set only when the text could be read; otherwise the name stays empty and the
    // star is still delivered.
    if (i < names && r.names.Text(i, 0, n.name, sizeof n.name)) n.flags |= kStarNameText;
    if (!DeliverElement(callback, &n, context, &result)) return 0;
    ++n.ordinal;
  }
  return result;
}

// One StarPoint is reused for all calls, and fields left over from the previous point are reset in
// the loop. With values at points 0 and 2 but none at 1, the callback sees ordinals 0 and 1 with
// point indices 0 and 2.
int32_t ForEachStarPoint(ChartDoc* doc, HGLOBAL curveData, int side, int series, StarPointFn callback, void* context) {
  if (CheckUserAbort()) return 0;
  StarRoles r;
  if (!ReadStarRoles(doc, curveData, side, &r)) return 0;
  const int stars = r.values.Present() ? r.values.series : 0;
  const int32_t points = r.values.Present() ? r.values.points : 0;
  StarPoint pt;
  std::memset(&pt, 0, sizeof pt);
  if (r.values.Present()) pt.flags = kStarHasSheet;
  int32_t result = callback ? 1 : 0;
  for (int i = 0; i < stars; ++i) {
    if ((series != -1 && series != i) || StarElementHidden(doc, curveData, side, i, -1)) continue;
    pt.seriesIndex = static_cast<int16_t>(i);
    pt.ordinal = 0;
    for (int32_t j = 0; j < points; ++j) {
      if (StarElementHidden(doc, curveData, side, i, j)) continue;
      // Drops the colour and label flags of the previous point but keeps the sheet flag, which
      // holds for the whole walk.
      pt.flags &= kStarHasSheet;
      pt.value = pt.colorValue = 0.0;
      if ((pt.flags & kStarHasSheet) && !r.values.Number(i, j, &pt.value)) continue;
      if (r.colors.Covers(i, j) && r.colors.Number(i, j, &pt.colorValue)) pt.flags |= kStarColorValid;
      pt.label[0] = 0;
      // Labels are read from series 0 whatever the star, so all stars share one set of spoke
      // labels.
      if (r.labels.Covers(0, j) && r.labels.Text(0, j, pt.label, sizeof pt.label)) pt.flags |= kStarLabelValid;
      pt.pointIndex = j;
      if (!DeliverElement(callback, &pt, context, &result)) return 0;
      ++pt.ordinal;
    }
    ++pt.seriesOrdinal;
  }
  return result;
}

// The list owns the new item. When memory runs out the list is left as it was, and the user has
// already been told.
int StarListAddItem(const StarName& name, StarList* list) {
  try {
    auto item = std::make_unique<StarItem>();
    item->name = name;
    list->items.push_back(std::move(item));
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return -1;
  }
  return static_cast<int>(list->items.size()) - 1;
}

int StarAddSpoke(const StarPoint& point, StarItem* item) {
  try {
    auto spoke = std::make_unique<StarSpoke>();
    spoke->point = point;
    item->spokes.push_back(std::move(spoke));
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return -1;
  }
  return static_cast<int>(item->spokes.size()) - 1;
}

// The context is the star being filled, not the StarContext that AddStarOfSeries receives. A 0
// from here ends the point walk and, through AddStarOfSeries, the star walk as well.
int32_t AddSpokeOfPoint(StarPoint* point, void* context) {
  if (!point || !context) return 0;
  if (point->pointIndex % kAbortPollPoints == 0 && CheckUserAbort()) return 0;
  return StarAddSpoke(*point, static_cast<StarItem*>(context)) < 0 ? 0 : 1;
}

int32_t AddStarOfSeries(StarName* name, void* context) {
  auto* c = static_cast<StarContext*>(context);
  if (!name || !c || CheckUserAbort()) return 0;
  // The star goes into the list before its spokes are known, because the nested walk needs an item
  // to fill.
  const int index = StarListAddItem(*name, c->list);
  if (index < 0) return 0;
  StarItem* item = c->list->items[index].get();
  const RendererFrame& f = *c->frame;
  if (!ForEachStarPoint(f.doc, f.data->curveData, f.side, name->seriesIndex, AddSpokeOfPoint, item)) return 0;
  // A star without spokes is taken out again, so that it gets no cell in the grid. It is the last
  // item, so no other index moves.
  if (item->spokes.empty()) c->list->items.erase(c->list->items.begin() + index);
  return 1;
}

void PlaceStarInCell(const StarContext& c, double x, double y, double width, double height, StarItem* item) {
  item->cellX = x, item->cellY = y, item->cellWidth = width, item->cellHeight = height;
  double W, H;
  GraphPageSize(c, &W, &H);
  const int e = NameLabelHeight(c);
  const auto cw = static_cast<int32_t>(W * width);
  auto ch = static_cast<int32_t>(H * height);
  // Room for the name is taken off the height, unless the name would use it all up.
  if (ch > e) ch -= e;
  const int size = c.frame ? c.frame->curve->symbolWidth : 0;
  const auto rh = static_cast<int32_t>(size * kSizePerPercent * ch);
  const auto rw = static_cast<int32_t>(size * kSizePerPercent * cw);
  // One radius in page units serves both axes, so the star stays round even though radiusX and
  // radiusY differ on a page that is not square.
  const int32_t radius = std::min(rh, rw);
  item->centerX = item->labelX = x + 0.5 * width;
  item->centerY = y - (ch / 2) / H;
  item->labelY = y - ch / H;
  item->radiusX = radius / W;
  item->radiusY = radius / H;
}

// Picks columns that make the cells roughly square. Five stars and a key on a page twice as wide
// as high need 9 cells: the root of 18 rounds up to 5 columns, with 2 rows. The key takes the last
// two columns of both rows, so the stars fall 3 and 2.
void LayoutStars(const StarContext& c, StarList* list) {
  double W, H;
  GraphPageSize(c, &W, &H);
  const bool key = (c.flags & kStarShowKey) != 0;
  const int64_t n = static_cast<int64_t>(list->items.size());
  const int64_t cells = n + (key ? kKeyCells : 0);
  int64_t columns = static_cast<int64_t>(std::ceil(std::sqrt(W / H * static_cast<double>(cells))));
  // No more columns than can be filled: one per star, plus two for the key.
  columns = std::max<int64_t>(1, std::min(columns, key ? n + 2 : n));
  int64_t rows = (cells + columns - 1) / columns;
  // The key is two cells high, so one row is not enough with it.
  rows = std::max<int64_t>(rows, key ? 2 : 1);
  list->cellWidth = 1.0 / static_cast<double>(columns);
  list->cellHeight = 1.0 / static_cast<double>(rows);
  int64_t k = 0, r = 0;
  for (auto& item : list->items) {
    if (CheckUserAbort()) return;
    // In the last two rows a row ends two columns early, which keeps the stars off the key.
    if (k == columns || (key && r + 2 >= rows && k + 2 >= columns)) k = 0, ++r;
    if (item)
      PlaceStarInCell(c, static_cast<double>(k) * list->cellWidth - 0.5,
                      0.5 - static_cast<double>(r) * list->cellHeight, list->cellWidth, list->cellHeight, item.get());
    ++k;
  }
  if (key && list->key) {
    PlaceStarInCell(c, 0.5 - 2 * list->cellWidth, 2 * list->cellHeight - 0.5, 2 * list->cellWidth, 2 * list->cellHeight,
                    list->key.get());
    // The key's cell is twice as wide and high, so halving brings its radius back close to that of
    // an ordinary star.
    list->key->radiusX /= 2;
    list->key->radiusY /= 2;
  }
}

// Takes two passes, since no length is known until the largest value of each spoke has been found
// over all stars. Spokes are matched between stars by their position in the vector. Run it once
// per list, after LayoutStars: the key's spokes are appended, so a second run would double them.
int ComputeStarSpokes(StarList* list) {
  size_t m = 0;
  for (const auto& item : list->items) m = std::max(m, item->spokes.size());
  list->spokeCount = static_cast<int32_t>(std::min<size_t>(m, INT32_MAX));
  if (m == 0) return 0;
  std::vector<double> maxima;
  std::vector<uint8_t> seen;
  try {
    maxima.assign(m, 0.0);
    seen.assign(m, 0);
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return 0;
  }
  for (auto& item : list->items) {
    item->sum = 0.0;
    for (size_t j = 0; j < item->spokes.size(); ++j) {
      const StarPoint& p = item->spokes[j]->point;
      if (!(p.flags & kStarHasSheet)) continue;
      item->sum += p.value;
      // Negative values count as zero for the maximum, though the star's sum includes them as they
      // are.
      const double v = std::max(p.value, 0.0);
      if (!seen[j] || maxima[j] < v) maxima[j] = v;
      seen[j] = 1;
    }
  }
  const double turn = static_cast<double>(m);
  // Angles start straight up and run clockwise, hence sine for x and cosine for y: spoke 1 of 4
  // points right. They divide by the longest star's count, so spoke j has the same direction in
  // all stars.
  auto place = [&](StarSpoke* s, const StarItem& star, size_t j, double r) {
    s->angle = static_cast<double>(j) / turn * kFullTurn;
    s->spokeMax = maxima[j];
    s->centerX = star.centerX, s->centerY = star.centerY;
    s->radiusX = r * star.radiusX, s->radiusY = r * star.radiusY;
    s->endX = s->centerX + std::sin(s->angle) * s->radiusX;
    s->endY = s->centerY + std::cos(s->angle) * s->radiusY;
  };
  // The key shows each spoke at full length, with its largest value and the label of the first
  // star. If memory runs out, it keeps the spokes made so far.
  if (list->key && !list->items.empty()) {
    const StarItem& first = *list->items.front();
    for (size_t j = 0; j < m && j < first.spokes.size(); ++j) {
      StarPoint p{};
      p.pointIndex = static_cast<int32_t>(j);
      p.seriesIndex = -1;
      p.flags = seen[j] ? kStarHasSheet : 0;
      p.value = seen[j] ? maxima[j] : 0.0;
      const StarPoint& from = first.spokes[j]->point;
      p.flags |= from.flags & kStarLabelValid;
      std::memcpy(p.label, from.label, sizeof p.label);
      const int at = StarAddSpoke(p, list->key.get());
      if (at < 0) break;
      place(list->key->spokes[at].get(), *list->key, j, 1.0);
    }
  }
  for (auto& item : list->items)
    for (size_t j = 0; j < item->spokes.size(); ++j) {
      StarSpoke* s = item->spokes[j].get();
      if (!(s->point.flags & kStarHasSheet)) continue;
      // 30 against a maximum of 40 gives 0.75, and a negative value gives 0. When no star has a
      // positive value here the maximum is 0, and the spokes get full length rather than a
      // division by zero.
      const double r = maxima[j] == 0.0 ? 1.0 : std::max(s->point.value, 0.0) / maxima[j];
      place(s, *item, j, r);
    }
  return 1;
}

// The list is usable without a key: layout, spoke computation and drawing each test the pointer
// first.
void InitStarList(StarList* list) {
  list->items.clear();
  list->cellWidth = list->cellHeight = 1.0;
  list->spokeCount = 0;
  try {
    list->key = std::make_unique<StarItem>();
  } catch (const std::bad_alloc&) {
    list->key.reset();
    return;
  }
  StarName& n = list->key->name;
  // One below the first series, so that adding 1 gives the key element series 0, apart from the
  // stars.
  n.seriesIndex = -1;
  n.flags = kStarNameText;
  LoadString(HINSTANCE(), IDS_STAR_KEY, n.name, sizeof n.name);
}

void FreeStarList(StarList* list) {
  list->items.clear();
  list->key.reset();
}
