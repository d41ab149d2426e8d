/*
 * Keeps a function plot's variables and formulas and stores them as one block: a FunctionRecord,
 * the variable section, then the formula section. Formulas reach their variables by index, both as
 * targets and inside compiled code, so the order of the variable table must not change while
 * formulas exist. CompileFunctionFormula compiles text against that table and may add variables to
 * it. ReadFunctionDefinition reads the variables before the formulas, since stored code is checked
 * against them. CloneFunctionPlot copies a plot by writing it to memory and reading it back.
 */
#include "calc/FunctionPlot.h"

#include <cstring>

#include "calc/FormulaCode.h"
#include "calc/FormulaError.h"
#include "calc/FormulaParser.h"
#include "calc/FormulaText.h"
#include "res/ssdlg.h"
#include "win/base.h"

namespace {

#pragma pack(push, 1)
// The start of the stored block, packed so that the layout has no gaps. The names hold at most 127
// and 255 characters before their NUL; variableBytes and formulaBytes are the full sizes of the
// two sections that follow.
struct FunctionRecord {
  uint32_t total;
  char worksheetName[128];
  char name[256];
  uint16_t kind;
  uint16_t id;
  double firstMin, firstMax, secondMin, secondMax;
  uint8_t reserved1[16];
  int32_t firstCount, secondCount;
  uint8_t reserved2[4];
  uint16_t flags;
  int32_t variableCount;
  int32_t variableBytes;
  int32_t formulaCount;
  int32_t formulaBytes;
  int16_t worksheetIndex;
  uint8_t reserved3[62];
};
// The reader uses only the flags from here; the count and size it goes by are those in
// FunctionRecord.
struct VariableHeader {
  uint32_t bytes;
  uint16_t count;
  uint16_t flags;
  uint8_t reserved[8];
};
struct VariableRecord {
  uint16_t flags;
  double value;
  uint8_t reserved1;
  char name[117];
  uint8_t reserved2[8];
};
// bytes covers the header and everything up to the next record, payload only the part in use, so a
// record may be longer than its payload needs.
struct FormulaHeader {
  uint32_t bytes;
  uint16_t flags;
  int16_t target;
  uint32_t payload;
  uint8_t reserved[4];
};
#pragma pack(pop)
// The sizes are part of the stored format: the fields add up to 534, 16, 136 and 16 bytes, so a
// new field has to take its room from a reserved one.
static_assert(sizeof(FunctionRecord) == kFunctionRecordSize);
static_assert(sizeof(VariableHeader) == kVariableHeaderSize);
static_assert(sizeof(VariableRecord) == kVariableRecordSize);
static_assert(sizeof(FormulaHeader) == kFormulaHeaderSize);

constexpr uint16_t kPayloadIsCode = 0x01;

bool SameName(const std::string& a, const char* b, bool caseSensitive) {
  return caseSensitive ? a == b : strcasecmp(a.c_str(), b) == 0;
}

// Copies a string into a fixed field, always NUL-terminated.
template <size_t N>
void PutName(char (&field)[N], const std::string& s) {
  // No NUL is written here: the callers zero the record first, and copying at most N - 1 bytes
  // leaves the last one zero.
  const size_t n = std::min(s.size(), N - 1);
  std::memcpy(field, s.data(), n);
}

// The text of a fixed field up to its NUL; false when it has none.
template <size_t N>
bool TakeName(const char (&field)[N], std::string* s) {
  const void* nul = std::memchr(field, '\0', N);
  if (!nul) return false;
  s->assign(field, static_cast<const char*>(nul));
  return true;
}

bool Take(PlotBytes* in, void* out, size_t n) {
  // With too few bytes left nothing moves: in->next and out stay as they were.
  if (static_cast<size_t>(in->end - in->next) < n) return false;
  std::memcpy(out, in->next, n);
  in->next += n;
  return true;
}

// The bytes a formula is stored with: its code when compiled, else its text
// with the NUL.
const void* FormulaPayload(const CFunctionFormula& f, uint32_t* length, bool* isCode) {
  *isCode = f.code && f.codeLength;
  if (*isCode) {
    *length = f.codeLength;
    // The lock stays held for the writer, which must release it after use; the text below is lent
    // from the formula and needs no release.
    return GlobalLock(f.code);
  }
  *length = static_cast<uint32_t>(f.text.size() + 1);
  return f.text.c_str();
}

int32_t FormulaSectionBytes(const CFunctionPlot& plot) {
  int32_t bytes = 0;
  // Must choose between code and text just as FormulaPayload does, or the total would not match
  // what is written. Code of 28 bytes and the text "=x" take 16 + 28 and 16 + 3, together 63.
  for (const auto& f : plot.formulas)
    bytes += kFormulaHeaderSize + static_cast<int32_t>(f->code && f->codeLength ? f->codeLength : f->text.size() + 1);
  return bytes;
}

// The section's size is kept in 32 bits: a 16-bit product breaks the file
// beyond 481 variables.
int32_t VariableSectionBytes(const CVariableTable& table) {
  return kVariableHeaderSize + kVariableRecordSize * static_cast<int32_t>(table.variables.size());
}

int WriteVariableTable(PlotStreamWrite write, void* stream, int flags, const CVariableTable& table) {
  VariableHeader h{};
  h.bytes = static_cast<uint32_t>(VariableSectionBytes(table));
  h.count = static_cast<uint16_t>(table.variables.size());
  h.flags = table.flags & CVariableTable::kCaseSensitive;
  if (!write(stream, &h, sizeof h, flags)) return 0;
  for (const CFormulaVariable& v : table.variables) {
    VariableRecord r{};
    r.flags = v.flags & (CFormulaVariable::kHasValue | CFormulaVariable::kUsed);
    r.value = (v.flags & CFormulaVariable::kHasValue) ? v.value : 0.0;
    PutName(r.name, v.name);
    if (!write(stream, &r, sizeof r, flags)) return 0;
  }
  return 1;
}

int WriteFormulaList(PlotStreamWrite write, void* stream, int flags, const CFunctionPlot& plot) {
  for (const auto& f : plot.formulas) {
    FormulaHeader h{};
    bool isCode = false;
    const void* payload = FormulaPayload(*f, &h.payload, &isCode);
    h.bytes = kFormulaHeaderSize + h.payload;
    h.flags = isCode ? kPayloadIsCode : 0;
    h.target = f->target;
    const bool ok = write(stream, &h, sizeof h, flags) && write(stream, payload, h.payload, flags);
    // Unlocked before the result is tested, so that a failed write does not leave the block
    // locked.
    if (isCode) GlobalUnlock(f->code);
    if (!ok) return 0;
  }
  return 1;
}

// An existing variable of the name keeps its value.
bool ReadVariableTable(PlotBytes* in, int32_t count, int32_t bytes, CVariableTable* table) {
  if (count < 0 || bytes < kVariableHeaderSize || in->end - in->next < bytes) return false;
  // Records are read from the section alone: a count too high for it fails in Take instead of
  // running on into the formulas, and the input moves by the whole section whatever part is used.
  PlotBytes section{in->next, in->next + bytes};
  in->next += bytes;
  VariableHeader h;
  if (!Take(&section, &h, sizeof h)) return false;
  // Set before the records are read, because FindVariable compares names by this flag.
  table->flags = (table->flags & ~CVariableTable::kCaseSensitive) | (h.flags & CVariableTable::kCaseSensitive);
  for (int32_t i = 0; i < count; ++i) {
    VariableRecord r;
    if (!Take(&section, &r, sizeof r)) return false;
    std::string name;
    if (!TakeName(r.name, &name)) return false;
    if (FindVariable(table, name.c_str()) >= 0) continue;
    CFormulaVariable v;
    v.flags = r.flags & (CFormulaVariable::kHasValue | CFormulaVariable::kUsed);
    v.value = (v.flags & CFormulaVariable::kHasValue) ? r.value : 0.0;
    v.name = std::move(name);
    // Record order becomes index order, which the formulas rely on; that holds for a table that
    // starts empty and records without repeated names.
    table->variables.push_back(std::move(v));
    table->flags |= CVariableTable::kChanged;
  }
  return true;
}

// Code from a file is checked before use and must name only variables of
// the table; its text is made again from it.
bool ReadFormulaRecord(PlotBytes* section, CFunctionPlot* plot, CFunctionFormula* f) {
  FormulaHeader h;
  if (!Take(section, &h, sizeof h)) return false;
  // The size is compared with the header first because the subtraction is unsigned and would wrap.
  // With bytes 60 and payload 28, 44 bytes follow the header, and the last 16 are skipped.
  if (h.payload == 0 || h.bytes < kFormulaHeaderSize || h.bytes - kFormulaHeaderSize < h.payload ||
      static_cast<size_t>(section->end - section->next) < h.bytes - kFormulaHeaderSize)
    return false;
  const uint8_t* payload = section->next;
  section->next += h.bytes - kFormulaHeaderSize;
  f->target = h.target;
  if (!(h.flags & kPayloadIsCode)) {
    const void* nul = std::memchr(payload, '\0', h.payload);
    if (!nul) return false;
    f->text.assign(reinterpret_cast<const char*>(payload), static_cast<const char*>(nul));
    return true;
  }
  if (h.payload > 0xFFFF || !ValidateFormulaCode(payload, h.payload)) return false;
  // Rebuilding the text also tests the variable indexes, as GetVariableName fails for one outside
  // the table.
  HGLOBAL text = FormulaCodeToText(nullptr, nullptr, payload, h.payload, &plot->variables);
  if (!text) return false;
  if (const char* t = static_cast<const char*>(GlobalLock(text))) f->text = t;
  GlobalUnlock(text);
  GlobalFree(text);
  f->code = GlobalAlloc(GMEM_MOVEABLE, h.payload);
  if (!f->code) return false;
  std::memcpy(GlobalLock(f->code), payload, h.payload);
  GlobalUnlock(f->code);
  f->codeLength = static_cast<uint16_t>(h.payload);
  return true;
}

bool ReadFormulaList(PlotBytes* in, int32_t count, int32_t bytes, CFunctionPlot* plot) {
  if (count < 0 || bytes < 0 || in->end - in->next < bytes) return false;
  PlotBytes section{in->next, in->next + bytes};
  in->next += bytes;
  for (int32_t i = 0; i < count; ++i) {
    auto f = std::make_unique<CFunctionFormula>();
    f->document = plot->document;
    if (!ReadFormulaRecord(&section, plot, f.get())) return false;
    // Formulas read before a failing one stay in the plot, so the caller has to drop or reset it
    // on failure.
    plot->formulas.push_back(std::move(f));
  }
  return true;
}

}  // namespace

CFunctionFormula::~CFunctionFormula() {
  if (code) GlobalFree(code);
}

CFunctionPlot::CFunctionPlot() { ResetFunctionPlot(this); }

int CVariableTable::FindOrAddVariable(const std::string& name, CFormulaError* error) {
  // The :: is needed: inside the class the plain name finds the member, which takes other
  // arguments.
  return ::FindOrAddVariable(name.c_str(), static_cast<int>(name.size()), error, this);
}

bool CVariableTable::GetVariable(int index, double* value, bool* wasSet) const {
  return GetPlotVariableValue(index, value, wasSet, this) != 0;
}

bool CVariableTable::GetVariableName(int index, std::string* name) const {
  return ::GetVariableName(index, name, this) != 0;
}

int FindVariable(const CVariableTable* table, const char* name) {
  const bool exact = table->flags & CVariableTable::kCaseSensitive;
  for (size_t i = 0; i < table->variables.size(); ++i)
    if (SameName(table->variables[i].name, name, exact)) return static_cast<int>(i);
  return -1;
}

int FindOrAddVariable(const char* name, int length, CFormulaError* error, CVariableTable* table) {
  if (length < 0 || length > kMaxPlotVariableName) {
    if (error) ReportFormulaError(error, IDS_ERR_NAME_TOO_LONG);
    return -1;
  }
  const std::string key(name, static_cast<size_t>(length));
  const int found = FindVariable(table, key.c_str());
  if (found >= 0) return found;
  CFormulaVariable v;
  v.name = key;
  table->variables.push_back(std::move(v));
  table->flags |= CVariableTable::kChanged;
  return static_cast<int>(table->variables.size() - 1);
}

namespace {
// The pointer holds only until a variable is added, since the vector may then move its elements.
CFormulaVariable* At(int index, CVariableTable* table) {
  if (index < 0 || static_cast<size_t>(index) >= table->variables.size()) return nullptr;
  return &table->variables[static_cast<size_t>(index)];
}
const CFormulaVariable* At(int index, const CVariableTable* table) {
  return At(index, const_cast<CVariableTable*>(table));
}
}  // namespace

int SetVariableValue(int index, double value, CVariableTable* table) {
  CFormulaVariable* v = At(index, table);
  if (!v) return 0;
  v->value = value;
  v->flags |= CFormulaVariable::kHasValue;
  return 1;
}

int SetVariableUsed(int index, bool used, CVariableTable* table) {
  CFormulaVariable* v = At(index, table);
  if (!v) return 0;
  v->flags = used ? (v->flags | CFormulaVariable::kUsed) : (v->flags & ~CFormulaVariable::kUsed);
  return 1;
}

int GetPlotVariableValue(int index, double* value, bool* hasValue, const CVariableTable* table) {
  const CFormulaVariable* v = At(index, table);
  if (!v) return 0;
  *hasValue = v->flags & CFormulaVariable::kHasValue;
  *value = *hasValue ? v->value : 0.0;
  return 1;
}

int GetVariableName(int index, std::string* name, const CVariableTable* table) {
  const CFormulaVariable* v = At(index, table);
  // Unlike GetPlotVariableValue, which leaves its outputs alone for an unknown index, this empties
  // the name.
  name->assign(v ? v->name : std::string());
  return v != nullptr;
}

void ClearVariableTable(CVariableTable* table) { table->variables.clear(); }

int CompileFunctionFormula(const char* text, ChartDoc* doc, CVariableTable* table, CFormulaError* error,
                           CFunctionFormula* formula) {
  // The old code goes first: after a failed compile the formula has its text but no code, and is
  // then stored as text.
  if (formula->code) GlobalFree(formula->code);
  formula->code = HGLOBAL();
  formula->codeLength = 0;
  formula->document = doc;
  std::string line(text, std::strcspn(text, "\r"));
  const size_t eq = line.find('=');
  // Anything before the first '=' is dropped and a missing '=' is added: "y=x+1" and "x+1" both
  // give "=x+1".
  formula->text = eq == std::string::npos ? "=" + line : line.substr(eq);
  CellRange target{};
  uint16_t length = 0;
  HGLOBAL code = ParseFormula(nullptr, table, formula->text.c_str(), 0, &target, &length, error);
  if (!code) return 0;
  formula->code = code;
  formula->codeLength = length;
  return 1;
}

int AddFunctionFormula(const char* variable, const char* text, bool* compiled, CFormulaError* error,
                       CFunctionPlot* plot) {
  int target = -1;
  if (variable) {
    target = FindOrAddVariable(variable, static_cast<int>(std::strlen(variable)), error, &plot->variables);
    if (target < 0) return 0;
  }
  auto f = std::make_unique<CFunctionFormula>();
  f->target = static_cast<int16_t>(target);
  *compiled = CompileFunctionFormula(text, plot->document, &plot->variables, error, f.get()) != 0;
  // Added even when it did not compile, which only *compiled tells; 0 is returned just for a
  // refused target variable.
  plot->formulas.push_back(std::move(f));
  return 1;
}

CFunctionFormula* FindFormulaForVariable(int index, const CFunctionPlot* plot) {
  for (const auto& f : plot->formulas)
    if (f->target == index) return f.get();
  return nullptr;
}

void SetFormulaListDocument(ChartDoc* doc, CFunctionPlot* plot) {
  plot->document = doc;
  for (auto& f : plot->formulas) f->document = doc;
}

void ResetFunctionPlot(CFunctionPlot* plot) {
  plot->worksheetName.clear();
  plot->name.clear();
  plot->kind = 0;
  ClearVariableTable(&plot->variables);
  // Destroys the formulas and with them their code blocks; plot->document is left as it is.
  plot->formulas.clear();
  plot->firstMin = plot->secondMin = 1.0;
  plot->firstMax = plot->secondMax = 100.0;
  plot->firstCount = plot->secondCount = 25;
  plot->flags = CFunctionPlot::kDefault;
  plot->id = 0;
  plot->worksheetIndex = -1;
}

int WriteFunctionDefinition(PlotStreamWrite write, void* stream, int32_t* size, int flags, const CFunctionPlot* plot) {
  FunctionRecord r{};
  PutName(r.worksheetName, plot->worksheetName);
  PutName(r.name, plot->name);
  r.kind = plot->kind;
  r.id = plot->id;
  r.firstMin = plot->firstMin;
  r.firstMax = plot->firstMax;
  r.secondMin = plot->secondMin;
  r.secondMax = plot->secondMax;
  r.firstCount = plot->firstCount;
  r.secondCount = plot->secondCount;
  r.flags = plot->flags & CFunctionPlot::kStoredFlags;
  r.variableCount = static_cast<int32_t>(plot->variables.variables.size());
  r.variableBytes = VariableSectionBytes(plot->variables);
  r.formulaCount = static_cast<int32_t>(plot->formulas.size());
  r.formulaBytes = FormulaSectionBytes(*plot);
  r.worksheetIndex = plot->worksheetIndex;
  // Three variables take 16 + 3 * 136 = 424 bytes; with 63 bytes of formulas the total is 534 +
  // 424 + 63 = 1021.
  r.total = static_cast<uint32_t>(kFunctionRecordSize + r.variableBytes + r.formulaBytes);
  *size = static_cast<int32_t>(r.total);
  // Asked only to count, with the two low bits clear, the function has set *size and writes
  // nothing.
  if (flags & kPlotStreamCount && !(flags & 3)) return 1;
  return write(stream, &r, sizeof r, flags) && WriteVariableTable(write, stream, flags, plot->variables) &&
         WriteFormulaList(write, stream, flags, *plot);
}

int ReadFunctionDefinition(PlotBytes* in, int32_t* size, CFunctionPlot* plot) {
  FunctionRecord r;
  if (!Take(in, &r, sizeof r)) return 0;
  *size = static_cast<int32_t>(r.total);
  if (!TakeName(r.worksheetName, &plot->worksheetName) || !TakeName(r.name, &plot->name) || r.kind > 3 ||
      r.firstCount < 0 || r.secondCount < 0)
    return 0;
  plot->kind = r.kind;
  plot->id = r.id;
  plot->worksheetIndex = r.worksheetIndex;
  plot->firstMin = r.firstMin;
  plot->firstMax = r.firstMax;
  plot->secondMin = r.secondMin;
  plot->secondMax = r.secondMax;
  plot->firstCount = r.firstCount;
  plot->secondCount = r.secondCount;
  plot->flags = static_cast<uint8_t>(r.flags & CFunctionPlot::kStoredFlags);
  // Older writers kept the variable section's size in 16 bits.
  const int64_t rest = int64_t{r.total} - kFunctionRecordSize - r.variableBytes - r.formulaBytes;
  // rest is whatever the total holds beyond the record and its sections, and is skipped at the
  // end: a total of 1031 with sections of 424 and 63 leaves 10. The sum is made in 64 bits so that
  // stored values cannot overflow it.
  if (rest < 0 || in->end - in->next < rest + r.variableBytes + r.formulaBytes) return 0;
  if (!ReadVariableTable(in, r.variableCount, r.variableBytes, &plot->variables) ||
      !ReadFormulaList(in, r.formulaCount, r.formulaBytes, plot))
    return 0;
  in->next += rest;
  return 1;
}

namespace {
int StringWriter(void* stream, const void* buffer, long length, int) {
  static_cast<std::string*>(stream)->append(static_cast<const char*>(buffer), static_cast<size_t>(length));
  return 1;
}
}  // namespace

CFunctionPlot* CloneFunctionPlot(ChartDoc* doc, const CFunctionPlot* plot) {
  std::string bytes;
  int32_t size = 0;
  auto copy = std::make_unique<CFunctionPlot>();
  // Flag 1 sets one of the two low bits, so the bytes are written and not just counted.
  if (WriteFunctionDefinition(StringWriter, &bytes, &size, 1, plot)) {
    // Set before reading, because ReadFormulaList hands plot->document to each formula; the stored
    // bytes do not hold it.
    copy->document = doc ? doc : plot->document;
    PlotBytes in{reinterpret_cast<const uint8_t*>(bytes.data()),
                 reinterpret_cast<const uint8_t*>(bytes.data()) + bytes.size()};
    ResetFunctionPlot(copy.get());
    if (ReadFunctionDefinition(&in, &size, copy.get())) return copy.release();
  }
  return nullptr;
}
