/*
 * Runs postfix formula code on a stack of values and returns the value on top when the assign
 * record is reached. Operators and functions replace their operands by one result; a handler that
 * answers false ends the run, and status_ tells failure from suspension. A reference to a formula
 * cell not yet evaluated puts that cell on the needs list and suspends the run. EvalFormula then
 * has the listed cells computed and starts the code again from its first record, until it no
 * longer suspends.
 */
#include "calc/FormulaEval.h"

#include <array>
#include <cstring>
#include <memory>

#include "calc/CellEntry.h"
#include "calc/FormulaCode.h"
#include "calc/FormulaIndex.h"
#include "calc/FormulaMessages.h"
#include "calc/FormulaPass.h"
#include "calc/FormulaVariables.h"
#include "calc/FunctionTable.h"
#include "calc/RangeStatistics.h"
#include "calc/Recalc.h"
#include "calc/ScalarFunctions.h"
#include "sheet/CellsInUse.h"
#include "sheet/Worksheet.h"
#include "base/Abort.h"
#include "base/MessageBox.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr size_t kValueStack = 32;
// Run copies a value's kind straight into the result, so these two must stay equal to
// kFormulaNumber and kFormulaText.
constexpr uint8_t kKindNumber = 23;
constexpr uint8_t kKindText = 19;

struct FormulaValue {
  uint8_t kind = kKindNumber;
  // Set only for a value read from a reference. Range functions use the range, while operators and
  // scalar functions use the number or text of its first cell.
  bool hasRange = false;
  CellRange range{};
  double number = 0;
  std::string text;
};

using ValueStack = std::array<FormulaValue, kValueStack>;

// Value stacks outlive a run: setting up 32 values for every formula cell
// cost more than most formulas do. A run inside a run takes the next stack.
class ValueStacks {
 public:
  ValueStack& Take() {
    // The stacks are held by pointer, so growing the vector does not move a stack that an outer
    // run still refers to.
    if (used_ == stacks_.size()) stacks_.push_back(std::make_unique<ValueStack>());
    return *stacks_[used_++];
  }
  // Only the count goes down, so stacks must be given back in the reverse order of taking; the
  // scopes of nested evaluators ensure that.
  void Give() { --used_; }

 private:
  std::vector<std::unique_ptr<ValueStack>> stacks_;
  size_t used_ = 0;
};

ValueStacks& Stacks() {
  static ValueStacks stacks;
  return stacks;
}

// One run of one piece of code. It borrows a stack for its lifetime and must leave every value in
// it empty, because the next borrower starts without clearing anything.
class Evaluator {
 public:
  Evaluator(const EvalContext& ctx, const FormulaPosition* pos) : ctx_(ctx), pos_(pos), stack_(Stacks().Take()) {}
  // Above the depth every value is empty already (a pop empties it).
  ~Evaluator() {
    for (size_t i = 0; i < depth_; ++i) stack_[i] = FormulaValue{};
    Stacks().Give();
  }
  Evaluator(const Evaluator&) = delete;
  Evaluator& operator=(const Evaluator&) = delete;
  EvalStatus Run(const uint8_t* code, uint32_t length, FormulaResult* result);

 private:
  // Each step answers false to end the run; status_ says how.
  bool Binary(uint8_t op);
  bool Unary(uint8_t op);
  bool Push(FormulaValue v);
  bool PushCell(const uint8_t* payload, uint16_t length);
  bool PushVariable(const uint8_t* payload, uint16_t length);
  bool Call(const uint8_t* payload, uint16_t length);
  bool CallRange(uint16_t code, int argc);
  bool CallScalar(uint16_t code, int argc);
  // Formula cells of the range: false (failed or suspended) unless all are done.
  bool RangeReady(const CellRange& range);
  bool CollectNumbers(const CellRange& range, std::vector<double>* out);
  bool CountCells(const CellRange& range, double* out);
  bool InUseOfTable(const CellRange& range, int t, CellRange* part) const;
  bool Fail() {
    status_ = EvalStatus::Failed;
    return false;
  }
  bool Suspend() {
    status_ = EvalStatus::Suspended;
    return false;
  }

  const EvalContext& ctx_;
  const FormulaPosition* pos_;
  ValueStack& stack_;
  // The number of values in use, and so also the slot the next push fills.
  size_t depth_ = 0;
  // Read only after a handler has answered false, so each such path must go through Fail or
  // Suspend.
  EvalStatus status_ = EvalStatus::Failed;
};

bool Evaluator::Push(FormulaValue v) {
  // The 33rd value ends the run here, before anything is written past the array.
  if (depth_ >= kValueStack) {
    FormulaBox(kMsgStackOverflow);
    return Fail();
  }
  stack_[depth_++] = std::move(v);
  return true;
}

bool Evaluator::Binary(uint8_t op) {
  if (depth_ < 2) {
    FormulaStatus(kMsgMissingOperand);
    return Fail();
  }
  // The left operand was pushed first and lies deeper: for 7, 2, subtract, x is 7 and y is 2.
  FormulaValue& a = stack_[depth_ - 2];
  const FormulaValue& b = stack_[depth_ - 1];
  // The range join needs two reference values, which nothing produces.
  if (op == kOpRangeJoin || a.kind != kKindNumber || b.kind != kKindNumber) {
    if (!formula_pass::ErrorReported()) FormulaStatus(kMsgIncompatible);
    return Fail();
  }
  double x = a.number, y = b.number, r = 0;
  switch (op) {
    case kOpAdd: r = FormulaAdd(x, y); break;
    case kOpSubtract: r = FormulaSubtract(x, y); break;
    case kOpMultiply: r = FormulaMultiply(x, y); break;
    case kOpDivide: r = FormulaDivide(x, y); break;
    case kOpPower: r = FormulaPower(x, y); break;
    // Comparisons yield the number 1 or 0, which can serve directly as the condition of kFnIf.
    case kOpLess: r = x < y; break;
    case kOpLessEqual: r = x <= y; break;
    case kOpEqual: r = x == y; break;
    case kOpGreaterEqual: r = x >= y; break;
    case kOpGreater: r = x > y; break;
    case kOpNotEqual: r = x != y; break;
    default: break;
  }
  // Resetting the whole value also drops its range, so a computed number is no longer accepted
  // where a range function wants a reference.
  a = FormulaValue{};
  a.number = r;
  --depth_;
  // The freed slot is emptied at once, since the destructor clears only the slots below the depth.
  stack_[depth_] = FormulaValue{};
  return true;
}

bool Evaluator::Unary(uint8_t op) {
  if (depth_ < 1) {
    FormulaStatus(kMsgMissingOperand);
    return Fail();
  }
  FormulaValue& a = stack_[depth_ - 1];
  if (a.kind != kKindNumber) {
    if (!formula_pass::ErrorReported()) FormulaStatus(kMsgIncompatible);
    return Fail();
  }
  // Run sends only the minus sign and percent here, so anything but minus is percent: 5 becomes
  // 0.05.
  double r = op == kOpMinusSign ? -a.number : a.number * 0.01;
  a = FormulaValue{};
  a.number = r;
  return true;
}

// Pushes the content of the reference's first cell together with the range itself. Whether the
// reference stands for one cell or for a range argument is decided later by whatever takes the
// value.
bool Evaluator::PushCell(const uint8_t* payload, uint16_t length) {
  if (length < sizeof(CellRange)) return Fail();
  FormulaValue v;
  std::memcpy(&v.range, payload, sizeof v.range);
  v.hasRange = true;
  const CellRange& r = v.range;
  if (r.table_count == 0 || r.row_count <= 0 || r.column_count <= 0) return Fail();
  Worksheet* ws = ctx_.ws;
  // Without a worksheet the reference counts as the number 0.
  if (!ws) return Push(std::move(v));
  // A part not marked absolute is an offset from the formula's position: a stored row of -1 for a
  // formula in row 5 reads row 4. Without a position the stored numbers are used as they are.
  int t = r.first_table + ((pos_ && !(r.flags & kRangeFirstTableAbs)) ? pos_->table : 0);
  // The sum is taken in 64 bits so that it cannot overflow before the limits are checked; only
  // then is it narrowed.
  int64_t row = int64_t(r.first_row) + ((pos_ && !(r.flags & kRangeFirstRowAbs)) ? pos_->row : 0);
  int c = r.first_column + ((pos_ && !(r.flags & kRangeFirstColumnAbs)) ? pos_->column : 0);
  // A cell outside these limits reads as the number 0 instead of failing the formula.
  if (t > kMaxTable || row > kMaxRow || c > kMaxColumn || row < 0 || c < 0) return Push(std::move(v));
  int32_t rw = static_cast<int32_t>(row);
  CellFlags f = 0;
  // A cell needs evaluation first only if it is flagged as part of a range formula and, when there
  // is an index, some formula there really covers it. Otherwise its content is read as it stands.
  if (WorksheetGetCell(ws, t, rw, c, &f, nullptr, nullptr) && (f & kCellInRangeFormula) &&
      (!ctx_.index || ctx_.index->Find(t, rw, c))) {
    if (f & kCellError) return Fail();
    if (!(f & kCellEvaluated)) {
      // The cell's own evaluation is still under way, so it depends on itself through this
      // reference, as when two cells refer to each other.
      if (f & kCellEvaluating) {
        ReportCircularCalculation();
        return Fail();
      }
      // Suspending leaves the value unpushed, because the whole code runs again later. Without a
      // needs list the cell's present content is used.
      if (ctx_.needs) {
        ctx_.needs->push_back(CellAddress{t, rw, c});
        return Suspend();
      }
    }
  }
  // A cell that is neither numeric nor text, such as an empty one, keeps the default number 0.
  if (WorksheetCellIsNumeric(ws, t, rw, c)) {
    WorksheetGetNumber(ws, t, rw, c, &v.number);
  } else if (WorksheetCellIsText(ws, t, rw, c)) {
    int n = WorksheetGetTextLength(ws, t, rw, c);
    if (n > 0) {
      // The extra byte makes room for the terminator; the string is then cut back to the text
      // actually delivered.
      v.text.resize(static_cast<size_t>(n) + 1);
      WorksheetGetText(ws, t, rw, c, v.text.data(), v.text.size());
      v.text.resize(std::strlen(v.text.c_str()));
    }
    v.kind = kKindText;
  }
  return Push(std::move(v));
}

bool Evaluator::PushVariable(const uint8_t* payload, uint16_t length) {
  if (length < sizeof(VariableRef) || !ctx_.variables) return Fail();
  int index = ReadCodeVariable(payload).index;
  FormulaValue v;
  bool wasSet = false;
  if (!ctx_.variables->GetVariable(index, &v.number, &wasSet)) return Fail();
  // The user is asked about an unset variable, and a yes is noted in formula_pass so that the
  // question need not come again. A no raises the abort flag besides failing this formula.
  if (!wasSet && !formula_pass::UninitializedAccepted()) {
    std::string name;
    ctx_.variables->GetVariableName(index, &name);
    if (!FormulaAskUninitialized(name)) {
      g_abortFlag = 1;
      return Fail();
    }
    formula_pass::AcceptUninitialized();
  }
  return Push(std::move(v));
}

bool Evaluator::RangeReady(const CellRange& range) {
  if (!ctx_.index) return true;
  bool failed = false, circular = false;
  // The list's size on entry shows later whether this call added cells, and lets a failed call
  // take back just its own.
  size_t before = ctx_.needs ? ctx_.needs->size() : 0;
  for (size_t i = 0; i < ctx_.index->size() && !failed && !circular; ++i) {
    const IndexedFormula& f = ctx_.index->at(i);
    if (!RangesOverlap(f.range, range)) continue;
    // The formula cells shared by the argument and this formula.
    CellRange both = range;
    // The overlap starts at the larger first and ends at the smaller last: rows 1 to 10 against
    // rows 5 to 20 give rows 5 to 10, a count of 6.
    int t0 = std::max<int>(range.first_table, f.range.first_table);
    int t1 = std::min(RangeLastTable(range), RangeLastTable(f.range));
    int32_t r0 = std::max(range.first_row, f.range.first_row);
    int32_t r1 = std::min(RangeLastRow(range), RangeLastRow(f.range));
    int c0 = std::max<int>(range.first_column, f.range.first_column);
    int c1 = std::min(RangeLastColumn(range), RangeLastColumn(f.range));
    both.first_table = static_cast<uint8_t>(t0);
    both.table_count = static_cast<uint8_t>(t1 - t0 + 1);
    both.first_row = r0;
    both.row_count = r1 - r0 + 1;
    both.first_column = static_cast<int16_t>(c0);
    both.column_count = static_cast<int16_t>(c1 - c0 + 1);
    ForEachCellInUse(ctx_.ws, both, [&](int t, int32_t r, int c) {
      CellFlags fl = 0;
      if (!WorksheetGetCell(ctx_.ws, t, r, c, &fl, nullptr, nullptr) || !(fl & kCellInRangeFormula)) return true;
      if (fl & kCellError) {
        failed = true;
        return false;
      }
      if (fl & kCellEvaluated) return true;
      if (fl & kCellEvaluating) {
        circular = true;
        return false;
      }
      // All pending cells are gathered before suspending, so one round of recalculation can serve
      // the whole range. Where formula ranges overlap, a cell may be listed twice.
      if (ctx_.needs) ctx_.needs->push_back(CellAddress{t, r, c});
      return true;
    });
  }
  if (circular) {
    ReportCircularCalculation();
    // A run that ends in failure must not leave requests behind for cells it no longer needs.
    if (ctx_.needs) ctx_.needs->resize(before);
    return Fail();
  }
  if (failed) {
    if (ctx_.needs) ctx_.needs->resize(before);
    return Fail();
  }
  if (ctx_.needs && ctx_.needs->size() > before) return Suspend();
  return true;
}

// The range's numbers, table by table over the cells in use only: a range
// written to the sheet's limits costs what the sheet holds, not its extent.
bool Evaluator::CollectNumbers(const CellRange& range, std::vector<double>* out) {
  // Tables past the sheet's last one are left out: on a sheet of 3 tables the loop stops at table
  // 2.
  int last = std::min<int>(RangeLastTable(range), ctx_.ws->table_count - 1);
  for (int t = range.first_table; t <= last; ++t) {
    CellRange part;
    if (!InUseOfTable(range, t, &part)) continue;
    HGLOBAL block;
    int32_t count = 0;
    if (!CollectRangeNumbers(ctx_.ws, part, &block, &count)) return Fail();
    // No block means that this table contributed no numbers, which is not an error.
    if (!block) continue;
    // The lock lasts only for this statement, so the block is unlocked again before it is freed
    // below.
    if (DataLock<const double> p(block); p) out->insert(out->end(), p.get(), p.get() + count);
    GlobalFree(block);
  }
  return true;
}

bool Evaluator::CountCells(const CellRange& range, double* out) {
  int32_t total = 0;
  int last = std::min<int>(RangeLastTable(range), ctx_.ws->table_count - 1);
  for (int t = range.first_table; t <= last; ++t) {
    CellRange part;
    if (!InUseOfTable(range, t, &part)) continue;
    int32_t count = 0;
    if (!RangeCountCells(ctx_.ws, part, &count)) return Fail();
    total += count;
  }
  *out = total;
  return true;
}

// Narrows the range to the part of table t that is in use and answers false when there is none, so
// callers skip that table.
bool Evaluator::InUseOfTable(const CellRange& range, int t, CellRange* part) const {
  int32_t r0, r1;
  int c0, c1;
  if (!RangeInUseOfTable(ctx_.ws, range, t, &r0, &r1, &c0, &c1)) return false;
  *part = CellRange{};
  part->first_table = static_cast<uint8_t>(t);
  part->table_count = 1;
  part->flags = range.flags;
  part->first_row = r0;
  part->row_count = r1 - r0 + 1;
  part->first_column = static_cast<int16_t>(c0);
  part->column_count = static_cast<int16_t>(c1 - c0 + 1);
  return true;
}

bool Evaluator::CallRange(uint16_t code, int argc) {
  bool two = IsTwoRangeFunctionCode(code);
  // The arguments fill the slots from base up to the depth. Call has made sure that there are that
  // many values and at least one.
  size_t base = depth_ - argc;
  if (!ctx_.ws) return Fail();
  const FormulaValue& first = stack_[base];
  const FormulaValue& last = stack_[depth_ - 1];
  // A two-range function takes its ranges from the first two arguments, a one-range function from
  // its last argument.
  if (two ? !(first.hasRange && argc >= 2 && stack_[base + 1].hasRange) : !last.hasRange) return Fail();
  CellRange x = two ? first.range : last.range;
  CellRange y = two ? stack_[base + 1].range : CellRange{};
  // A plain false keeps the status set by RangeReady, which may be a suspension. This check comes
  // before the cache lookup, so a stored result is not used while cells of the range are pending.
  if (!RangeReady(x) || (two && !RangeReady(y))) return false;
  double out = 0;
  std::string key;
  if (ctx_.rangeResults) {
    // The key is made of raw bytes: the function code, the ranges and a numeric third argument.
    // Equal cells with different range flags therefore get separate entries, which costs only a
    // repeated collection.
    key.assign(reinterpret_cast<const char*>(&code), sizeof code);
    key.append(reinterpret_cast<const char*>(&x), sizeof x);
    if (two) key.append(reinterpret_cast<const char*>(&y), sizeof y);
    if (two && argc >= 3 && stack_[base + 2].kind == kKindNumber)
      key.append(reinterpret_cast<const char*>(&stack_[base + 2].number), sizeof(double));
    auto hit = ctx_.rangeResults->find(key);
    if (hit != ctx_.rangeResults->end()) {
      // The arguments shrink to one value in the first slot: with depth 5 and 3 arguments, slots 2
      // to 4 are emptied, slot 2 takes the number and the depth becomes 3. An emptied slot is
      // already of the number kind.
      for (size_t i = base; i < depth_; ++i) stack_[i] = FormulaValue{};
      depth_ = base + 1;
      stack_[base].number = hit->second;
      return true;
    }
  }
  if (code == kFnCount) {
    if (!CountCells(x, &out)) return false;
  } else if (two) {
    std::vector<double> a, b;
    if (!CollectNumbers(x, &a) || !CollectNumbers(y, &b)) return false;
    // Stays 0 when the third argument is left out.
    double constraints = 0;
    if (argc >= 3) {
      const FormulaValue& k = stack_[base + 2];
      if (k.kind != kKindNumber) return Fail();
      constraints = k.number;
    }
    if (!TwoRangeStatistic(code, a.data(), a.size(), b.data(), b.size(), constraints, out)) return Fail();
  } else {
    std::vector<double> a;
    if (!CollectNumbers(x, &a)) return false;
    if (!OneRangeStatistic(code, a.data(), a.size(), out)) return Fail();
  }
  // Only a successful result gets this far, so failures are never cached.
  if (ctx_.rangeResults) ctx_.rangeResults->emplace(std::move(key), out);
  for (size_t i = base; i < depth_; ++i) stack_[i] = FormulaValue{};
  depth_ = base + 1;
  stack_[base].number = out;
  return true;
}

bool Evaluator::CallScalar(uint16_t code, int argc) {
  size_t base = depth_ - argc;
  // Both branches were evaluated before this record, as postfix order demands, so an error or a
  // pending cell in the branch not chosen still ends the run.
  if (code == kFnIf) {
    if (argc < 3) return Fail();
    if (stack_[base].kind != kKindNumber) {
      FormulaStatus(kMsgIncompatible);
      return Fail();
    }
    // The value is moved out before its slot is cleared, and it keeps its text and range. For the
    // arguments 1, 10, 20 the condition is not 0, so 10 is taken.
    FormulaValue chosen = std::move(stack_[base + (stack_[base].number != 0 ? 1 : 2)]);
    for (size_t i = base; i < depth_; ++i) stack_[i] = FormulaValue{};
    depth_ = base;
    return Push(std::move(chosen));
  }
  if (!IsScalarFunctionCode(code)) {
    FormulaStatus(kMsgUnsupported);
    return Fail();
  }
  // The argument count cannot exceed the depth, which is at most 32, so this array always has
  // room.
  double args[kMaxFunctionArgs];
  for (int i = 0; i < argc; ++i) {
    if (stack_[base + i].kind != kKindNumber) {
      FormulaStatus(kMsgIncompatible);
      return Fail();
    }
    args[i] = stack_[base + i].number;
  }
  double out = 0;
  ScalarResult r = CallScalarFunction(code, args, argc, out);
  if (r == ScalarResult::Unsupported) {
    FormulaStatus(kMsgUnsupported);
    return Fail();
  }
  if (r == ScalarResult::Failed) return Fail();
  for (size_t i = base; i < depth_; ++i) stack_[i] = FormulaValue{};
  depth_ = base;
  FormulaValue v;
  v.number = out;
  // A function without arguments adds a value instead of replacing some, so the result goes
  // through Push and its depth check.
  return Push(std::move(v));
}

bool Evaluator::Call(const uint8_t* payload, uint16_t length) {
  if (length < sizeof(FunctionCall)) return Fail();
  FunctionCall call = ReadCodeCall(payload);
  // Without this check the subtraction of the count from the unsigned depth would wrap around.
  if (call.argCount > depth_) return Fail();
  if (IsOneRangeFunctionCode(call.code) || IsTwoRangeFunctionCode(call.code)) {
    if (call.argCount == 0) return Fail();
    return CallRange(call.code, call.argCount);
  }
  return CallScalar(call.code, call.argCount);
}

EvalStatus Evaluator::Run(const uint8_t* code, uint32_t length, FormulaResult* result) {
  // A stop requested during an earlier run must not end this one before its first record.
  formula_pass::ClearStop();
  FormulaCodeReader reader(code, length);
  FormulaRecord rec;
  bool ok = true;
  while (ok && !formula_pass::StopRequested()) {
    if (FormulaPollAbort()) return EvalStatus::Aborted;
    // The end of the code is not a success: only the assign record delivers a result, and code
    // without one fails below.
    if (!reader.Next(rec)) break;
    switch (rec.op) {
      case kOpAdd: case kOpSubtract: case kOpMultiply: case kOpDivide: case kOpPower:
      case kOpLess: case kOpLessEqual: case kOpEqual: case kOpGreaterEqual: case kOpGreater:
      case kOpNotEqual: case kOpRangeJoin:
        ok = Binary(rec.op);
        break;
      case kOpMinusSign:
      case kOpPercent:
        ok = Unary(rec.op);
        break;
      case kOpText: {
        FormulaValue v;
        v.kind = kKindText;
        // The length comes from the record, as the stored text needs no terminator.
        v.text.assign(reinterpret_cast<const char*>(rec.payload), rec.length);
        ok = Push(std::move(v));
        break;
      }
      case kOpNumber: {
        if (rec.length < 8) {
          ok = Fail();
          break;
        }
        FormulaValue v;
        v.number = ReadCodeDouble(rec.payload);
        ok = Push(std::move(v));
        break;
      }
      case kOpReference: ok = PushCell(rec.payload, rec.length); break;
      case kOpFunction: ok = Call(rec.payload, rec.length); break;
      case kOpVariable: ok = PushVariable(rec.payload, rec.length); break;
      // Ends the run at once. Records after it are not read, and values still on the stack are
      // cleared by the destructor.
      case kOpAssign: {
        if (depth_ == 0) {
          FormulaStatus(kMsgMissingOperand);
          return EvalStatus::Failed;
        }
        FormulaValue& top = stack_[depth_ - 1];
        result->kind = top.kind;
        result->number = top.kind == kKindNumber ? top.number : 0;
        result->text = top.kind == kKindText ? std::move(top.text) : std::string();
        return EvalStatus::Ok;
      }
      default:
        break;  // marks, separators and unknown records carry no value
    }
  }
  // Failing handlers have already given whatever message they have; the one below is for code that
  // ended, or was stopped, before its assign record.
  if (!ok) return status_;
  FormulaStatus(kMsgMissingOperand);
  return EvalStatus::Failed;
}

}  // namespace

EvalStatus EvaluateFormulaCode(const EvalContext& ctx, const uint8_t* code, uint32_t codeLength,
                               const FormulaPosition* position, FormulaResult* result) {
  // Lets a caller pass no result and learn only the status.
  FormulaResult scratch;
  Evaluator e(ctx, position);
  return e.Run(code, codeLength, result ? result : &scratch);
}

bool StoreFormulaResult(Worksheet* ws, int table, int32_t row, int column, const FormulaResult& result) {
  if (result.kind == kFormulaText) return StoreCellEntry(ws, table, row, column, result.text.c_str(), kEntryText);
  return StoreCellEntry(ws, table, row, column, &result.number, kEntryNumber);
}

int EvalFormula(Worksheet* ws, const FormulaVariableTable* variables, int table, int32_t row, int column,
                const uint8_t* code, uint32_t codeLength, const FormulaPosition* position, double* numberOut,
                HGLOBAL* textOut, uint16_t* kindOut) {
  // The outputs are cleared first, so a caller finds 0 or an empty handle after a failure.
  if (numberOut) *numberOut = 0;
  if (textOut) *textOut = HGLOBAL();
  if (kindOut) *kindOut = 0;
  FormulaResult result;
  EvalStatus status;
  if (ws) {
    // Formula cells the code reads are computed first, then the code runs again.
    FormulaIndex index(ws);
    std::vector<CellAddress> needs;
    EvalContext ctx{ws, variables, &index, &needs};
    for (;;) {
      needs.clear();
      status = EvaluateFormulaCode(ctx, code, codeLength, position, &result);
      if (status != EvalStatus::Suspended) break;
      // The loop makes progress only if this leaves the listed cells evaluated or marked as
      // errors; a cell still pending would be asked for again.
      RecalcCells(ws, index, needs);
    }
  } else {
    // With no worksheet, references read as 0 and range functions fail.
    EvalContext ctx{nullptr, variables, nullptr, nullptr};
    status = EvaluateFormulaCode(ctx, code, codeLength, position, &result);
  }
  if (status != EvalStatus::Ok) return 0;
  if (kindOut) *kindOut = result.kind;
  // Text never goes to numberOut, which stays 0: without textOut it is stored in the cell if there
  // is a worksheet.
  if (result.kind == kFormulaText) {
    if (textOut) {
      // The block includes the terminator and passes to the caller, who has to free it.
      HGLOBAL h = GlobalAlloc(GHND, static_cast<DWORD>(result.text.size() + 1));
      DataLock<char> p(h);
      if (!p) {
        if (h) GlobalFree(h);
        NoMemoryMessage();
        return 0;
      }
      std::memcpy(p.get(), result.text.c_str(), result.text.size() + 1);
      *textOut = h;
    } else if (ws) {
      StoreFormulaResult(ws, table, row, column, result);
    }
  } else if (numberOut) {
    *numberOut = result.number;
  } else if (ws) {
    StoreFormulaResult(ws, table, row, column, result);
  }
  return 1;
}
