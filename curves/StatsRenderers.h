// Start-up registration of the statistics, stock, star, ribbon and
// parametric-surface renderers, of their extents routines and of the page
// drawing's depth list.
#pragma once

void RegisterStatsRenderers();
