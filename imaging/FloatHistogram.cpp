/*
 * Bins float weights over a lo..hi range and turns them into a lookup mapping. Add puts weights
 * into bins, Clip caps them and hands the cut weight back out, and MakeMapping builds running sums
 * through Accumulate and scales them to an output range. Lookup then interpolates that mapping
 * through Locate and ValueAt. Init replaces the bin buffer without clearing it, so every bin must
 * be filled or written before it is read. The object owns m_bins, which is freed by the destructor
 * or by the next Init.
 */
#include "FloatHistogram.h"

#include <algorithm>

CFloatHistogram::~CFloatHistogram()
{
    delete[] m_bins;
}

void CFloatHistogram::Init(int count, float lo, float hi)
{
    // A count of zero or less becomes one, so Init never leaves an empty buffer.
    if (count <= 0)
        count = 1;
    delete[] m_bins;
    // Nulling before the allocation means a throwing new leaves no stale pointer for the
    // destructor to delete a second time.
    m_bins = nullptr;
    m_lo = lo;
    m_hi = hi;
    m_bins = new float[count];
    m_count = count;
}

void CFloatHistogram::Fill(float value)
{
    std::fill_n(m_bins, m_count, value);
}

float CFloatHistogram::Normalize(float v) const
{
    if (m_hi == m_lo)
        return 0.0f;
    return (v - m_lo) / (m_hi - m_lo);
}

float CFloatHistogram::NormalizeClamped(float v) const
{
    return std::min(1.0f, std::max(0.0f, Normalize(v)));
}

void CFloatHistogram::Add(float v, float weight)
{
    if (v < m_lo || v > m_hi || m_count <= 0)
        return;
    const float t = Normalize(v);
    // Truncates (count - 1) * t. With 256 bins over 0..1, v = 0.5 gives 127.5, which is bin 127,
    // and only v = hi reaches bin 255.
    const int bin = std::min(m_count - 1, static_cast<int>((m_count - 1) * t));
    m_bins[std::max(0, bin)] += weight;
}

float CFloatHistogram::Sum() const
{
    float sum = 0.0f;
    for (int i = 0; i < m_count; ++i)
        sum += m_bins[i];
    return sum;
}

void CFloatHistogram::Clip(float factor)
{
    if (m_count <= 0)
        return;
    const float n = static_cast<float>(m_count);
    // The cap is factor times the mean, truncated to a whole number and at least 1. A sum of 1000
    // over 10 bins with factor 3 gives 300.
    const float limit = std::max(1.0f, static_cast<float>(static_cast<long long>(Sum() * factor / n)));
    float excess = 0.0f;
    for (int i = 0; i < m_count; ++i) {
        if (m_bins[i] > limit)
            excess += m_bins[i] - limit;
    }
    // Each bin may receive the whole-number share of the excess. Bins between upper and limit are
    // only topped up to the limit, and only what they take is deducted.
    const float increment = static_cast<float>(static_cast<long long>(excess / n));
    const float upper = static_cast<float>(static_cast<long long>(limit - increment));
    for (int i = 0; i < m_count; ++i) {
        float& bin = m_bins[i];
        if (bin > limit) {
            bin = limit;
        } else if (bin > upper) {
            excess -= bin - upper;
            bin = limit;
        } else {
            bin += increment;
            excess -= increment;
        }
    }
    // What is left goes one unit at a time to bins below the limit, spread
    // evenly from successive starting bins.
    if (!(excess > 0.0f))
        return;
    for (int start = 0; start < m_count && excess != 0.0f; ++start) {
        // The stride spreads the remaining units evenly. With 10 bins and 3 units left it is 3, so
        // one pass visits bins start, start + 3 and so on. Each later pass starts one bin further
        // on, until the units run out or every start has been tried.
        const int step = std::max(1, static_cast<int>(n / excess));
        for (int i = start; i < m_count && excess != 0.0f; i += step) {
            if (m_bins[i] < limit) {
                m_bins[i] += 1.0f;
                excess -= 1.0f;
            }
        }
    }
}

float CFloatHistogram::Accumulate(const CFloatHistogram& h)
{
    // The result has one more bin than h, and bin i holds the sum of h's bins before i. For h = 2,
    // 3, 5 this gives 0, 2, 5, 10 and returns 10.
    Init(h.m_count + 1, h.m_lo, h.m_hi);
    float total = 0.0f;
    for (int i = 0; i < h.m_count; ++i) {
        m_bins[i] = total;
        total += h.m_bins[i];
    }
    m_bins[h.m_count] = total;
    return total;
}

void CFloatHistogram::MakeMapping(const CFloatHistogram& h, float a, float b)
{
    const float total = Accumulate(h);
    // With fewer than two bins, or a total that is zero, negative or NaN, the mapping is the
    // constant a.
    if (m_count <= 1 || !(total > 0.0f)) {
        Fill(a);
        return;
    }
    const float scale = (b - a) / total;
    for (int i = 0; i < m_count; ++i)
        m_bins[i] = (m_bins[i] - h.m_lo) * scale;
    // From here on, Locate normalises looked-up values against a..b rather than against h's range.
    m_lo = a;
    m_hi = b;
}

float CFloatHistogram::Lookup(float v) const
{
    if (m_count <= 0)
        return 0.0f;
    if (m_count == 1)
        return m_bins[0];
    return ValueAt(Locate(v));
}

CFloatHistogram::Place CFloatHistogram::Locate(float v) const
{
    // Positions run over count - 2 intervals. With 257 bins, t = 0.5 gives bin 127 and fraction
    // 0.5. t = 1 gives bin 255 and fraction 0, so ValueAt reads bins 255 and 256 and never goes
    // past the end.
    const float p = (m_count - 2) * NormalizeClamped(v);
    Place place;
    place.bin = std::min(m_count - 2, static_cast<int>(p));
    place.fraction = p - place.bin;
    return place;
}

void CFloatHistogram::BlendIdentity(float amount)
{
    if (m_count <= 0)
        return;
    // Bin i is mixed with the identity value lo + i * step, where step is the range divided by the
    // bin count.
    const float step = static_cast<float>((m_hi - m_lo) / m_count);
    const float keep = static_cast<float>(1.0 - amount);
    for (int i = 0; i < m_count; ++i)
        m_bins[i] = (i * step + m_lo) * keep + amount * m_bins[i];
}
