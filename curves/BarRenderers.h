// Start-up registration of the bar, pie and bubble renderers and of their
// extents routines.
#pragma once

void RegisterBarRenderers();
