// The tone engine's AVX2 kernels, compiled apart with -mavx2: the line
// filters on 16 lanes (four vectors of four doubles), the interleaving of
// rows for them, and the saturation step on eight pixels at a time. Call
// only when the processor has AVX2.
#pragma once

#include <cstddef>

#include "LinePass.h"

namespace tone {

constexpr int kAvx2Lanes = 16;

// True when the processor running the program has AVX2.
bool HasAvx2();

// One pass of `pass` over 16 interleaved lines: line.step is the distance of
// consecutive positions, each holding 16 adjacent floats.
void RunLineAvx2(const LinePass& pass, const Line& line);

// 16 lines of count floats, lineStride apart, interleaved:
// to[i * 16 + lane] = from[lane * lineStride + i]; and back again.
void InterleaveLinesAvx2(const float* from, std::size_t lineStride, int count, float* to);
void DeinterleaveLinesAvx2(const float* from, int count, float* to, std::size_t lineStride);

// The saturation step on count interleaved red, green, blue pixels.
void SaturateAvx2(float* rgb, std::size_t count, float saturation, float factor);

}  // namespace tone
