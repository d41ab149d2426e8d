// What every change to a page object ends with: the object's change hook
// and the document's modified mark.
#pragma once

#include "win/user.h"

// Called after every change to a page object; nothing listens yet.
void NotifyObjectChanged(HGLOBAL object);
// Marks the document of the chart window modified.
void SetPageModified(HWND chart_window);
