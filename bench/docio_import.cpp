// Reading DIF, Lotus WK1 and Excel BIFF4 files of n cells (1,000 columns wide) into a
// worksheet: the time per cell should stay flat as n grows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench/Headless.h"
#include "docio/SheetImport.h"
#include "sheet/Worksheet.h"
#include "win/kernel/HostPath.h"

namespace {

// With this width the benchmark sizes give 10, 100 and 1,000 rows, so both row and column numbers
// fit the 16-bit fields below.
constexpr int kColumns = 1000;

// Low byte first: 1000 is 0x03E8 and becomes E8 03. Bits above the sixteenth are dropped, so
// values must stay under 65536.
std::string U16(int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
// The length word counts the body only, not the four bytes of opcode and length, and limits a body
// to 65535 bytes.
std::string Rec(int opcode, const std::string& body) { return U16(opcode) + U16(int(body.size())) + body; }

std::string DifFile(int64_t cells) {
  const int64_t rows = cells / kColumns;
  // An empty title: the rows are the tuples.
  std::string out = "TABLE\n0,1\n\"\"\nVECTORS\n0," + std::to_string(kColumns) + "\n\"\"\nTUPLES\n0," +
                    std::to_string(rows) + "\n\"\"\nDATA\n0,0\n\"\"\n";
  for (int64_t r = 0; r < rows; ++r) {
    out += "-1,0\r\nBOT\r\n";
    // Each number takes two lines, the value and then V. Row 1, column 2 is written as 0,2.500000,
    // since to_string gives six decimals.
    for (int c = 0; c < kColumns; ++c) out += "0," + std::to_string(r * 0.5 + c) + "\r\nV\r\n";
  }
  return out + "-1,0\nEOD\n";
}

std::string Wk1File(int64_t cells) {
  const int64_t rows = cells / kColumns;
  std::string out = Rec(0x00, U16(0x0406)) + Rec(0x06, U16(0) + U16(0) + U16(kColumns) + U16(int(rows)));
  for (int64_t r = 0; r < rows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      double v = r * 0.5 + c;
      std::string d(8, '\0');
      // The double is copied as it lies in memory, so the file has the low-byte-first order of the
      // format only on a little-endian host.
      std::memcpy(d.data(), &v, 8);
      // The body is 1 + 2 + 2 + 8 = 13 bytes, with the column ahead of the row; the BIFF4 cell
      // below puts the row first.
      out += Rec(0x0E, std::string(1, '\x02') + U16(c) + U16(int(r)) + d);
    }
  return out + Rec(0x01, "");
}

// Every cell a NUMBER whose XF names a plain "0.00" format.
std::string Biff4File(int64_t cells) {
  const int64_t rows = cells / kColumns;
  // The format text is preceded by its length, 4, in a single byte. Format and XF come before the
  // cells, which refer to the XF by index 0.
  std::string out = Rec(0x0409, U16(0) + U16(0x10) + U16(0)) + Rec(0x041E, U16(0) + char(4) + "0.00") +
                    Rec(0x0443, std::string(12, '\0')) +
                    Rec(0x0200, U16(0) + U16(int(rows)) + U16(0) + U16(kColumns) + U16(0));
  for (int64_t r = 0; r < rows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      double v = r * 0.5 + c;
      std::string d(8, '\0');
      std::memcpy(d.data(), &v, 8);
      out += Rec(0x0203, U16(int(r)) + U16(c) + U16(0) + d);
    }
  return out + Rec(0x000A, "");
}

// Shared body of the three benchmarks: `make` builds the file image for a cell count, and `import`
// reads the file into a sheet and returns zero on failure.
void Run(benchmark::State& state, std::string (*make)(int64_t), int (*import)(const char*, Worksheet*),
         const char* name) {
  StartHeadlessOnce();
  // The process id and the suffix keep concurrent runs and the three formats from sharing a file.
  const std::string host = "/tmp/qdv-bench-" + std::to_string(getpid()) + name;
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the first import opens it.
  std::ofstream(host, std::ios::binary) << make(state.range(0));
  const std::string dos = win::HostPath::ToDos(host);
  for (auto _ : state) {
    Worksheet* ws = WorksheetCreate("", kNoDataFile, 1);
    // The error does not leave the loop body, so the sheet is still deleted in this pass.
    if (!import(dos.c_str(), ws)) state.SkipWithError("import failed");
    WorksheetDelete(ws);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::remove(host.c_str());
}

void BM_ImportDif(benchmark::State& state) { Run(state, DifFile, ImportDifFile, ".dif"); }
void BM_ImportWk1(benchmark::State& state) { Run(state, Wk1File, ImportLotusFile, ".wk1"); }
void BM_ImportBiff4(benchmark::State& state) { Run(state, Biff4File, ImportExcelFile, ".xls"); }

BENCHMARK(BM_ImportDif)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportWk1)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportBiff4)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);

}  // namespace
