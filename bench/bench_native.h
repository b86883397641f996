// What the benchmarks read from Linux about their own process and the
// machine: processor time, minor page faults, peak memory and
// the load average.
#pragma once

#include <string>

// Processor time of the process so far (user and system), in seconds.
double ProcessorSeconds();
// Minor page faults of the process so far.
long MinorPageFaults();
// The process's peak resident memory in megabytes (VmHWM).
double PeakMemoryMegabytes();
// The 1, 5 and 15-minute load averages as the kernel prints them.
std::string LoadAverage();
