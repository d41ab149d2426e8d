// Opening an older chart file of one graph with n curves (up to 100) on one
// data file of 1,000 rows: the time per curve should stay flat.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/Headless.h"
#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "docio/DocumentFile.h"
#include "win/kernel/HostPath.h"

namespace {

constexpr int kRows = 1000;

// Builds a file image by appending; each method returns the object itself so that fields chain in
// file order. The string may hold zero bytes, so its size, not a terminator, marks the end.
struct Bytes {
  std::string b;
  Bytes& U16(int v) { return b += char(v & 0xFF), b += char((v >> 8) & 0xFF), *this; }
  Bytes& D(double v) {
    char raw[8];
    std::memcpy(raw, &v, 8);
    return b.append(raw, 8), *this;
  }
  Bytes& Text(const std::string& t) { return b += t, b += '\0', *this; }
  Bytes& View() {
    D(1000).D(1000).D(1000).D(1000).D(1000);
    // Ones fall at 0, 4 and 8, the diagonal of a 3 x 3 identity matrix. With the five values
    // before it a view takes 14 * 8 = 112 bytes.
    for (int i = 0; i < 9; ++i) D(i % 4 == 0 ? 1 : 0);
    return *this;
  }
};

// Version 3.0, a heading, one graph of type 2 with two axes' records, and
// `curves` curves reading columns of SALES.DAT.
std::string ChartFile(int curves) {
  Bytes f;
  f.D(3.0).Text("BENCH").b += std::string(14, '\0');
  f.U16(1).U16(0).View();
  for (int w : {2, 1, 1, 15, 0x0900, 1, 0, 1, 0, 0, 0, 0}) f.U16(w);
  f.Text("1").Text("").Text("").View();
  // The explicit length 4 and the added zero make five bytes per entry. The second escape ends
  // before X because X is no hex digit.
  for (int t = 0; t < 3; ++t) f.b += std::string("\x01\x01X\x07", 4) + '\0';
  for (int a = 0; a < 3; ++a) {
    std::string r(86, '\0');
    const double end = 100, step = 10;
    // Each record is 86 bytes, zero except for two doubles at offsets 62 and 70.
    std::memcpy(&r[62], &end, 8);
    std::memcpy(&r[70], &step, 8);
    f.b += r;
  }
  f.U16(curves);
  for (int c = 0; c < curves; ++c) {
    Bytes body;
    // The second column named cycles through C2 to C9, so curve 8 is back at C2; all lie within
    // the data file's ten columns.
    body.Text("SALES/C1/C" + std::to_string(2 + c % 8)).Text("Curve").U16(0).U16(1).U16(0).U16(c % 15).U16(9);
    body.Text("").U16(0xFFFF).U16(0).b += std::string(2, '\0');
    body.U16(0).U16(0).U16(0).U16(0);
    // The length word is two more than the body, which covers the word itself: curve 0 has a
    // 43-byte body and is stored with 45.
    f.U16(int(body.b.size()) + 2).b += body.b;
  }
  return f.b;
}

std::string DataFile() {
  // The first line gives the row and column counts, "1000 10"; the rows follow, with a space after
  // every number.
  std::string out = std::to_string(kRows) + " 10\r\n";
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < 10; ++c) out += std::to_string(r * 0.5 + c) + " ";
    out += "\r\n";
  }
  return out;
}

void BM_OpenOlderChart(benchmark::State& state) {
  StartHeadlessOnce();
  RegisterCurveRoles();
  const std::string dir = "/tmp/qdv-bench-older-" + std::to_string(getpid());
  std::string cwd(4096, '\0');
  // The buffer keeps its full 4096 characters, but c_str() is read only up to the zero that getcwd
  // wrote, so it serves for the way back.
  if (!getcwd(cwd.data(), cwd.size())) cwd = "/";
  // Clears an empty folder left under this name, which would make mkdir fail.
  std::remove(dir.c_str());
  // The run moves into the folder because the files below are written by bare name, and the curves
  // name SALES without a folder.
  if (::mkdir(dir.c_str(), 0700) != 0 || ::chdir(dir.c_str()) != 0) state.SkipWithError("no folder");
  std::ofstream("SALES.DAT", std::ios::binary) << DataFile();
  std::ofstream("BENCH.CHT", std::ios::binary) << ChartFile(int(state.range(0)));
  const std::string dos = win::HostPath::ToDos(dir + "/BENCH.CHT");
  for (auto _ : state) {
    ChartDoc* doc = NewChartDoc(nullptr, 0);
    if (!ReadDocument(doc, dos.c_str())) state.SkipWithError("open failed");
    DocDeleteContents(doc);
    delete doc;
  }
  // Items are curves, so the rate can be compared between 1, 10 and 100 curves.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::remove((dir + "/SALES.DAT").c_str());
  std::remove((dir + "/BENCH.CHT").c_str());
  // The files are deleted and the working folder restored first, since rmdir needs an empty
  // folder.
  if (::chdir(cwd.c_str()) != 0) return;
  ::rmdir(dir.c_str());
}

BENCHMARK(BM_OpenOlderChart)->RangeMultiplier(10)->Range(1, 100)->Unit(benchmark::kMillisecond);

}  // namespace
