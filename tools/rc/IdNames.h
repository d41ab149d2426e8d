// Ids are named by macros whose prefix tells their kind (IDS_ strings, IDD_
// dialogs ...). Two names of one kind with one number are a slip that the
// compiler cannot see by itself: the second name's uses silently reach the
// first one's resource.
#pragma once

#include <string>
#include <vector>

#include "tools/rc/Preprocessor.h"
#include "tools/rc/Script.h"

namespace rc {

struct Warning {
  Location where;
  std::string message;
};

// For every id the script wrote as a macro, the other number macros with the
// same prefix (up to the first '_') and the same number, unless the script uses
// them for resources of another type. One warning per such macro, at its
// definition, in the order the macros were defined.
std::vector<Warning> CheckIdNames(const std::vector<Script::NamedId>& ids,
                                  const std::vector<Preprocessor::NumberMacro>& macros);

}  // namespace rc
