// The registry of the pointer arrays a curve owns (its data roles and element
// overrides): the curve record names each array by its id.
#pragma once

#include <cstdint>

#include "calc/CurvePtrArray.h"

// A new empty array and its id; 0 when out of memory.
uint32_t NewCurveArray();
CurvePtrArray* CurveArrayFromId(uint32_t id);
// Deletes the array with every element; 0 is ignored.
void DeleteCurveArray(uint32_t id);
// A deep copy under a new id; 0 when out of memory (nothing left over).
uint32_t CloneCurveArray(uint32_t id);
size_t LiveCurveArrays();
