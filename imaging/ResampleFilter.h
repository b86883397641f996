// The triangle kernel of the program's own resamplers and the contribution
// table that turns it into per-output source windows and weights.
#pragma once

#include <functional>
#include <vector>

// A resampling kernel: the weight of a source sample at a distance.
class CResampleFilter {
public:
    virtual ~CResampleFilter() = default;
    virtual double Weight(double distance) const = 0;
};

// Triangle of the given half-width: support - |x| inside, 0 outside.
class CTriangleFilter : public CResampleFilter {
public:
    explicit CTriangleFilter(double support) : m_support(support) {}
    double Weight(double distance) const override;
    double GetSupport() const { return m_support; }

private:
    double m_support;
};

// One output position: the source window first..last (inclusive) and the
// normalised weights of its samples (weights[0] belongs to first).
struct ResampleContribution {
    std::vector<double> weights;
    int first = 0;
    int last = -1;
};

// The contributions of one axis mapped from inputCount to outputCount samples.
struct ResampleTable {
    std::vector<ResampleContribution> entries;
    int taps = 0;
    int count = 0;
};

// Builds the table for inputCount samples mapped to outputCount with
// scale = outputCount / inputCount. Output j is centred on input j / scale
// (top-left aligned, no half-pixel offset); shrinking widens the triangle to
// 1 / scale inputs on each side.
ResampleTable BuildResampleTable(int outputCount, int inputCount, double scale);

// Runs work(first, end) on disjoint bands of rows that together cover
// 0..rows-1, on any threads, and returns when all are done. The passes of a
// resize write only the rows of their band, so their bytes do not depend on
// the bands.
using RowBandRunner =
    std::function<void(int rows, const std::function<void(int first, int end)>& work)>;
