// The regression parameter dialogs: "Regression Parameters" of the linear,
// exponential, power and polynomial forms, "Cyclical Regression Parameters"
// (Fourier) and "Surface Regression Parameters": the data ranges, the X
// input, the orders, the sampling of the fitted curve and what the curve shows.
#pragma once

#include "win/user.h"

BOOL RegressionParamsDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
