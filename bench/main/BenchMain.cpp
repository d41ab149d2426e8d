// The main of every benchmark program. A benchmark is never fed a script:
// its drawings and processing poll for the Stop button millions of times with
// nothing queued, which is no hang, so the headless display keeps polling.
#include <benchmark/benchmark.h>

#include "bench/Headless.h"

int main(int argc, char** argv) {
  KeepHeadlessPolling();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
