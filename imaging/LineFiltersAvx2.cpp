// Built with -mavx2 (and without FMA): the same templates as the plain
// engine on a lane type whose operations are the same IEEE double operations
// four at a time, so results match the plain engine bit for bit.
#include "LineFiltersAvx2.h"

#include <immintrin.h>

#include "LineFilters.h"

namespace {

// Lane type for the shared templates: kWidth floats held as doubles, four to each __m256d. Every
// operation applies the same intrinsic to each vector in turn.
struct Avx2Lanes {
    static constexpr int kVectors = tone::kAvx2Lanes / 4;
    static constexpr int kWidth = tone::kAvx2Lanes;

    struct Value {
        __m256d v[kVectors];
    };
    using Mask = Value;

    template <class Op>
    VT_LINE_STEP static Value Map(const Value& a, const Value& b, Op op)
    {
        Value r;
#pragma GCC unroll 4
        for (int i = 0; i < kVectors; ++i)
            r.v[i] = op(a.v[i], b.v[i]);
        return r;
    }

    VT_LINE_STEP static Value Load(const float* p)
    {
        Value r;
#pragma GCC unroll 4
        // Four floats are loaded unaligned and widened exactly to doubles. Store narrows them back
        // to float, as the cast in ScalarLanes::Store does.
        for (int i = 0; i < kVectors; ++i)
            r.v[i] = _mm256_cvtps_pd(_mm_loadu_ps(p + 4 * i));
        return r;
    }
    VT_LINE_STEP static void Store(float* p, const Value& a)
    {
#pragma GCC unroll 4
        for (int i = 0; i < kVectors; ++i)
            _mm_storeu_ps(p + 4 * i, _mm256_cvtpd_ps(a.v[i]));
    }
    VT_LINE_STEP static Value Set(double x)
    {
        Value r;
#pragma GCC unroll 4
        for (int i = 0; i < kVectors; ++i)
            r.v[i] = _mm256_set1_pd(x);
        return r;
    }
    VT_LINE_STEP static Value Abs(const Value& a)
    {
        // andnot with -0.0 clears only the sign bit, which gives the same result as fabs.
        const __m256d sign = _mm256_set1_pd(-0.0);
        Value r;
#pragma GCC unroll 4
        for (int i = 0; i < kVectors; ++i)
            r.v[i] = _mm256_andnot_pd(sign, a.v[i]);
        return r;
    }
    VT_LINE_STEP static Value Round(const Value& a)
    {
        Value r;
#pragma GCC unroll 4
        // Narrowing to float and widening again gives the value a stored float would read back,
        // matching ScalarLanes::Round.
        for (int i = 0; i < kVectors; ++i)
            r.v[i] = _mm256_cvtps_pd(_mm256_cvtpd_ps(a.v[i]));
        return r;
    }
    VT_LINE_STEP static Mask Less(const Value& a, const Value& b)
    {
        // The ordered, quiet less-than is false when either operand is NaN, just like the scalar <
        // in ScalarLanes.
        return Map(a, b, [](__m256d x, __m256d y) __attribute__((always_inline)) { return _mm256_cmp_pd(x, y, _CMP_LT_OQ); });
    }
    VT_LINE_STEP static Value Select(const Mask& m, const Value& a, const Value& b)
    {
        Value r;
#pragma GCC unroll 4
        // blendv takes a where the mask lane is all ones (true) and b elsewhere, matching m ? a :
        // b.
        for (int i = 0; i < kVectors; ++i)
            r.v[i] = _mm256_blendv_pd(b.v[i], a.v[i], m.v[i]);
        return r;
    }
};

// These operators let the templates write expressions such as s * K + v on Value. Each one is a
// single IEEE double operation per lane.
VT_LINE_STEP Avx2Lanes::Value operator+(const Avx2Lanes::Value& a, const Avx2Lanes::Value& b)
{
    return Avx2Lanes::Map(a, b, [](__m256d x, __m256d y) __attribute__((always_inline)) { return _mm256_add_pd(x, y); });
}
VT_LINE_STEP Avx2Lanes::Value operator-(const Avx2Lanes::Value& a, const Avx2Lanes::Value& b)
{
    return Avx2Lanes::Map(a, b, [](__m256d x, __m256d y) __attribute__((always_inline)) { return _mm256_sub_pd(x, y); });
}
VT_LINE_STEP Avx2Lanes::Value operator*(const Avx2Lanes::Value& a, const Avx2Lanes::Value& b)
{
    return Avx2Lanes::Map(a, b, [](__m256d x, __m256d y) __attribute__((always_inline)) { return _mm256_mul_pd(x, y); });
}
VT_LINE_STEP Avx2Lanes::Value operator/(const Avx2Lanes::Value& a, const Avx2Lanes::Value& b)
{
    return Avx2Lanes::Map(a, b, [](__m256d x, __m256d y) __attribute__((always_inline)) { return _mm256_div_pd(x, y); });
}

}  // namespace

namespace tone {

void RunLineAvx2(const LinePass& pass, const Line& line)
{
    // Entry point for AVX2 processors: the same filter dispatch as the plain engine, instantiated
    // on Avx2Lanes.
    RunLine<Avx2Lanes>(pass, line);
}

}  // namespace tone
