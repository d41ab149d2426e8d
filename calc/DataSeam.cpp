/*
 * Keeps one slot table, built at the first call so that start-up code can fill it in any order,
 * and tests slot and handle before calling through.
 */
#include "calc/DataSeam.h"

DataVariableServices& AppDataVariableServices() {
  static DataVariableServices services;
  return services;
}

Worksheet* DataDocWorksheet(ChartDoc* doc, int index) {
  auto sheet_of = AppDataVariableServices().docWorksheet;
  return sheet_of && doc ? sheet_of(doc, index) : nullptr;
}

bool DataElementHidden(HGLOBAL curveData, int series, int32_t point, int side) {
  auto hidden = AppDataVariableServices().elementHidden;
  return hidden && curveData && hidden(curveData, series, point, side);
}
