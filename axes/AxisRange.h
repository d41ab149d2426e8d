// Hands the axes' tidy rounding (NiceAxisRange) to the formulas, which sit
// below the drawing layer: the processing records round their levels and bins
// with it.
#pragma once

void RegisterAxisRange();
