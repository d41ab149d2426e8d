// The Graph Information dialog: a gallery graph's name, usage, author,
// comments and category, edited when a graph is added to the gallery and
// from the Graph Gallery's Edit Info.
#pragma once

#include "win/base.h"

struct GalleryInfo;

// Bits of what the user changed.
constexpr int kGalleryTextsChanged = 1, kGalleryCategoryChanged = 2;

// Runs the dialog captioned by string `caption`; IDOK or IDCANCEL, with
// what changed in *changes when given.
int RunGraphInfoDialog(HWND owner, GalleryInfo* info, UINT caption, int* changes = nullptr);
