// How the formula code talks to the user: string-table texts, warning boxes
// and the message bar.
#pragma once

#include <string>

#include "win/base.h"

std::string FormulaString(unsigned id);
// Exclamation box with the product caption.
void FormulaWarning(HWND owner, unsigned id);
// The message bar.
void FormulaStatus(unsigned id);
// The user's abort poll (1 = stop).
int FormulaCheckAbort();
// The abort poll of the recalculation's inner loops: a counter that asks the
// queue once every kFormulaAbortStride calls and otherwise reads the flag.
constexpr unsigned kFormulaAbortStride = 4096;
int FormulaPollAbort();
// The main frame window, owner of the function domain messages.
HWND FormulaFrameWindow();
// "Warning:  Parameter '%s' not initialized!" with OK and Cancel; true for OK.
bool FormulaAskUninitialized(const std::string& name);
// "Stack overflow", "Circular calculation" and the like: a box without owner.
inline void FormulaBox(unsigned id) { FormulaWarning(HWND(), id); }
