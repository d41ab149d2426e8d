/*
 * Puts NiceAxisRange into the niceAxisRange slot of the data variable services.
 */
#include "axes/AxisRange.h"

#include "calc/DataSeam.h"
#include "axes/AxisTicks.h"

void RegisterAxisRange() { AppDataVariableServices().niceAxisRange = NiceAxisRange; }
