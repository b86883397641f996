// Built with -mavx2 (and without FMA): the same templates as the plain
// engine on a lane type whose operations are the same IEEE double operations
// four at a time, so results match the plain engine bit for bit.
#include "ToneKernelsAvx2.h"

#include <immintrin.h>

#include <cstddef>

#include "LineFilters.h"
#include "SaturationKernel.h"

namespace {

// The lane type that RunLine is instantiated on here: 16 lines, each lane a double, held in
// kVectors __m256d registers of four lanes each.
struct Avx2Lanes {
    // 16 / 4 = 4 registers; each loop below indexes four floats per register, so kAvx2Lanes has to
    // stay a multiple of four.
    static constexpr int kVectors = tone::kAvx2Lanes / 4;
    static constexpr int kWidth = tone::kAvx2Lanes;

    struct Value {
        __m256d v[kVectors];
    };
    using Mask = Value;

    // Applies a two-operand per-register operation to each of the four registers; the comparison
    // and the arithmetic operators below are all built on it.
    template <class Op>
    VT_LINE_STEP static Value Map(const Value& a, const Value& b, Op op)
    {
        Value r;
#pragma GCC unroll 4
        for (int i = 0; i < kVectors; ++i)
            r.v[i] = op(a.v[i], b.v[i]);
        return r;
    }

    // Reads 16 consecutive floats at p, which needs no alignment, widening each group of four to
    // doubles; Store narrows them back to float and writes the same 16 positions.
    VT_LINE_STEP static Value Load(const float* p)
    {
        Value r;
#pragma GCC unroll 4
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
    // Clears the sign bit of every lane: andnot with -0.0, whose only set bit is the sign, keeps
    // all other bits.
    VT_LINE_STEP static Value Abs(const Value& a)
    {
        const __m256d sign = _mm256_set1_pd(-0.0);
        Value r;
#pragma GCC unroll 4
        for (int i = 0; i < kVectors; ++i)
            r.v[i] = _mm256_andnot_pd(sign, a.v[i]);
        return r;
    }
    // Narrows each lane to float and widens it again, so the lane holds exactly the float a scalar
    // step would store at that point.
    VT_LINE_STEP static Value Round(const Value& a)
    {
        Value r;
#pragma GCC unroll 4
        for (int i = 0; i < kVectors; ++i)
            r.v[i] = _mm256_cvtps_pd(_mm256_cvtpd_ps(a.v[i]));
        return r;
    }
    // _CMP_LT_OQ is false when either operand is NaN, as a < b is in C++; a true lane comes out as
    // all ones.
    VT_LINE_STEP static Mask Less(const Value& a, const Value& b)
    {
        return Map(a, b, [](__m256d x, __m256d y) __attribute__((always_inline)) { return _mm256_cmp_pd(x, y, _CMP_LT_OQ); });
    }
    // blendv takes a where the mask lane's sign bit is set and b elsewhere, the same choice as a
    // scalar Select(m, a, b).
    VT_LINE_STEP static Value Select(const Mask& m, const Value& a, const Value& b)
    {
        Value r;
#pragma GCC unroll 4
        for (int i = 0; i < kVectors; ++i)
            r.v[i] = _mm256_blendv_pd(b.v[i], a.v[i], m.v[i]);
        return r;
    }
};

// Each operator is the plain IEEE double operation applied lane by lane, so every lane gets the
// result one double would.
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

// Eight floats at a time, in single precision.
struct Avx2Floats {
    static constexpr int kWidth = 8;
    using Value = __m256;
    using Mask = __m256;
    VT_LINE_STEP static Value Set(float v) { return _mm256_set1_ps(v); }
    VT_LINE_STEP static Mask Less(Value a, Value b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
    VT_LINE_STEP static Mask LessEqual(Value a, Value b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
    // Picks a where the compare mask is set and b elsewhere, as ScalarFloats::Select does.
    VT_LINE_STEP static Value Select(Mask m, Value a, Value b) { return _mm256_blendv_ps(b, a, m); }
};

// Rows become columns in an 8 x 8 block of floats.
VT_LINE_STEP void Transpose8(__m256 r[8])
{
    // Three stages: unpacks interleave pairs of rows within each 128-bit half, the shuffles gather
    // groups of four, and permute2f128 joins halves (0x20 the low halves of both, 0x31 the high
    // halves), leaving r[k] as column k of the input.
    __m256 t[8], u[8];
    for (int k = 0; k < 8; k += 2) {
        t[k] = _mm256_unpacklo_ps(r[k], r[k + 1]);
        t[k + 1] = _mm256_unpackhi_ps(r[k], r[k + 1]);
    }
    for (int k = 0; k < 8; k += 4) {
        u[k] = _mm256_shuffle_ps(t[k], t[k + 2], _MM_SHUFFLE(1, 0, 1, 0));
        u[k + 1] = _mm256_shuffle_ps(t[k], t[k + 2], _MM_SHUFFLE(3, 2, 3, 2));
        u[k + 2] = _mm256_shuffle_ps(t[k + 1], t[k + 3], _MM_SHUFFLE(1, 0, 1, 0));
        u[k + 3] = _mm256_shuffle_ps(t[k + 1], t[k + 3], _MM_SHUFFLE(3, 2, 3, 2));
    }
    for (int k = 0; k < 4; ++k) {
        r[k] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x20);
        r[k + 4] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x31);
    }
}

}  // namespace

namespace tone {

// Instantiates the shared line-filter template on the 16-lane double type, inside this unit built
// with -mavx2.
void RunLineAvx2(const LinePass& pass, const Line& line)
{
    RunLine<Avx2Lanes>(pass, line);
}

// Each 8-position step moves one 8 x 8 tile per group of 8 lanes, and two groups cover the 16
// lanes; after Transpose8, r[k] holds lanes group to group + 7 at position i + k.
void InterleaveLinesAvx2(const float* from, std::size_t lineStride, int count, float* to)
{
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        for (int group = 0; group < kAvx2Lanes; group += 8) {
            __m256 r[8];
            for (int k = 0; k < 8; ++k)
                r[k] = _mm256_loadu_ps(from + (group + k) * lineStride + i);
            Transpose8(r);
            for (int k = 0; k < 8; ++k)
                _mm256_storeu_ps(to + std::size_t(i + k) * kAvx2Lanes + group, r[k]);
        }
    }
    // Positions left over when count is not a multiple of 8 are copied one float at a time; for
    // count 21 the tiles cover positions 0 to 15 and this loop covers 16 to 20.
    for (; i < count; ++i)
        for (int lane = 0; lane < kAvx2Lanes; ++lane)
            to[std::size_t(i) * kAvx2Lanes + lane] = from[lane * lineStride + i];
}

// The inverse of InterleaveLinesAvx2: tiles are read position by position and transposed back into
// lines lineStride apart.
void DeinterleaveLinesAvx2(const float* from, int count, float* to, std::size_t lineStride)
{
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        for (int group = 0; group < kAvx2Lanes; group += 8) {
            __m256 r[8];
            for (int k = 0; k < 8; ++k)
                r[k] = _mm256_loadu_ps(from + std::size_t(i + k) * kAvx2Lanes + group);
            Transpose8(r);
            for (int k = 0; k < 8; ++k)
                _mm256_storeu_ps(to + (group + k) * lineStride + i, r[k]);
        }
    }
    for (; i < count; ++i)
        for (int lane = 0; lane < kAvx2Lanes; ++lane)
            to[lane * lineStride + i] = from[std::size_t(i) * kAvx2Lanes + lane];
}

// Eight pixels at a time are split from interleaved RGB into three planes, saturated in single
// precision and written back in place.
void SaturateAvx2(float* rgb, std::size_t count, float saturation, float factor)
{
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        float* px = rgb + i * 3;
        // alignas(32) is what allows the aligned _mm256_load_ps and _mm256_store_ps on these stack
        // arrays.
        alignas(32) float r[8], g[8], b[8];
        for (int k = 0; k < 8; ++k) {
            r[k] = px[k * 3];
            g[k] = px[k * 3 + 1];
            b[k] = px[k * 3 + 2];
        }
        __m256 vr = _mm256_load_ps(r), vg = _mm256_load_ps(g), vb = _mm256_load_ps(b);
        SaturatePixels<Avx2Floats>(vr, vg, vb, saturation, factor);
        _mm256_store_ps(r, vr);
        _mm256_store_ps(g, vg);
        _mm256_store_ps(b, vb);
        for (int k = 0; k < 8; ++k) {
            px[k * 3] = r[k];
            px[k * 3 + 1] = g[k];
            px[k * 3 + 2] = b[k];
        }
    }
    // The remaining count % 8 pixels go through the scalar lanes, which give the same bits; for
    // count 13, pixels 8 to 12 are done here.
    for (; i < count; ++i) {
        float* px = rgb + i * 3;
        SaturatePixels<ScalarFloats>(px[0], px[1], px[2], saturation, factor);
    }
}

}  // namespace tone
