// What the map's benches share: the CPU clock they read. Linking zd_map_bench_support also
// gives them the fatal error that prints its text and ends with status 3.
#pragma once

namespace zdtest {

// The CPU time the process has used, in milliseconds.
double CpuMs();

}  // namespace zdtest
