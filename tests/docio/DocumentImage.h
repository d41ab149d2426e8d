// A document's saved image as bytes, for checking that something left a
// document exactly as it was.
#pragma once

#include <string>

#include "chart/ChartDoc.h"
#include "docio/DocumentFile.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

inline std::string DocumentImage(ChartDoc* doc) {
  int32_t size = 0;
  HGLOBAL block = SerializeDocument(doc, &size);
  if (!block) return "";
  std::string out;
  {
    DataLock<const char> bytes(block);
    out.assign(bytes.get(), static_cast<size_t>(size));
  }
  GlobalFree(block);
  return out;
}
