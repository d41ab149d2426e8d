// Arrange Size and Arrange Move: the Image Size dialog sets the selected
// objects' three dimensions, the Image Position dialog their top-left corner
// or their centre.
#pragma once

#include "win/user.h"

// Resizes the selection to the dialog's dimensions, recorded for undo as
// "Resizing".
void ImageSizeCommand(HWND chart_window);
// Places the selection at the dialog's point; no undo is recorded.
void ImagePositionCommand(HWND chart_window);
