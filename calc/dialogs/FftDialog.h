// "FFT Parameters": the direction, the data ranges, the spectral format, the
// phase units and the zero-padding of a curve's Fourier transform.
#pragma once

#include "win/user.h"

struct ProcessingDialogBlock;

BOOL FftParamsDialog(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
// Runs the dialog over the record of the block; IDOK or IDCANCEL.
int RunFftParamsDialog(HINSTANCE instance, HWND owner, ProcessingDialogBlock* block);
