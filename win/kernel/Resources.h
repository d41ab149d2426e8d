// Resources at run time: the tables compiled from the resource script.
#pragma once

#include "win/base.h"
