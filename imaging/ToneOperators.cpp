// The steps of a tone-processor run after local equalisation. Constants
// derived from a parameter are rounded to float once, before the loops;
// pixel arithmetic is single precision unless a step says otherwise.
#include <algorithm>
#include <cmath>

#include "SaturationKernel.h"
#include "ToneKernelsAvx2.h"
#include "ToneProcessor.h"

namespace {

// lo when v is not greater than lo, else hi when v >= hi, else v.
float ClampTo(float v, float lo, float hi)
{
    // The negated test also sends NaN to lo, since every comparison with NaN is false.
    if (!(v > lo))
        return lo;
    if (v >= hi)
        return hi;
    return v;
}

// Float constants of the recursive filters for a radius: k = r x factor and
// c = 1 / (k + 1), each rounded to float once.
tone::LinePass FilterPass(tone::LineFilter filter, float radius, double factor)
{
    tone::LinePass pass;
    pass.filter = filter;
    // k is formed in double and rounded to float, then c is formed from that float k; for radius 8
    // and factor 0.25, k = 2 and c = 1/3 rounded to float.
    const float k = static_cast<float>(radius * factor);
    pass.k = k;
    pass.c = static_cast<float>(1.0 / (k + 1.0));
    return pass;
}

// The edge map's arithmetic after the two gradients: the sum scaled by the
// halo suppression, turned into 1 - v and held in [0.001, 1].
float EdgeWeight(float gx, float gy, float halo)
{
    // For gx 0.3, gy 0.5 and halo 1 the weight is 1 - 0.8 = 0.2; a sum of 1.2 gives -0.2, which is
    // raised to 0.001, and a NaN also becomes 0.001.
    float v = gx + gy;
    if (halo != 1.0f)
        v *= halo;
    v = 1.0f - v;
    if (!(v >= 0.001f))
        v = 0.001f;
    if (v > 1.0f)
        v = 1.0f;
    return v;
}

}  // namespace

void CToneProcessor::BuildEdgeMap()
{
    // A halo suppression that is not positive, NaN included, builds nothing; otherwise the map is
    // rebuilt only when it is empty or marked dirty.
    if (!(m_haloSuppression > 0.0f) || (!m_edgeMap.IsEmpty() && !m_edgeMapDirty))
        return;
    m_edgeMapDirty = 0;
    EnsureLuminance();
    // The row gradient is written into the edge map and the column gradient into m_gradient, and
    // the loop below merges them in place.
    GradientRows(m_luminance, m_edgeMap);
    GradientColumns(m_luminance, m_gradient);
    float* edge = m_edgeMap.GetData();
    const float* gy = m_gradient.GetData();
    const std::size_t width = m_edgeMap.GetWidth();
    const float halo = m_haloSuppression;
    // Bands cover disjoint rows, so each index of edge is read and written by one thread only.
    m_engine.ForRows(m_edgeMap.GetHeight(), [&](int first, int end) {
        for (std::size_t i = first * width; i < end * width; ++i)
            edge[i] = EdgeWeight(edge[i], gy[i], halo);
    });
    m_builds.edgeMap = 1;
}

namespace {

// A fixed smoothing constant 0.1 with c = 1 / 1.1; the pass writes to gradient's buffer through
// output, so the values it is given are only its input.
tone::LinePass GradientPass(CFloatImage& gradient)
{
    tone::LinePass pass;
    pass.filter = tone::LineFilter::Gradient;
    const float s = 0.1f;
    pass.k = s;
    pass.c = static_cast<float>(1.0 / (s + 1.0));
    pass.output = gradient.GetData();
    return pass;
}

}  // namespace

void CToneProcessor::GradientRows(const CFloatImage& luminance, CFloatImage& gradient)
{
    if (luminance.GetChannels() != 1)
        return;
    // The size must be set before GradientPass takes the gradient's data pointer in the call
    // below.
    gradient.SetSize(luminance.GetWidth(), luminance.GetHeight(), 1);
    // The gradient only reads the luminance; the pass's values are its input.
    m_engine.FilterRows(const_cast<float*>(luminance.GetData()), luminance.GetWidth(),
                        luminance.GetHeight(), GradientPass(gradient));
}

void CToneProcessor::GradientColumns(const CFloatImage& luminance, CFloatImage& gradient)
{
    if (luminance.GetChannels() != 1)
        return;
    gradient.SetSize(luminance.GetWidth(), luminance.GetHeight(), 1);
    m_engine.FilterColumns(const_cast<float*>(luminance.GetData()), luminance.GetWidth(),
                           luminance.GetHeight(), GradientPass(gradient));
}

void CToneProcessor::BuildEnvelopes()
{
    // Seeding must come first: the filters run on the envelopes as seeded.
    SeedEnvelopes();
    FilterEnvelopes();
}

void CToneProcessor::SeedEnvelopes()
{
    // Mode 0 starts both envelopes as copies of the luminance; every other mode derives the
    // channel extremes over bands of rows after PrepareDerivations has run on this thread.
    if (m_mode == 0) {
        EnsureLuminance();
        CopyImage(m_lower, m_luminance);
        CopyImage(m_upper, m_luminance);
        return;
    }
    // Every other mode works on the channel extremes, as mode 1 does.
    Derivations extremes;
    extremes.extremes = true;
    PrepareDerivations(extremes);
    m_engine.ForRows(m_working.GetHeight(),
                     [&](int first, int end) { DeriveRows(extremes, first, end); });
}

void CToneProcessor::FilterEnvelopes()
{
    m_builds.envelopes = 1;
    if (m_mode != 0 && m_channelBlur > 0.0f) {
        // Both extremes blurred in one pass: the same filter on each.
        tone::LinePass pass = FilterPass(tone::LineFilter::Blurs, m_channelBlur, 0.25);
        pass.second = m_upper.GetData();
        m_engine.FilterRows(m_lower.GetData(), m_lower.GetWidth(), m_lower.GetHeight(), pass);
        m_engine.FilterColumns(m_lower.GetData(), m_lower.GetWidth(), m_lower.GetHeight(), pass);
    }
    // The envelope radius is half of m_radius, edge-aware when an edge map of matching size
    // exists.
    EnvelopeFilters(&m_lower, &m_upper, static_cast<float>(m_radius * 0.5), true);
}

void CToneProcessor::LowerEnvelopeFilter(CFloatImage& image, float radius)
{
    EnvelopeFilters(&image, nullptr, radius, false);
}

void CToneProcessor::UpperEnvelopeFilter(CFloatImage& image, float radius)
{
    EnvelopeFilters(nullptr, &image, radius, false);
}

void CToneProcessor::EdgeLowerEnvelope(CFloatImage& image, float radius)
{
    EnvelopeFilters(&image, nullptr, radius, true);
}

void CToneProcessor::EdgeUpperEnvelope(CFloatImage& image, float radius)
{
    EnvelopeFilters(nullptr, &image, radius, true);
}

void CToneProcessor::EnvelopeFilters(CFloatImage* lower, CFloatImage* upper, float radius,
                                     bool edgeAware)
{
    // At least one of lower and upper must be given; with both, the lower is the pass's values and
    // the upper rides along as its second image.
    CFloatImage& image = lower ? *lower : *upper;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    // The filters run over maps; a pair must be two maps of one size.
    if (image.GetChannels() != 1 ||
        (lower && upper && (upper->GetChannels() != 1 || upper->GetWidth() != width ||
                            upper->GetHeight() != height)))
        return;
    // Both envelopes run in one pass when both are asked for; they are
    // independent and share the edge weights.
    auto filter = [&](tone::LineFilter low, tone::LineFilter high, tone::LineFilter both) {
        return lower && upper ? both : lower ? low : high;
    };
    // Without an edge map of exactly this size the plain envelope filters run, even when edgeAware
    // is set.
    const bool weighted = edgeAware && !m_edgeMap.IsEmpty() && m_edgeMap.GetWidth() == width &&
                          m_edgeMap.GetHeight() == height;
    tone::LinePass pass;
    int rounds = 2;
    if (weighted) {
        pass.filter = filter(tone::LineFilter::EdgeLowerEnvelope,
                             tone::LineFilter::EdgeUpperEnvelope, tone::LineFilter::EdgeEnvelopes);
        // The edge-aware filters use k = radius x 0.05 over 8 rounds, where the plain ones use
        // FilterPass's k = radius x 0.25 over 2; radius 20 gives k = 1 against k = 5 with c = 1/6.
        pass.k = static_cast<float>(radius * 0.05);
        pass.weights = m_edgeMap.GetData();
        rounds = 8;
    } else {
        pass = FilterPass(filter(tone::LineFilter::LowerEnvelope, tone::LineFilter::UpperEnvelope,
                                 tone::LineFilter::Envelopes),
                          radius, 0.25);
    }
    if (lower && upper)
        pass.second = upper->GetData();
    // Each round filters all rows and then all columns, so the rounds alternate directions.
    for (int round = 0; round < rounds; ++round) {
        m_engine.FilterRows(image.GetData(), width, height, pass);
        m_engine.FilterColumns(image.GetData(), width, height, pass);
    }
}

void CToneProcessor::Blur(CFloatImage& image, float radius)
{
    // A zero radius or an image with more than one channel leaves the image unchanged.
    if (radius == 0.0f || image.GetChannels() != 1)
        return;
    const tone::LinePass pass = FilterPass(tone::LineFilter::Blur, radius, 0.25);
    m_engine.FilterRows(image.GetData(), image.GetWidth(), image.GetHeight(), pass);
    m_engine.FilterColumns(image.GetData(), image.GetWidth(), image.GetHeight(), pass);
}

void CToneProcessor::WidenEnvelopes()
{
    // m = 1 - strength is the least gap kept between the envelopes; for lower 0.5, upper 0.6 and
    // strength 0.5, d = 0.1, lower becomes 0.5 + 0.5 x 0.4 / -0.9 ≈ 0.278 and upper ≈ 0.778.
    const float m = static_cast<float>(1.0 - m_strength);
    float* lower = m_lower.GetData();
    float* upper = m_upper.GetData();
    const std::size_t width = m_lower.GetWidth();
    m_engine.ForRows(m_lower.GetHeight(), [&](int first, int end) {
        for (std::size_t i = first * width; i < end * width; ++i) {
            const float d = upper[i] - lower[i];
            if (d < m) {
                lower[i] = lower[i] + lower[i] * (m - d) / (d - 1.0f);
                upper[i] = lower[i] + m;
            }
        }
    });
}

void CToneProcessor::Normalize()
{
    // Each single-step method fills one FinishingSteps with just that step and runs it through
    // Finish.
    FinishingSteps steps;
    steps.normalize = true;
    Finish(steps);
}

void CToneProcessor::RecoverShadowsHighlights()
{
    FinishingSteps steps;
    AddRecovery(steps, m_shadow, m_highlight, m_lnHalf);
    Finish(steps);
}

void CToneProcessor::ApplyExposure(float exposure)
{
    FinishingSteps steps;
    AddExposure(steps, exposure);
    Finish(steps);
}

void CToneProcessor::ApplyContrast(float contrast)
{
    FinishingSteps steps;
    AddContrast(steps, contrast);
    Finish(steps);
}

void CToneProcessor::ApplyPolarizer()
{
    FinishingSteps steps;
    AddPolarizer(steps, m_polarizer);
    Finish(steps);
}

void CToneProcessor::ApplySaturation(float saturation)
{
    FinishingSteps steps;
    AddSaturation(steps, saturation);
    Finish(steps);
}

// Recovery itself normalizes by the envelopes, so a run takes either recovery or plain
// normalization, never both; the Add methods skip their own neutral values.
CToneProcessor::FinishingSteps CToneProcessor::RunSteps()
{
    FinishingSteps steps;
    if (m_shadow > 0.0f || m_highlight > 0.0f)
        AddRecovery(steps, m_shadow, m_highlight, m_lnHalf);
    else
        steps.normalize = true;
    AddExposure(steps, m_exposure);
    AddContrast(steps, m_contrast);
    AddPolarizer(steps, m_polarizer);
    if (m_saturation != 1.0f)
        AddSaturation(steps, m_saturation);
    return steps;
}

void CToneProcessor::AddRecovery(FinishingSteps& steps, float shadow, float highlight, double lnHalf)
{
    // The highlight is held below one half, where its limit would have no
    // logarithm.
    const float heldHighlight = highlight >= 0.5f ? 0.49f : highlight;
    steps.recover = true;
    // Each limit is lnHalf divided by the logarithm of 0.5 offset by the shadow or the held
    // highlight, computed in double and rounded to float.
    steps.shadowLimit = static_cast<float>(lnHalf / std::log(0.5 - shadow));
    steps.highlightLimit = static_cast<float>(lnHalf / std::log(0.5 + heldHighlight));
}

void CToneProcessor::AddExposure(FinishingSteps& steps, float exposure)
{
    if (exposure == 1.0f || exposure == 0.0f)
        return;
    // The weight is |exposure - 1| held in [0, 1]: exposure 1.3 gives h = 0.6, so brighten is true
    // and the weight is 0.3 as a float.
    const float h = static_cast<float>((exposure - 1.0) * 2.0);
    steps.exposure = true;
    steps.brighten = h > 0.0f;
    steps.exposureWeight = ClampTo(steps.brighten ? h * 0.5f : -h * 0.5f, 0.0f, 1.0f);
}

void CToneProcessor::AddContrast(FinishingSteps& steps, float contrast)
{
    if (contrast == 0.0f)
        return;
    steps.contrast = true;
    // Contrast 1 gives the power 2 used by FinishRows' S-curve.
    steps.contrastPower = static_cast<float>(1.0 + contrast);
}

void CToneProcessor::AddPolarizer(FinishingSteps& steps, float amount)
{
    // The negated test also skips a NaN amount.
    if (!(amount > 0.0f))
        return;
    steps.polarizer = true;
    steps.polarizerAmount = amount;
    steps.polarizerKeep = static_cast<float>(1.0 - amount);
}

void CToneProcessor::AddSaturation(FinishingSteps& steps, float saturation)
{
    steps.saturation = true;
    steps.saturationValue = saturation;
    // The factor a = 1, times s when s <= 1.
    steps.saturationFactor = saturation <= 1.0f ? saturation : 1.0f;
}

void CToneProcessor::Finish(const FinishingSteps& steps)
{
    const int width = m_working.GetWidth();
    // Rows of about 256 KB of working image and envelopes go through every
    // step before the next rows: each step finds them in the cache.
    const int rows = std::max(1, (256 << 10) / std::max(1, width * 20));
    // Inside each band, every enabled step runs over one chunk before the next chunk starts.
    m_engine.ForRows(m_working.GetHeight(), [&](int first, int end) {
        for (int y = first; y < end; y += rows)
            FinishRows(steps, y, std::min(end, y + rows));
    });
}

void CToneProcessor::FinishRows(const FinishingSteps& f, int first, int end)
{
    float* rgb = m_working.GetData();
    const std::size_t width = m_working.GetWidth();
    const std::size_t begin = first * width, stop = end * width;
    if (f.normalize) {
        const float* lower = m_lower.GetData();
        const float* upper = m_upper.GetData();
        for (std::size_t i = begin; i < stop; ++i) {
            const float d = upper[i] - lower[i];
            // Where the envelopes are 1e-6 apart or less the pixel is left as it is; for lower 0.2
            // and upper 0.6, a channel of 0.4 becomes 0.5.
            if (d > 1e-6f) {
                for (int c = 0; c < 3; ++c)
                    rgb[i * 3 + c] = (rgb[i * 3 + c] - lower[i]) / d;
            }
        }
    }
    if (f.recover) {
        const float* lower = m_lower.GetData();
        const float* upper = m_upper.GetData();
        const float* blurred = m_blurredLuminance.GetData();
        const double lnHalf = m_lnHalf;
        for (std::size_t i = begin; i < stop; ++i) {
            float* px = rgb + i * 3;
            const float d = upper[i] - lower[i];
            // t stays the blurred luminance itself when the gap is too small, and is normalized
            // together with the pixel otherwise.
            float t = blurred[i];
            if (d > 1e-6f) {
                t = (blurred[i] - lower[i]) / d;
                for (int c = 0; c < 3; ++c)
                    px[c] = (px[c] - lower[i]) / d;
            }
            // Values of t outside the open interval (0, 1), NaN included, keep only the
            // normalization.
            if (!(t > 0.0f && t < 1.0f))
                continue;
            // The exponent that would take t to 0.5, held between the
            // shadow and highlight limits.
            const float g = ClampTo(static_cast<float>(lnHalf / std::log(double(t))),
                                    f.shadowLimit, f.highlightLimit);
            for (int c = 0; c < 3; ++c) {
                // Only positive channels are raised; pow runs in double and its result is rounded
                // to float.
                if (px[c] > 0.0f)
                    px[c] = static_cast<float>(std::pow(double(px[c]), double(g)));
            }
        }
    }
    if (f.exposure) {
        const float weight = f.exposureWeight;
        for (std::size_t i = begin * 3; i < stop * 3; ++i) {
            const float c = rgb[i];
            // Brightening blends toward 1 - (1 - c)^2 and darkening toward c^2; c 0.5 with weight
            // 0.3 brightening gives 0.7 x 0.5 + 0.3 x 0.75 = 0.575.
            const float target = f.brighten ? 1.0f - (1.0f - c) * (1.0f - c) : c * c;
            rgb[i] = (1.0f - weight) * c + weight * target;
        }
    }
    if (f.contrast) {
        const double p = f.contrastPower;
        for (std::size_t i = begin * 3; i < stop * 3; ++i) {
            const float c = rgb[i];
            // Channels at or outside 0 and 1 are left untouched by the S-curve.
            if (!(c > 0.0f && c < 1.0f))
                continue;
            // Power 2 takes c 0.25 to 0.5^2 x 0.5 = 0.125 and c 0.75 to 1 - 0.125 = 0.875.
            if (c <= 0.5f)
                rgb[i] = static_cast<float>(std::pow(double(2.0f * c), p) * 0.5);
            else
                rgb[i] = static_cast<float>(1.0 - std::pow(double(2.0f * (1.0f - c)), p) * 0.5);
        }
    }
    if (f.polarizer) {
        const float a = f.polarizerAmount, q = f.polarizerKeep;
        for (std::size_t i = begin; i < stop; ++i) {
            float* px = rgb + i * 3;
            // o is the mean of blue's excess over green and over red; for (0.2, 0.3, 0.6) o =
            // 0.35, and amount 0.5 lowers each channel by 0.175, to (0.025, 0.125, 0.425).
            const float o = ((px[2] - px[1]) + (px[2] - px[0])) * 0.5f;
            for (int c = 0; c < 3; ++c)
                px[c] = a * (px[c] - o) + q * px[c];
        }
    }
    if (f.saturation) {
        float* px = rgb + begin * 3;
        const std::size_t count = stop - begin;
        // Both paths run the same SaturatePixels arithmetic and give the same bits, so the choice
        // only follows the engine's vector flag.
        if (m_engine.IsVectorised()) {
            tone::SaturateAvx2(px, count, f.saturationValue, f.saturationFactor);
        } else {
            for (std::size_t i = 0; i < count; ++i, px += 3)
                SaturatePixels<ScalarFloats>(px[0], px[1], px[2], f.saturationValue,
                                             f.saturationFactor);
        }
    }
}
