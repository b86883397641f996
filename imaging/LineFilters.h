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

// The steps run once per pixel and carry their state in registers: they
// must be inlined into their line loops.
#define VT_LINE_STEP inline __attribute__((always_inline))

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
// backward from where the forward state ended, s = c (k s + v); with kPair
// the line's second image is smoothed alongside.
template <class L, bool kPair>
void BlurLine(const tone::Line& line, double k, double c)
{
    using V = typename L::Value;
    const int n = line.count;
    if (n < 2)
        return;
    const std::ptrdiff_t st = line.step;
    float* v = line.values;
    float* w = line.second;
    const V K = L::Set(k), C = L::Set(c);
    V s = L::Load(v);
    V t = kPair ? L::Load(w) : V();
    for (int i = 1; i < n; ++i) {
        s = (s * K + L::Load(v + i * st)) * C;
        L::Store(v + i * st, s);
        if (kPair) {
            t = (t * K + L::Load(w + i * st)) * C;
            L::Store(w + i * st, t);
        }
    }
    for (int i = n - 2; i >= 0; --i) {
        s = C * (K * s + L::Load(v + i * st));
        L::Store(v + i * st, s);
        if (kPair) {
            t = C * (K * t + L::Load(w + i * st));
            L::Store(w + i * st, t);
        }
    }
}

// One step of a plain envelope: the smoothed state replaces the value when
// it lies beyond it (below for the lower envelope, above for the upper) and
// carries on unrounded; otherwise the state restarts from the value.
template <class L, bool kLower>
VT_LINE_STEP typename L::Value EnvelopeStep(float* at, typename L::Value s, typename L::Value K,
                               typename L::Value C)
{
    using V = typename L::Value;
    const V value = L::Load(at);
    s = (s * K + value) * C;
    s = L::Select(kLower ? L::Less(s, value) : L::Less(value, s), s, value);
    L::Store(at, s);
    return s;
}

// The images a pair of envelope filters works on: the lower envelope in the
// line's values and the upper in its second image when both run, or the one
// that runs in its values.
template <bool kLower, bool kUpper>
float* LowerOf(const tone::Line& line)
{
    return kLower ? line.values : nullptr;
}
template <bool kLower, bool kUpper>
float* UpperOf(const tone::Line& line)
{
    return kUpper ? (kLower ? line.second : line.values) : nullptr;
}

// Forward, then backward from the last value as the forward run left it;
// the lower and the upper envelope side by side when both run.
template <class L, bool kLower, bool kUpper>
void EnvelopeLine(const tone::Line& line, double k, double c)
{
    using V = typename L::Value;
    const int n = line.count;
    if (n < 2)
        return;
    const std::ptrdiff_t st = line.step;
    float* lo = LowerOf<kLower, kUpper>(line);
    float* up = UpperOf<kLower, kUpper>(line);
    const V K = L::Set(k), C = L::Set(c);
    V sl = kLower ? L::Load(lo) : V();
    V su = kUpper ? L::Load(up) : V();
    for (int i = 1; i < n; ++i) {
        if (kLower)
            sl = EnvelopeStep<L, true>(lo + i * st, sl, K, C);
        if (kUpper)
            su = EnvelopeStep<L, false>(up + i * st, su, K, C);
    }
    if (kLower)
        sl = L::Load(lo + (n - 1) * st);
    if (kUpper)
        su = L::Load(up + (n - 1) * st);
    for (int i = n - 2; i >= 0; --i) {
        if (kLower)
            sl = EnvelopeStep<L, true>(lo + i * st, sl, K, C);
        if (kUpper)
            su = EnvelopeStep<L, false>(up + i * st, su, K, C);
    }
}

// One edge-weighted step: v = (value + s k w) / (k w + 1) replaces the value
// when it lies beyond it; the new state is the stored value.
template <class L, bool kLower>
VT_LINE_STEP typename L::Value EdgeStep(float* at, typename L::Value w, typename L::Value s,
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
// The lower and upper envelopes share the weights when both run.
template <class L, bool kLower, bool kUpper>
void EdgeEnvelopeLine(const tone::Line& line, double k)
{
    using V = typename L::Value;
    const int n = line.count;
    if (n < 2)
        return;
    const std::ptrdiff_t st = line.step;
    float* lo = LowerOf<kLower, kUpper>(line);
    float* up = UpperOf<kLower, kUpper>(line);
    const float* w = line.weights;
    const V K = L::Set(k), one = L::Set(1.0);
    V fl = kLower ? L::Load(lo) : V(), bl = kLower ? L::Load(lo + (n - 1) * st) : V();
    V fu = kUpper ? L::Load(up) : V(), bu = kUpper ? L::Load(up + (n - 1) * st) : V();
    for (int j = 1; j < n; ++j) {
        const int x = n - 1 - j;
        const V wf = L::Load(w + j * st);
        const V wb = L::Load(w + (x + line.backWeight) * st);
        if (kLower) {
            fl = EdgeStep<L, true>(lo + j * st, wf, fl, K, one);
            bl = EdgeStep<L, true>(lo + x * st, wb, bl, K, one);
        }
        if (kUpper) {
            fu = EdgeStep<L, false>(up + j * st, wf, fu, K, one);
            bu = EdgeStep<L, false>(up + x * st, wb, bu, K, one);
        }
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
        BlurLine<L, false>(line, pass.k, pass.c);
        break;
    case tone::LineFilter::Blurs:
        BlurLine<L, true>(line, pass.k, pass.c);
        break;
    case tone::LineFilter::LowerEnvelope:
        EnvelopeLine<L, true, false>(line, pass.k, pass.c);
        break;
    case tone::LineFilter::UpperEnvelope:
        EnvelopeLine<L, false, true>(line, pass.k, pass.c);
        break;
    case tone::LineFilter::Envelopes:
        EnvelopeLine<L, true, true>(line, pass.k, pass.c);
        break;
    case tone::LineFilter::EdgeLowerEnvelope:
        EdgeEnvelopeLine<L, true, false>(line, pass.k);
        break;
    case tone::LineFilter::EdgeUpperEnvelope:
        EdgeEnvelopeLine<L, false, true>(line, pass.k);
        break;
    case tone::LineFilter::EdgeEnvelopes:
        EdgeEnvelopeLine<L, true, true>(line, pass.k);
        break;
    case tone::LineFilter::Gradient:
        GradientLine<L>(line, pass.k, pass.c);
        break;
    }
}

}  // namespace
