// The saturation step's pixel arithmetic, written once for any lane type of
// floats: ScalarFloats here (one pixel), eight pixels at a time in the AVX2
// unit. Every lane type does the same IEEE single-precision operations in the
// same order, so the results are the same bits. Internal linkage for the
// reason given in LineFilters.h.
#pragma once

#include "LineFilters.h"

namespace {

struct ScalarFloats {
    static constexpr int kWidth = 1;
    using Value = float;
    using Mask = bool;
    static Value Set(float v) { return v; }
    static Mask Less(Value a, Value b) { return a < b; }
    static Mask LessEqual(Value a, Value b) { return a <= b; }
    static Value Select(Mask m, Value a, Value b) { return m ? a : b; }
};

// lo when v is not greater than lo, else hi when v >= hi, else v.
template <class F>
VT_LINE_STEP typename F::Value ClampLanes(typename F::Value v, typename F::Value lo,
                                          typename F::Value hi)
{
    const typename F::Value high = F::Select(F::LessEqual(hi, v), hi, v);
    return F::Select(F::Less(lo, v), high, lo);
}

// Stretches a pixel's channels away from its luminance A by the saturation
// s, less for channels already near the edge of [0, 1]; a = min(s, 1).
// Both stretch quotients of a channel are formed and one is chosen: which
// one depends on the pixel, and a branch on it costs more than a division.
template <class F>
VT_LINE_STEP void SaturatePixels(typename F::Value& r, typename F::Value& g,
                                 typename F::Value& b, float s, float a)
{
    using V = typename F::Value;
    const V zero = F::Set(0.0f), one = F::Set(1.0f), two = F::Set(2.0f);
    const V S = F::Set(s);
    const V A = ClampLanes<F>(F::Set(0.299f) * r + F::Set(0.587f) * g + F::Set(0.114f) * b,
                              zero, one);
    V* channels[3] = {&r, &g, &b};
    V K = zero;
    for (int c = 0; c < 3; ++c) {
        V& v = *channels[c];
        v = ClampLanes<F>(v, zero, one);
        const V down = A / (A - v);
        const V up = (one - A) / (v - A);
        const V stretch = F::Select(F::Less(v, A), down, F::Select(F::Less(A, v), up, two));
        K = c == 0 ? stretch : F::Select(F::Less(stretch, K), stretch, K);
    }
    V f = F::Select(F::Less(K, two), (K - one) * (S - one) + one, S);
    f = f * F::Set(a);
    for (int c = 0; c < 3; ++c)
        *channels[c] = ClampLanes<F>(A + f * (*channels[c] - A), zero, one);
}

}  // namespace
