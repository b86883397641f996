// What one pass of a recursive line filter needs: the filter, its constants
// and the images it reads besides the one it filters.
#pragma once

#include <cstddef>

namespace tone {

enum class LineFilter {
    Blur,               // k, c: smoothing in place
    Blurs,              // both at once: one image in values, the other in second
    LowerEnvelope,      // k, c: plain envelope that never rises
    UpperEnvelope,      // k, c: plain envelope that never falls
    Envelopes,          // both at once: lower in the image, upper in second
    EdgeLowerEnvelope,  // k: edge-weighted, with weights
    EdgeUpperEnvelope,  // k: edge-weighted, with weights
    EdgeEnvelopes,      // both at once, sharing the weights
    Gradient,           // k = s, c = d: absolute gradient into output
};

// A pass over a whole image. k and c are float constants held in doubles;
// weights, output and second, when the filter uses them, are laid out like
// the image.
struct LinePass {
    LineFilter filter = LineFilter::Blur;
    double k = 0.0;
    double c = 0.0;
    const float* weights = nullptr;
    float* output = nullptr;
    float* second = nullptr;
};

// One line, or one block of interleaved lines, of such an image: values at
// values[i * step], weights, output and second at the same offsets of theirs.
struct Line {
    float* values = nullptr;
    const float* weights = nullptr;
    float* output = nullptr;
    float* second = nullptr;
    std::ptrdiff_t step = 1;
    int count = 0;
    // Offset of the weight of a backward edge-weighted step: 1 along rows
    // (the pixel the step comes from), 0 along columns (the pixel updated).
    int backWeight = 0;
};

}  // namespace tone
