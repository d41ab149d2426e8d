/*
 * Connects axis range rounding to the calc layer through a function slot.
 */
#include "gfx/AxisRange.h"

#include "calc/DataSeam.h"
#include "gfx/AxisTicks.h"

void RegisterAxisRange() { AppDataVariableServices().niceAxisRange = NiceAxisRange; }
