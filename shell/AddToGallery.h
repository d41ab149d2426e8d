// File > Save Gallery Graph: the current chart's graph saved as a gallery
// graph with its information, a sample data file and a preview.
#pragma once

// 1 when the graph was saved.
int AddToGallery();
// Fills the command's slot.
void RegisterAddToGallery();
