/*
 * Keeps one set of default records in a function-local static, filled on first use;
 * FillDefaultRecords refills that same object, so references already handed out stay valid.
 */
#include "dialogs/DefaultRecords.h"

namespace {

void Fill(DefaultRecords* r) {
  DefaultLineStyleRecord(&r->line);
  DefaultFillStyleRecord(&r->fill);
  InitDefaultFont(&r->font);
  InitTextColorRecord(&r->textColor);
  InitCharFormat(&r->charFormat);
  InitParagraphFormat(&r->paragraph);
}

DefaultRecords& Records() {
  static DefaultRecords records = [] {
    DefaultRecords r;
    Fill(&r);
    return r;
  }();
  return records;
}

}  // namespace

const DefaultRecords& AppDefaultRecords() { return Records(); }

void FillDefaultRecords() { Fill(&Records()); }
