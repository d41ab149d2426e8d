/*
 * Runs a table of file names through the lookups of type number and window kind, then turns two
 * type numbers back into extensions. A name without a known final extension gives type -1 and kind
 * 0.
 */
#include "shell/FileTypes.h"

#include <gtest/gtest.h>

namespace {

// The final extension decides, without case; an extension text elsewhere in
// the name does not.
TEST(FileTypes, FinalExtensionWithoutCase) {
  // Kind 0 alone does not mean an unknown file: "report.wq1" has type 9 but no window kind.
  struct Case { const char* name; int type; int kind; };
  const Case cases[] = {
      {"C:\\DATA\\SALES.QDX", 14, kChartWindowKind}, {"Old Sales.zgx", 5, kChartWindowKind},
      {"table.Dat", 0, kSheetWindowKind},           {"a.qdx.bak", -1, 0},
      {"C:\\X.DAT\\NOTES", -1, 0},                  {"report.wq1", 9, 0},
      {"g.grf", 12, 0},                             {"noext", -1, 0},
      {"book.wk1", 3, kSheetWindowKind},            {".DATA", -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileTypeOfName(c.name), c.type) << c.name;
    EXPECT_EQ(FileKindOfName(c.name), c.kind) << c.name;
  }
  char ext[8];
  // Type 7 has no extension to give, and the buffer must then hold an empty string.
  TypeExtension(ext, sizeof ext, 7);
  EXPECT_STREQ(ext, "");
  TypeExtension(ext, sizeof ext, 11);
  EXPECT_STREQ(ext, ".ZG1");
}

}  // namespace
