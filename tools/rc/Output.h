// The C++ source of tables that the run time reads (see win/kernel/ResourceTable.h).
#pragma once

#include <string>
#include <vector>

#include "tools/rc/Script.h"

namespace rc {

// `table` is the name of the win::ResourceTable object the source defines.
std::string WriteTableSource(const std::vector<Resource>& resources, const std::string& table,
                             const std::string& script_path);

}  // namespace rc
