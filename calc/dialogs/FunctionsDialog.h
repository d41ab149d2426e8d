// The Spreadsheet Functions dialog: the built-in worksheet functions the
// table offers, each with what it does and how it is called, and the call
// pattern of the one chosen (for Paste Function).
#pragma once

#include <cstddef>

#include "calc/FunctionTable.h"
#include "win/user.h"

// The call pattern of a function: its name ("perm(") and the argument list
// its description carries between the first two of its separators (the
// description's last character): "perm(int,int)". At most size - 1
// characters and the NUL.
void FunctionCallPattern(const char* name, const char* description, char* out, size_t size);
// What the function does: the description up to its first separator.
void FunctionDescriptionText(const char* description, char* out, size_t size);

// Runs the dialog over the rows (up to the end row) with the frame as owner.
// TRUE when a function was chosen; with a buffer, its call pattern goes
// there, cut to the buffer's size.
BOOL ChooseFunctionFromRows(const FunctionEntry* rows, size_t count, char* out, size_t size);
// The same over the program's function table; FALSE without one.
BOOL ChooseSpreadsheetFunction(char* out, size_t size);
BOOL CALLBACK SpreadsheetFunctionsDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);

void RegisterFunctionsDialog();
