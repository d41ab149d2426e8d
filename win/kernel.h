// KERNEL: global and local memory, files, profiles, atoms, modules, resources,
// strings. Calls fail as the platform does (0, -1 or HFILE_ERROR); none throws.
#pragma once

#include "win/base.h"
#include "win/kernel/Atoms.h"
#include "win/kernel/Files.h"
#include "win/kernel/HostPath.h"
#include "win/kernel/Memory.h"
#include "win/kernel/Modules.h"
#include "win/kernel/Profiles.h"
#include "win/kernel/Resources.h"
#include "win/kernel/Strings.h"
