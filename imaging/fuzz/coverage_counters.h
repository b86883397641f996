// libFuzzer's coverage counters of the program (its inline 8-bit counters,
// one for each edge of the instrumented code), for a fuzz target that runs
// code in processes it forks and adds their counters to its own. This unit
// is compiled without coverage instrumentation: in an instrumented unit the
// names of the counters' section would be the instrumentation's own, and
// the program would count nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace coverage {

// The counters, none in a program without them (a replay program).
std::uint8_t* Counters();
std::size_t CounterCount();

}  // namespace coverage
