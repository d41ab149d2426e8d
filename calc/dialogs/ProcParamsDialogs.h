// The parameter dialogs of gridding, sorting, contouring, interpolation,
// histograms, box-whisker and error-bar statistics and tubes: each shows its
// record's ranges and fields and writes them back on OK (into a copy for a
// run of its own when "&Graph output" is cleared).
#pragma once

#include "win/user.h"

BOOL GridParamsDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
BOOL SortParamsDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
BOOL ContourParamsDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
BOOL InterpParamsDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
BOOL HistogramParamsDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
BOOL BoxWhiskerParamsDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
BOOL ErrorBarParamsDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
BOOL TubeParamsDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
