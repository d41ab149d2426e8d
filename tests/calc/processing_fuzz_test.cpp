// Every processing kind's worker over records of random bytes and small
// random worksheets (numbers, texts, blanks, infinities and NaN) from a
// fixed seed: each ends with a result or its message, never a fault, and
// frees what it allocates. The fields that set how much work a run does are
// kept small so that the runs stay short.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "calc/ProcessingKinds.h"
#include "calc/ProcessingParams.h"
#include "chart/CurveData.h"
#include "tests/calc/CalcTestSupport.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/Memory.h"
#include "win/user/MessageBox.h"

namespace {

constexpr int kKinds[] = {kProcContour,       kProcHistogram, kProcGridding,   kProcBoxWhisker,
                          kProcErrorBars,     kProcSort,      kProcRegression, kProcSurfaceRegression,
                          kProcInterpolation, kProcFft,       kProcTube};

void FillSheet(std::mt19937& rng, SheetFixture* sheet) {
  const double odd[] = {std::numeric_limits<double>::infinity(), std::nan(""), 0.0, -0.0, 1e300, -1e-300};
  for (int32_t r = 0; r < 6; ++r) {
    for (int c = 0; c < 5; ++c) {
      switch (rng() % 6) {
        case 0: break;
        case 1: sheet->SetText(r, c, "t"); break;
        case 2: sheet->Set(r, c, odd[rng() % 6]); break;
        default: sheet->Set(r, c, static_cast<double>(static_cast<int>(rng() % 21) - 10) / 2); break;
      }
    }
  }
}

// A range somewhere on or off the small sheet, open counts now and then.
CellRange RandomRange(std::mt19937& rng) {
  CellRange r{};
  r.first_table = static_cast<uint8_t>(rng() % 3 == 0 ? rng() % 4 : 0);
  r.table_count = rng() % 5 == 0 ? kOpenTables : 1;
  r.flags = static_cast<uint8_t>(rng());
  r.first_row = static_cast<int32_t>(rng() % 8) - 1;
  r.first_column = static_cast<int16_t>(rng() % 7 - 1);
  r.row_count = rng() % 4 == 0 ? kOpenRows : static_cast<int32_t>(rng() % 8);
  r.column_count = rng() % 4 == 0 ? kOpenColumns : static_cast<int16_t>(rng() % 6);
  return r;
}

// Random bytes, random ranges in the record's range slots, small work sizes.
void FillRecord(std::mt19937& rng, int kind, uint8_t* bytes, size_t size) {
  for (size_t k = 0; k < size; ++k) bytes[k] = static_cast<uint8_t>(rng());
  auto ranges = [&](size_t offset, int count) {
    for (int i = 0; i < count; ++i) {
      CellRange r = RandomRange(rng);
      std::memcpy(bytes + offset + 16 * i, &r, sizeof r);
    }
  };
  auto set = [&](size_t offset, auto value) { std::memcpy(bytes + offset, &value, sizeof value); };
  switch (kind) {
    case kProcContour:  // levels from -10 to 10 at most
      ranges(26, 3);
      set(0, static_cast<double>(static_cast<int>(rng() % 21) - 10));
      set(8, static_cast<double>(static_cast<int>(rng() % 21) - 10));
      set(16, (rng() % 2 ? 1 : -1) * (0.5 + rng() % 4));
      break;
    case kProcHistogram:
      ranges(44, 2);
      set(32, static_cast<int16_t>(rng() % 40 - 5));
      set(34, static_cast<int16_t>(rng() % 40 - 5));
      break;
    case kProcGridding:
      ranges(78, 3);
      set(70, static_cast<int32_t>(rng() % 12 - 2));
      set(74, static_cast<int16_t>(rng() % 12 - 2));
      break;
    case kProcBoxWhisker: ranges(58, 3); break;
    case kProcErrorBars: ranges(10, 2); break;
    case kProcSort: ranges(6, 5); break;
    case kProcRegression:
    case kProcSurfaceRegression:
      ranges(53, 3);
      set(40, static_cast<int32_t>(rng() % 30 - 3));
      set(44, static_cast<int16_t>(rng() % 30 - 3));
      if (kind == kProcSurfaceRegression)
        bytes[46] = 6;
      else
        bytes[46] = static_cast<uint8_t>(rng() % 9);
      break;
    case kProcInterpolation:
      ranges(8, 2);
      set(0, static_cast<int32_t>(rng() % 60 - 5));
      break;
    case kProcFft:
      ranges(8, 3);
      set(4, static_cast<int32_t>(rng() % 40 - 10));
      break;
    case kProcTube:
      ranges(24, 4);
      set(2, static_cast<int16_t>(rng() % 16 - 2));
      break;
  }
}

TEST(ProcessingWorkers, RandomRecordsOverRandomSheetsEndCleanly) {
  RegisterCurveData();
  std::mt19937 rng(2026);
  for (int kind : kKinds) {
    SCOPED_TRACE(kind);
    for (int round = 0; round < 60; ++round) {
      SheetFixture source, out;
      FillSheet(rng, &source);
      const size_t size = ProcessingRecordSize(kind);
      HGLOBAL record = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
      ASSERT_TRUE(record);
      FillRecord(rng, kind, DataLock<uint8_t>(record).get(), size);
      AnswerBoxesWith(rng() % 2 ? IDOK : IDCANCEL);
      RunProcessingWorker(kind, HGLOBAL(), record, source.ws, out.ws);
      GlobalFree(record);
    }
  }
  AnswerBoxesWith(IDOK);
  ClearShown();
}

}  // namespace
