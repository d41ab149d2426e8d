// The whole platform, as the program includes it.
#pragma once

#include "win/base.h"
#include "win/base/Clock.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/user.h"
