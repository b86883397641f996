// A histogram of float weights over a value range, and the mapping built
// from it, for local equalisation: contrast-limited clipping in the manner of
// Zuiderveld's CLAHE, accumulation, mapping and lookup with interpolation.
#pragma once

class CFloatHistogram {
public:
    CFloatHistogram() = default;
    CFloatHistogram(const CFloatHistogram&) = delete;
    CFloatHistogram& operator=(const CFloatHistogram&) = delete;
    virtual ~CFloatHistogram();

    // count bins (at least 1), not cleared, over lo..hi.
    void Init(int count, float lo, float hi);
    void Fill(float value);
    // (v - lo) / (hi - lo), or 0 for an empty range.
    float Normalize(float v) const;
    float NormalizeClamped(float v) const;
    // Adds weight to the bin of v; values outside lo..hi are ignored.
    void Add(float v, float weight);
    float Sum() const;
    // Limits every bin to about factor times the mean and spreads what was
    // cut off over the bins.
    void Clip(float factor);
    // count + 1 bins of running sums of h (bin 0 is 0, the last h's total);
    // returns the total.
    float Accumulate(const CFloatHistogram& h);
    // The cumulative mapping of h scaled to a..b.
    void MakeMapping(const CFloatHistogram& h, float a, float b);
    // The mapping at v, interpolated between neighbouring bins.
    float Lookup(float v) const;
    // Where Lookup finds v in a mapping of two or more bins: the bin below
    // and the fraction of the way to the next. Mappings of one count and
    // range find every value at the same place.
    struct Place {
        int bin = 0;
        float fraction = 0.0f;
    };
    Place Locate(float v) const;
    float ValueAt(const Place& place) const
    {
        return m_bins[place.bin] + (m_bins[place.bin + 1] - m_bins[place.bin]) * place.fraction;
    }
    // Blends the mapping with the identity over lo..hi: 0 keeps the
    // identity, 1 the mapping.
    void BlendIdentity(float amount);

    const float* GetBins() const { return m_bins; }
    float GetLo() const { return m_lo; }
    float GetHi() const { return m_hi; }
    int GetCount() const { return m_count; }

private:
    float* m_bins = nullptr;
    float m_lo = 0.0f;
    float m_hi = 0.0f;
    int m_count = 0;
};
