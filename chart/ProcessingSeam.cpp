/*
 * Holds the one table of processing services, created on first use.
 */
#include "chart/ProcessingSeam.h"

CurveProcessingServices& AppCurveProcessing() {
  static CurveProcessingServices services;
  return services;
}
