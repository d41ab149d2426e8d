// The function-plot definitions of a document: a curve that is a function
// plot names its definition by id. The formulas side derives the definitions
// and generates their data; the document keeps them in its list and deletes
// them through their virtual destructors.
#pragma once

#include <cstdint>

#include "win/classlib/Object.h"

class CObList;

class CFunctionPlot : public CObject {
 public:
  CFunctionPlot() = default;
  ~CFunctionPlot() override = default;
  CFunctionPlot(const CFunctionPlot&) = delete;
  CFunctionPlot& operator=(const CFunctionPlot&) = delete;

  uint16_t id = 0;
};

// Deletes every definition of the list and empties it.
void DeleteListObjects(CObList* list);
