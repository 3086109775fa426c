#include <benchmark/benchmark.h>

// Every benchmark file registers its own cases; results and the command that produced them
// are written down in docs/performance.md.
BENCHMARK_MAIN();
