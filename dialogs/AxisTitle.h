// An axis's title: where it stands (the Axis Title dialog), whether the
// axis can have one, and its removal.
#pragma once

#include <functional>

#include "win/user.h"

class ChartDoc;

// The Axis Title dialog on an axis's kind data; 1 on OK.
// `before_store` runs after OK, before the axis changes (the caller's undo
// snapshot), so that Cancel keeps the last step's undo.
int RunAxisTitleDialog(HWND owner, HGLOBAL axis_data, const std::function<void()>& before_store = {});
// 1 for x, y and z axes; with `need_title` 1 only when the axis has title
// text too. Any other `need_title` gives 0.
int IsTitledAxis(HGLOBAL axis, int need_title);
// The axis's title text goes; 1 when done.
int DeleteAxisTitle(ChartDoc* doc, HGLOBAL axis);
// Fills the Clear command's slot for an axis's title.
void RegisterAxisTitle();
