// The renderers of surfaces, contours, scatter points, vectors and tables,
// put into the page drawing's renderer table at start-up.
#pragma once

void RegisterPlotRenderers();
