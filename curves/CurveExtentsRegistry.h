// The renderers' extents routines, put into the autoscaling's table at
// start-up; each renderer adds its own row here.
#pragma once

void RegisterCurveExtents();
