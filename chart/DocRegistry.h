// Live chart documents by the 32-bit id that page objects store.
#pragma once

#include <cstdint>

class ChartDoc;

uint32_t RegisterDoc(ChartDoc* doc);
void UnregisterDoc(uint32_t id);
ChartDoc* DocFromId(uint32_t id);
