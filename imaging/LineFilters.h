// The tone engine's recursive line filters, written once for any lane type.
//
// A line is `count` positions `step` floats apart; at each position a lane
// type reads kWidth adjacent floats, one independent line per lane. The plain
// engine runs ScalarLanes (one line: a row with step 1 or a column with step
// width); the AVX2 unit runs the same templates on 16 lanes at a time, over
// 16 adjacent columns or over 16 rows interleaved into a scratch block.
// Running states are doubles; constants arrive already rounded to float;
// values become floats only where they are stored. Every lane type must do
// exactly the same IEEE operations in the same order, so all engines agree
// bit for bit.
//
// Everything here has internal linkage on purpose: the AVX2 unit includes
// this header too, and the linker must never pick its copy of a shared
// function for a caller on a processor without AVX2.
#pragma once

#include <cmath>
#include <cstddef>

#include "LinePass.h"

namespace {

// One line (lane) at a time, in plain double arithmetic.
struct ScalarLanes {
    static constexpr int kWidth = 1;
    using Value = double;
    using Mask = bool;
    static Value Load(const float* p) { return *p; }
    static void Store(float* p, Value v) { *p = static_cast<float>(v); }
    static Value Set(double v) { return v; }
    static Value Abs(Value v) { return std::fabs(v); }
    // The value as a stored float reads it back.
    static Value Round(Value v) { return static_cast<float>(v); }
    static Mask Less(Value a, Value b) { return a < b; }
    static Value Select(Mask m, Value a, Value b) { return m ? a : b; }
};

// Recursive exponential smoothing in place: forward s = (s k + v) c, then
// backward from where the forward state ended, s = c (k s + v).
template <class L>
void BlurLine(const tone::Line& line, double k, double c)
{
    using V = typename L::Value;
    const int n = line.count;
    if (n < 2)
        return;
    const std::ptrdiff_t st = line.step;
    float* v = line.values;
    const V K = L::Set(k), C = L::Set(c);
    V s = L::Load(v);
    for (int i = 1; i < n; ++i) {
        s = (s * K + L::Load(v + i * st)) * C;
        L::Store(v + i * st, s);
    }
    for (int i = n - 2; i >= 0; --i) {
        s = C * (K * s + L::Load(v + i * st));
        L::Store(v + i * st, s);
    }
}

// One step of a plain envelope: the smoothed state replaces the value when
// it lies beyond it (below for the lower envelope, above for the upper) and
// carries on unrounded; otherwise the state restarts from the value.
template <class L, bool kLower>
typename L::Value EnvelopeStep(float* at, typename L::Value s, typename L::Value K,
                               typename L::Value C)
{
    using V = typename L::Value;
    const V value = L::Load(at);
    s = (s * K + value) * C;
    s = L::Select(kLower ? L::Less(s, value) : L::Less(value, s), s, value);
    L::Store(at, s);
    return s;
}

// Forward, then backward from the last value as the forward run left it.
template <class L, bool kLower>
void EnvelopeLine(const tone::Line& line, double k, double c)
{
    using V = typename L::Value;
    const int n = line.count;
    if (n < 2)
        return;
    const std::ptrdiff_t st = line.step;
    float* v = line.values;
    const V K = L::Set(k), C = L::Set(c);
    V s = L::Load(v);
    for (int i = 1; i < n; ++i)
        s = EnvelopeStep<L, kLower>(v + i * st, s, K, C);
    s = L::Load(v + (n - 1) * st);
    for (int i = n - 2; i >= 0; --i)
        s = EnvelopeStep<L, kLower>(v + i * st, s, K, C);
}

// One edge-weighted step: v = (value + s k w) / (k w + 1) replaces the value
// when it lies beyond it; the new state is the stored value.
template <class L, bool kLower>
typename L::Value EdgeStep(float* at, typename L::Value w, typename L::Value s,
                           typename L::Value K, typename L::Value one)
{
    using V = typename L::Value;
    const V value = L::Load(at);
    const V v = (value + s * K * w) / (K * w + one);
    const V next = L::Select(kLower ? L::Less(v, value) : L::Less(value, v), v, value);
    L::Store(at, next);
    return L::Round(next);
}

// Forward and backward steps interleaved in one loop, both in place: once
// they cross the middle each reads values the other has already changed.
// The backward step is weighted by the pixel it comes from along rows
// (backWeight 1) and by the pixel it updates along columns (backWeight 0).
template <class L, bool kLower>
void EdgeEnvelopeLine(const tone::Line& line, double k)
{
    using V = typename L::Value;
    const int n = line.count;
    if (n < 2)
        return;
    const std::ptrdiff_t st = line.step;
    float* v = line.values;
    const float* w = line.weights;
    const V K = L::Set(k), one = L::Set(1.0);
    V f = L::Load(v);
    V b = L::Load(v + (n - 1) * st);
    for (int j = 1; j < n; ++j) {
        f = EdgeStep<L, kLower>(v + j * st, L::Load(w + j * st), f, K, one);
        const int x = n - 1 - j;
        b = EdgeStep<L, kLower>(v + x * st, L::Load(w + (x + line.backWeight) * st), b, K, one);
    }
}

// |forward - backward| of two one-sided smoothings with s = k, d = c: the
// backward results go to the output first, the forward pass then turns each
// into the absolute difference.
template <class L>
void GradientLine(const tone::Line& line, double s, double d)
{
    using V = typename L::Value;
    const int n = line.count;
    if (n < 1)
        return;
    const std::ptrdiff_t st = line.step;
    const float* in = line.values;
    float* out = line.output;
    const V S = L::Set(s), D = L::Set(d);
    V b = L::Load(in + (n - 1) * st);
    for (int x = n - 1; x >= 0; --x) {
        b = (S * b + L::Load(in + x * st)) * D;
        L::Store(out + x * st, b);
    }
    V f = L::Load(in);
    for (int x = 0; x < n; ++x) {
        f = D * (S * f + L::Load(in + x * st));
        L::Store(out + x * st, L::Abs(f - L::Load(out + x * st)));
    }
}

template <class L>
void RunLine(const tone::LinePass& pass, const tone::Line& line)
{
    switch (pass.filter) {
    case tone::LineFilter::Blur:
        BlurLine<L>(line, pass.k, pass.c);
        break;
    case tone::LineFilter::LowerEnvelope:
        EnvelopeLine<L, true>(line, pass.k, pass.c);
        break;
    case tone::LineFilter::UpperEnvelope:
        EnvelopeLine<L, false>(line, pass.k, pass.c);
        break;
    case tone::LineFilter::EdgeLowerEnvelope:
        EdgeEnvelopeLine<L, true>(line, pass.k);
        break;
    case tone::LineFilter::EdgeUpperEnvelope:
        EdgeEnvelopeLine<L, false>(line, pass.k);
        break;
    case tone::LineFilter::Gradient:
        GradientLine<L>(line, pass.k, pass.c);
        break;
    }
}

}  // namespace
