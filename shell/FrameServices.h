// What the frame asks of the chart window, the help code and the document
// exchange code. These are weak references: a program built without one of
// them skips its call.
#pragma once

#include "win/user.h"

// A click on the frame itself ends data-point editing, the text editor and
// the current tool.
void EndActivePageModes() __attribute__((weak));
void EndCurrentTool() __attribute__((weak));
// Opens dropped chart or data files, embeds any other file.
void HandleDroppedFile(HDROP drop) __attribute__((weak));
// Closes the help engine when the frame goes.
void QuitHelp() __attribute__((weak));
// Mirrors the current attributes on the tool bar.
void ShowAttrsOnToolbar() __attribute__((weak));
