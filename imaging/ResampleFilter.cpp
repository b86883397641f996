#include "ResampleFilter.h"

#include <cmath>

double CTriangleFilter::Weight(double distance) const
{
    double x = std::fabs(distance);
    return x < m_support ? m_support - x : 0.0;
}

ResampleTable BuildResampleTable(int outputCount, int inputCount, double scale)
{
    ResampleTable table;
    if (outputCount <= 0 || inputCount <= 0)
        return table;
    // Enlarging interpolates between neighbours; shrinking averages over a
    // triangle stretched by 1 / scale.
    const double s = scale >= 1.0 ? 1.0 : scale;
    const double support = scale >= 1.0 ? 1.0 : 1.0 / scale;
    // The unit triangle evaluated at the distance measured in output samples.
    const CTriangleFilter unit(1.0);

    table.taps = 2 * static_cast<int>(std::ceil(support)) + 1;
    table.count = outputCount;
    table.entries.resize(outputCount);
    for (int j = 0; j < outputCount; ++j) {
        ResampleContribution& entry = table.entries[j];
        const double centre = j / scale;
        int first = static_cast<int>(std::floor(centre - support));
        if (first < 0)
            first = 0;
        int last = static_cast<int>(std::ceil(centre + support));
        if (last >= inputCount - 1)
            last = inputCount - 1;
        if (last - first + 1 > table.taps) {
            if (first < inputCount)
                ++first;
            else
                --last;
        }
        entry.first = first;
        entry.last = last;
        entry.weights.assign(table.taps, 0.0);
        double sum = 0.0;
        for (int k = first; k <= last; ++k) {
            // s x (1 - |(c - k) x s|), 0 from a distance of one output sample.
            double w = s * unit.Weight((centre - k) * s);
            entry.weights[k - first] = w;
            sum += w;
        }
        if (sum > 0.0) {
            for (int k = first; k <= last; ++k)
                entry.weights[k - first] /= sum;
        }
    }
    return table;
}
