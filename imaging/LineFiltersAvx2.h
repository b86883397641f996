// The line filters on 16 lanes with AVX2 (four vectors of four doubles),
// compiled apart with -mavx2; call only when the processor has AVX2.
#pragma once

#include "LinePass.h"

namespace tone {

constexpr int kAvx2Lanes = 16;

// True when the processor running the program has AVX2.
bool HasAvx2();

// One pass of `pass` over 16 interleaved lines: line.step is the distance of
// consecutive positions, each holding 16 adjacent floats.
void RunLineAvx2(const LinePass& pass, const Line& line);

}  // namespace tone
