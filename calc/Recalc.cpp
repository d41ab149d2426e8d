#include "calc/Recalc.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>

#include "calc/CellEntry.h"
#include "calc/FormulaCode.h"
#include "calc/FormulaIndex.h"
#include "calc/FormulaMessages.h"
#include "calc/FormulaPass.h"
#include "sheet/CellsInUse.h"
#include "sheet/Worksheet.h"
#include "base/Abort.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "win/user/Cursor.h"

namespace {

constexpr CellFlags kPassMarks = kCellEvaluated | kCellEvaluating | kCellError;

// Inside RecalcRanges the error-reported flag belongs to the whole pass.
int g_passDepth = 0;
RangeResultCache* g_passResults = nullptr;

struct Pending {
  CellAddress cell;
  const IndexedFormula* formula = nullptr;
  FormulaPosition position{};
};

// The cells a reference can read from any cell of its formula's range: a
// relative part moves with the cell's offset.
CellRange ExpandReference(const CellRange& ref, const CellRange& over) {
  CellRange e = ref;
  if (!(ref.flags & kRangeFirstTableAbs) && ref.table_count != kOpenTables) {
    int last = over.table_count == kOpenTables ? kMaxTable : RangeLastTable(ref) + over.table_count - 1;
    e.table_count = last >= kMaxTable ? kOpenTables : static_cast<uint8_t>(last - ref.first_table + 1);
  }
  if (!(ref.flags & kRangeFirstRowAbs) && ref.row_count != kOpenRows) {
    int64_t last = over.row_count == kOpenRows ? kMaxRow : int64_t(RangeLastRow(ref)) + over.row_count - 1;
    e.row_count = last >= kMaxRow ? kOpenRows : static_cast<int32_t>(last - ref.first_row + 1);
  }
  if (!(ref.flags & kRangeFirstColumnAbs) && ref.column_count != kOpenColumns) {
    int last = over.column_count == kOpenColumns ? kMaxColumn : RangeLastColumn(ref) + over.column_count - 1;
    e.column_count = last >= kMaxColumn ? kOpenColumns : static_cast<int16_t>(last - ref.first_column + 1);
  }
  return e;
}

// Appends the formula's expanded references to `out`.
void AppendExpandedReferences(const IndexedFormula& f, std::vector<CellRange>& out) {
  FormulaCodeReader reader(f.code, f.length);
  FormulaRecord rec;
  while (reader.Next(rec)) {
    if (rec.op != kOpReference || rec.length < sizeof(CellRange)) continue;
    CellRange ref;
    std::memcpy(&ref, rec.payload, sizeof ref);
    if (ref.table_count == 0 || ref.row_count == 0 || ref.column_count == 0) continue;
    out.push_back(ExpandReference(ref, f.range));
  }
}

void Finish(Worksheet* ws, const CellAddress& a, EvalStatus status, const FormulaResult& result) {
  if (status == EvalStatus::Ok) StoreFormulaResult(ws, a.table, a.row, a.column, result);
  else if (status == EvalStatus::Failed) StoreCellEntry(ws, a.table, a.row, a.column, "ERR", kEntryText);
  CellFlags f = 0;
  if (!WorksheetGetCell(ws, a.table, a.row, a.column, &f, nullptr, nullptr)) return;
  f &= ~kCellEvaluating;
  if (status == EvalStatus::Ok) f |= kCellEvaluated;
  else if (status == EvalStatus::Failed) f |= kCellError;
  WorksheetSetCellFlags(ws, a.table, a.row, a.column, f);
}

}  // namespace

void ReportCircularCalculation() {
  if (!formula_pass::ErrorReported()) FormulaBox(kMsgCircular);
  formula_pass::SetErrorReported();
}

// An explicit stack stands in for the evaluator calling itself: a formula that
// reads a formula cell not yet evaluated is suspended, that cell goes on the
// stack, and the formula runs again once it is done. A chain of references
// of any length thus costs heap, not native stack.
namespace {

// The stacks of RecalcCells, kept by a pass from one cell to the next.
struct RecalcWork {
  std::vector<Pending> stack;
  std::vector<CellAddress> needs;
};

int RecalcCellsWith(Worksheet* ws, const FormulaIndex& index, const CellAddress* cells, size_t count,
                    RecalcWork& work) {
  int done = 0;
  std::vector<Pending>& stack = work.stack;
  std::vector<CellAddress>& needs = work.needs;
  stack.clear();
  for (size_t i = count; i-- > 0;) stack.push_back(Pending{cells[i]});
  EvalContext ctx{ws, nullptr, &index, &needs, g_passResults};
  FormulaResult result;
  while (!stack.empty()) {
    Pending& p = stack.back();
    const CellAddress a = p.cell;
    if (!p.formula) {
      CellFlags f = 0;
      if (!WorksheetGetCell(ws, a.table, a.row, a.column, &f, nullptr, nullptr) || !(f & kCellInRangeFormula) ||
          (f & (kCellEvaluated | kCellError))) {
        stack.pop_back();
        continue;
      }
      if (f & kCellEvaluating) {
        ReportCircularCalculation();
        stack.pop_back();
        continue;
      }
      const IndexedFormula* formula = index.Find(a.table, a.row, a.column);
      if (!formula) {
        // A mark without a formula over it: the cell is a plain cell.
        WorksheetSetCellFlags(ws, a.table, a.row, a.column, f & ~(kCellInRangeFormula | kPassMarks));
        stack.pop_back();
        continue;
      }
      WorksheetSetCellFlags(ws, a.table, a.row, a.column, f | kCellEvaluating);
      p.formula = formula;
      p.position = FormulaPosition{static_cast<uint8_t>(a.table - formula->range.first_table),
                                   a.row - formula->range.first_row,
                                   static_cast<int16_t>(a.column - formula->range.first_column)};
    }
    needs.clear();
    result = FormulaResult{};
    FormulaPosition position = p.position;
    EvalStatus status = EvaluateFormulaCode(ctx, p.formula->code, p.formula->length, &position, &result);
    if (status == EvalStatus::Suspended) {
      for (auto it = needs.rbegin(); it != needs.rend(); ++it) stack.push_back(Pending{*it});
      continue;
    }
    Finish(ws, a, status, result);
    if (status != EvalStatus::Aborted) ++done;
    stack.pop_back();
  }
  return done;
}

}  // namespace

int RecalcCells(Worksheet* ws, const FormulaIndex& index, const std::vector<CellAddress>& cells) {
  RecalcWork work;
  return RecalcCellsWith(ws, index, cells.data(), cells.size(), work);
}

int RecalcCell(Worksheet* ws, int table, int32_t row, int column) {
  if (!ws) return 0;
  FormulaIndex index(ws);
  return RecalcCells(ws, index, {CellAddress{table, row, column}});
}

namespace {

int RecalcRangeWith(Worksheet* ws, const FormulaIndex& index, const CellRange& range, RecalcWork& work) {
  if (g_passDepth == 0) formula_pass::ClearErrorReported();
  int any = 0;
  ForEachCellInUse(ws, range, [&](int t, int32_t r, int c) {
    if (FormulaPollAbort()) return false;
    CellFlags f = 0;
    if (!WorksheetGetCell(ws, t, r, c, &f, nullptr, nullptr) || !(f & kCellInRangeFormula) || (f & kCellEvaluated))
      return true;
    const CellAddress cell{t, r, c};
    if (RecalcCellsWith(ws, index, &cell, 1, work)) any = 1;
    return true;
  });
  return any;
}

void ClearEvaluatedWith(Worksheet* ws, const CellRange& range) {
  ForEachCellInUse(ws, range, [&](int t, int32_t r, int c) {
    if (FormulaPollAbort()) return false;
    CellFlags f = 0;
    if (WorksheetGetCell(ws, t, r, c, &f, nullptr, nullptr) && (f & kCellInRangeFormula) && (f & kPassMarks))
      WorksheetSetCellFlags(ws, t, r, c, f & ~kPassMarks);
    return true;
  });
}

}  // namespace

int RecalcRange(Worksheet* ws, const CellRange& range) {
  if (!ws) return 0;
  TablePinScope pin(ws);
  FormulaIndex index(ws);
  RecalcWork work;
  return RecalcRangeWith(ws, index, range, work);
}

void ClearRangeEvaluated(Worksheet* ws, const CellRange& range) {
  if (ws) ClearEvaluatedWith(ws, range);
}

namespace {

// Which formulas read which cells: each formula's expanded references, filed
// by table and column in blocks of rows when they are small, so that finding
// the readers of a range looks at the formulas near it instead of at every
// one. A column's entries are sorted by block, so a lookup reads a run of them.
class ReaderIndex {
 public:
  explicit ReaderIndex(const FormulaIndex& index) : firstRef_(index.size() + 1, 0), seen_(index.size(), 0) {
    // Every formula's references end to end in one list: no allocation per formula.
    for (size_t i = 0; i < index.size(); ++i) {
      AppendExpandedReferences(index.at(i), refs_);
      firstRef_[i + 1] = refs_.size();
    }
    for (size_t i = 0; i < index.size(); ++i) {
      for (const CellRange& e : RefsOf(i)) {
        if (Buckets(e) > kMaxBuckets) {
          wide_.push_back(i);
          continue;
        }
        ForEachColumn(e, [&](uint32_t key) {
          std::vector<Entry>& entries = columns_[key].entries;
          const int32_t last = RangeLastRow(e);
          for (int32_t b = e.first_row / kRowBlock; b <= last / kRowBlock; ++b)
            entries.push_back({b, e.first_row, last, i});
        });
      }
    }
    for (auto& [key, column] : columns_) {
      std::sort(column.entries.begin(), column.entries.end(), [](const Entry& x, const Entry& y) {
        return x.block != y.block ? x.block < y.block : x.formula < y.formula;
      });
      column.IndexBlocks();
    }
  }

  // Appends the formulas that read the range, by position in the list, ascending.
  void Readers(const CellRange& r, std::vector<size_t>& out) {
    const size_t start = out.size();
    if (++epoch_ == 0) {
      std::fill(seen_.begin(), seen_.end(), 0);
      epoch_ = 1;
    }
    auto consider = [&](size_t i) {
      if (seen_[i] == epoch_) return;
      seen_[i] = epoch_;
      auto refs = RefsOf(i);
      if (std::any_of(refs.begin(), refs.end(), [&](const CellRange& e) { return RangesOverlap(e, r); }))
        out.push_back(i);
    };
    int64_t spanned = int64_t(RangeLastTable(r) - r.first_table + 1) * (RangeLastColumn(r) - r.first_column + 1);
    if (spanned > kMaxQueryColumns) {
      for (size_t i = 0; i + 1 < firstRef_.size(); ++i) consider(i);
      return;
    }
    for (size_t i : wide_) consider(i);
    const int32_t lastRow = RangeLastRow(r);
    const int32_t first = r.first_row / kRowBlock, last = lastRow / kRowBlock;
    ForEachColumn(r, [&](uint32_t key) {
      auto it = columns_.find(key);
      if (it == columns_.end()) return;
      const std::vector<Entry>& entries = it->second.entries;
      auto e = entries.begin() + static_cast<std::ptrdiff_t>(it->second.FirstAt(first));
      // A reference whose rows miss the range's is not a reader through this column.
      for (; e != entries.end() && e->block <= last; ++e)
        if (e->first_row <= lastRow && e->last_row >= r.first_row) consider(e->formula);
    });
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
  }

 private:
  struct Entry {
    int32_t block;
    int32_t first_row, last_row;  // of the reference
    size_t formula;
  };
  static constexpr int kRowBlock = 32;
  static constexpr int64_t kMaxBuckets = 1024;
  static constexpr int64_t kMaxQueryColumns = 1024;
  static int64_t Buckets(const CellRange& r) {
    int64_t tables = RangeLastTable(r) - r.first_table + 1;
    int64_t columns = RangeLastColumn(r) - r.first_column + 1;
    int64_t blocks = RangeLastRow(r) / kRowBlock - r.first_row / kRowBlock + 1;
    return tables * columns * blocks;
  }
  template <class F>
  static void ForEachColumn(const CellRange& r, F&& f) {
    for (int t = r.first_table; t <= RangeLastTable(r); ++t)
      for (int c = r.first_column; c <= RangeLastColumn(r); ++c) f((uint32_t(t) << 16) | uint32_t(c));
  }
  std::span<const CellRange> RefsOf(size_t i) const {
    return {refs_.data() + firstRef_[i], firstRef_[i + 1] - firstRef_[i]};
  }
  std::vector<CellRange> refs_;
  std::vector<size_t> firstRef_;  // where each formula's references start
  // A column's entries, and where each block's begin when the blocks they
  // reach are few beside the entries (a walk down a chain then goes straight
  // to its block instead of searching).
  struct Column {
    std::vector<Entry> entries;
    int32_t firstBlock = 0;
    std::vector<uint32_t> starts;  // for blocks firstBlock on, one past the last too

    void IndexBlocks() {
      if (entries.empty()) return;
      firstBlock = entries.front().block;
      const int64_t blocks = int64_t(entries.back().block) - firstBlock + 2;
      if (blocks > 4 * int64_t(entries.size()) + 64) return;
      starts.assign(static_cast<size_t>(blocks), 0);
      size_t at = 0;
      for (int64_t b = 0; b < blocks; ++b) {
        while (at < entries.size() && entries[at].block < firstBlock + b) ++at;
        starts[static_cast<size_t>(b)] = static_cast<uint32_t>(at);
      }
    }
    // The first entry of `block` or after.
    size_t FirstAt(int32_t block) const {
      if (starts.empty())
        return static_cast<size_t>(std::lower_bound(entries.begin(), entries.end(), block,
                                                    [](const Entry& x, int32_t b) { return x.block < b; }) -
                                   entries.begin());
      if (block <= firstBlock) return 0;
      const int64_t b = int64_t(block) - firstBlock;
      return b >= int64_t(starts.size()) ? entries.size() : starts[static_cast<size_t>(b)];
    }
  };
  std::unordered_map<uint32_t, Column> columns_;
  std::vector<size_t> wide_;
  std::vector<uint32_t> seen_;
  uint32_t epoch_ = 0;
};

}  // namespace

namespace {

// The index and the readers of a worksheet's formulas, kept with the worksheet
// from one pass to the next until its formulas change: an edit then costs what
// it reaches, not a walk of every formula's record and code.
struct RecalcCache final : FormulaCache {
  explicit RecalcCache(const Worksheet* ws) : index(ws) {}
  ReaderIndex& Readers() {
    if (!readers) readers.emplace(index);
    return *readers;
  }
  FormulaIndex index;
  std::optional<ReaderIndex> readers;  // built at the first edit
};

std::shared_ptr<RecalcCache> CacheOf(Worksheet* ws) {
  auto cache = std::dynamic_pointer_cast<RecalcCache>(ws->formula_cache);
  if (!cache) {
    cache = std::make_shared<RecalcCache>(ws);
    ws->formula_cache = cache;
  }
  return cache;
}

std::vector<size_t> DependentsThrough(ReaderIndex& readers, const FormulaIndex& index, const CellRange& range) {
  // Depth first, in list order, as a recursion over the found formulas' ranges
  // would go. The readers of the open levels sit end to end in one list, the
  // top level's last.
  std::vector<size_t> found;
  std::vector<bool> taken(index.size(), false);
  std::vector<size_t> pending;
  std::vector<size_t> next_of_level;  // where each open level goes on
  std::vector<size_t> begin_of_level;
  readers.Readers(range, pending);
  begin_of_level.push_back(0);
  next_of_level.push_back(0);
  while (!next_of_level.empty()) {
    size_t& next = next_of_level.back();
    if (next >= pending.size()) {
      pending.resize(begin_of_level.back());
      begin_of_level.pop_back();
      next_of_level.pop_back();
      continue;
    }
    size_t i = pending[next++];
    if (taken[i]) continue;
    taken[i] = true;
    found.push_back(i);
    const size_t begin = pending.size();
    readers.Readers(index.at(i).range, pending);
    begin_of_level.push_back(begin);
    next_of_level.push_back(begin);
  }
  return found;
}

}  // namespace

std::vector<size_t> CollectDependents(const FormulaIndex& index, const CellRange& range) {
  ReaderIndex readers(index);
  return DependentsThrough(readers, index, range);
}

int CollectDependentFormulas(Worksheet* ws, const CellRange& range, HGLOBAL* list) {
  if (!ws || !list) return 0;
  FormulaIndex index(ws);
  for (size_t i : CollectDependents(index, range)) {
    if (HandleListFind(*list, index.at(i).record)) continue;
    if (!HandleListAppend(list, index.at(i).record)) {
      NoMemoryMessage();
      return 0;
    }
  }
  return 1;
}

int RecalcRanges(Worksheet* ws, const CellRange* changed) {
  if (!ws) return 0;
  HCURSOR previous = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  ClearUserAbort();
  TablePinScope pin(ws);
  // Held for the pass: a change of the formulas meanwhile drops only the
  // worksheet's reference.
  std::shared_ptr<RecalcCache> cache = CacheOf(ws);
  const FormulaIndex& index = cache->index;
  std::vector<size_t> work;
  if (changed) {
    work = DependentsThrough(cache->Readers(), index, *changed);
  } else {
    work.resize(index.size());
    for (size_t i = 0; i < work.size(); ++i) work[i] = i;
  }
  if (changed) ClearEvaluatedWith(ws, *changed);
  for (size_t i : work) ClearEvaluatedWith(ws, index.at(i).range);

  FormulaAngleScope angles((ws->calc_flags & kCalcDegrees) != 0);
  formula_pass::ClearErrorReported();
  RangeResultCache results;
  RangeResultCache* outerResults = g_passResults;
  g_passResults = &results;
  ++g_passDepth;
  int any = 0;
  RecalcWork stacks;
  if (changed && RecalcRangeWith(ws, index, *changed, stacks)) any = 1;
  for (size_t i : work)
    if (RecalcRangeWith(ws, index, index.at(i).range, stacks)) any = 1;
  --g_passDepth;
  g_passResults = outerResults;
  ClearUserAbort();
  SetCursor(previous);
  return any;
}
