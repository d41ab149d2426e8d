/*
 * Passes number format lookups to the document's list, guarding against a null document.
 */
#include "chart/TextSeam.h"

#include "chart/ChartDoc.h"
#include "sheet/NumberFormat.h"

int DocGetNumberFormat(ChartDoc* doc, int index, NumberFormat* out) {
  return doc && NumberFormatListGet(doc->numberFormats, index, out);
}
