/*
 * Keeps one registry, created on first use, that resolves ids to documents; id 0 means no
 * document.
 */
#include "chart/DocRegistry.h"

#include "chart/Registry.h"

namespace {
IdRegistry<ChartDoc>& Docs() {
  static IdRegistry<ChartDoc> docs;
  return docs;
}
}  // namespace

uint32_t RegisterDoc(ChartDoc* doc) { return Docs().Add(doc); }
void UnregisterDoc(uint32_t id) { Docs().Remove(id); }
ChartDoc* DocFromId(uint32_t id) { return id ? Docs().Get(id) : nullptr; }
