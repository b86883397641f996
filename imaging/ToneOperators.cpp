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
    const float k = static_cast<float>(radius * factor);
    pass.k = k;
    pass.c = static_cast<float>(1.0 / (k + 1.0));
    return pass;
}

// The edge map's arithmetic after the two gradients: the sum scaled by the
// halo suppression, turned into 1 - v and held in [0.001, 1].
float EdgeWeight(float gx, float gy, float halo)
{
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
    if (!(m_haloSuppression > 0.0f) || (!m_edgeMap.IsEmpty() && !m_edgeMapDirty))
        return;
    m_edgeMapDirty = 0;
    EnsureLuminance();
    CFloatImage vertical;
    GradientRows(m_luminance, m_edgeMap);
    GradientColumns(m_luminance, vertical);
    float* edge = m_edgeMap.GetData();
    const float* gy = vertical.GetData();
    const std::size_t width = m_edgeMap.GetWidth();
    const float halo = m_haloSuppression;
    m_engine.ForRows(m_edgeMap.GetHeight(), [&](int first, int end) {
        for (std::size_t i = first * width; i < end * width; ++i)
            edge[i] = EdgeWeight(edge[i], gy[i], halo);
    });
    m_builds.edgeMap = 1;
}

namespace {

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
    const float r = static_cast<float>(m_radius * 0.5);
    m_builds.envelopes = 1;
    if (m_mode == 0) {
        EnsureLuminance();
        CopyImage(m_lower, m_luminance);
        CopyImage(m_upper, m_luminance);
        EnvelopeFilters(&m_lower, &m_upper, r, true);
        return;
    }
    // Every other mode works on the channel extremes, as mode 1 does.
    const int width = m_working.GetWidth();
    const int height = m_working.GetHeight();
    const float* rgb = m_working.GetData();
    auto extreme = [&](CFloatImage& target, CFloatImage& envelope, bool lower) {
        target.SetSize(width, height, 1);
        float* out = target.GetData();
        m_engine.ForRows(height, [&](int first, int end) {
            for (std::size_t i = std::size_t(first) * width; i < std::size_t(end) * width; ++i) {
                const float* px = rgb + i * 3;
                float v = px[0];
                for (int c = 1; c < 3; ++c)
                    v = lower ? std::min(v, px[c]) : std::max(v, px[c]);
                out[i] = v;
            }
        });
        if (m_channelBlur > 0.0f)
            Blur(target, m_channelBlur);
        CopyImage(envelope, target);
        target.Free();
    };
    extreme(m_channelMin, m_lower, true);
    extreme(m_channelMax, m_upper, false);
    EnvelopeFilters(&m_lower, &m_upper, r, true);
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
    const bool weighted = edgeAware && !m_edgeMap.IsEmpty() && m_edgeMap.GetWidth() == width &&
                          m_edgeMap.GetHeight() == height;
    tone::LinePass pass;
    int rounds = 2;
    if (weighted) {
        pass.filter = filter(tone::LineFilter::EdgeLowerEnvelope,
                             tone::LineFilter::EdgeUpperEnvelope, tone::LineFilter::EdgeEnvelopes);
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
    for (int round = 0; round < rounds; ++round) {
        m_engine.FilterRows(image.GetData(), width, height, pass);
        m_engine.FilterColumns(image.GetData(), width, height, pass);
    }
}

void CToneProcessor::Blur(CFloatImage& image, float radius)
{
    if (radius == 0.0f || image.GetChannels() != 1)
        return;
    const tone::LinePass pass = FilterPass(tone::LineFilter::Blur, radius, 0.25);
    m_engine.FilterRows(image.GetData(), image.GetWidth(), image.GetHeight(), pass);
    m_engine.FilterColumns(image.GetData(), image.GetWidth(), image.GetHeight(), pass);
}

void CToneProcessor::WidenEnvelopes()
{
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
    float* rgb = m_working.GetData();
    const float* lower = m_lower.GetData();
    const float* upper = m_upper.GetData();
    const std::size_t width = m_working.GetWidth();
    m_engine.ForRows(m_working.GetHeight(), [&](int first, int end) {
        for (std::size_t i = first * width; i < end * width; ++i) {
            const float d = upper[i] - lower[i];
            if (d > 1e-6f) {
                for (int c = 0; c < 3; ++c)
                    rgb[i * 3 + c] = (rgb[i * 3 + c] - lower[i]) / d;
            }
        }
    });
}

void CToneProcessor::RecoverShadowsHighlights()
{
    if (m_highlight >= 0.5f)
        m_highlight = 0.49f;
    const float gS = static_cast<float>(m_lnHalf / std::log(0.5 - m_shadow));
    const float gH = static_cast<float>(m_lnHalf / std::log(0.5 + m_highlight));
    const double lnHalf = m_lnHalf;
    float* rgb = m_working.GetData();
    const float* lower = m_lower.GetData();
    const float* upper = m_upper.GetData();
    const float* blurred = m_blurredLuminance.GetData();
    const std::size_t width = m_working.GetWidth();
    m_engine.ForRows(m_working.GetHeight(), [&](int first, int end) {
        for (std::size_t i = first * width; i < end * width; ++i) {
            float* px = rgb + i * 3;
            const float d = upper[i] - lower[i];
            float t = blurred[i];
            if (d > 1e-6f) {
                t = (blurred[i] - lower[i]) / d;
                for (int c = 0; c < 3; ++c)
                    px[c] = (px[c] - lower[i]) / d;
            }
            if (!(t > 0.0f && t < 1.0f))
                continue;
            // The exponent that would take t to 0.5, held between the
            // shadow and highlight limits.
            const float g = ClampTo(static_cast<float>(lnHalf / std::log(double(t))), gS, gH);
            for (int c = 0; c < 3; ++c) {
                if (px[c] > 0.0f)
                    px[c] = static_cast<float>(std::pow(double(px[c]), double(g)));
            }
        }
    });
}

void CToneProcessor::ApplyExposure(float exposure)
{
    if (exposure == 1.0f || exposure == 0.0f)
        return;
    const float h = static_cast<float>((exposure - 1.0) * 2.0);
    const bool brighten = h > 0.0f;
    const float weight = ClampTo(brighten ? h * 0.5f : -h * 0.5f, 0.0f, 1.0f);
    float* v = m_working.GetData();
    const std::size_t rowValues = std::size_t(m_working.GetWidth()) * 3;
    m_engine.ForRows(m_working.GetHeight(), [&](int first, int end) {
        for (std::size_t i = first * rowValues; i < end * rowValues; ++i) {
            const float c = v[i];
            const float target = brighten ? 1.0f - (1.0f - c) * (1.0f - c) : c * c;
            v[i] = (1.0f - weight) * c + weight * target;
        }
    });
}

void CToneProcessor::ApplyContrast(float contrast)
{
    if (contrast == 0.0f)
        return;
    const float p = static_cast<float>(1.0 + contrast);
    float* v = m_working.GetData();
    const std::size_t rowValues = std::size_t(m_working.GetWidth()) * 3;
    m_engine.ForRows(m_working.GetHeight(), [&](int first, int end) {
        for (std::size_t i = first * rowValues; i < end * rowValues; ++i) {
            const float c = v[i];
            if (!(c > 0.0f && c < 1.0f))
                continue;
            if (c <= 0.5f)
                v[i] = static_cast<float>(std::pow(double(2.0f * c), double(p)) * 0.5);
            else
                v[i] = static_cast<float>(1.0 - std::pow(double(2.0f * (1.0f - c)), double(p)) * 0.5);
        }
    });
}

void CToneProcessor::ApplyPolarizer()
{
    const float a = m_polarizer;
    if (!(a > 0.0f))
        return;
    const float q = static_cast<float>(1.0 - a);
    float* rgb = m_working.GetData();
    const std::size_t width = m_working.GetWidth();
    m_engine.ForRows(m_working.GetHeight(), [&](int first, int end) {
        for (std::size_t i = first * width; i < end * width; ++i) {
            float* px = rgb + i * 3;
            const float o = ((px[2] - px[1]) + (px[2] - px[0])) * 0.5f;
            for (int c = 0; c < 3; ++c)
                px[c] = a * (px[c] - o) + q * px[c];
        }
    });
}

void CToneProcessor::ApplySaturation(float saturation)
{
    const float s = saturation;
    // The factor a = 1, times s when s <= 1.
    const float a = s <= 1.0f ? s : 1.0f;
    float* rgb = m_working.GetData();
    const std::size_t width = m_working.GetWidth();
    const bool vectors = m_engine.IsVectorised();
    m_engine.ForRows(m_working.GetHeight(), [&](int first, int end) {
        float* px = rgb + first * width * 3;
        const std::size_t count = (end - first) * width;
        if (vectors) {
            tone::SaturateAvx2(px, count, s, a);
            return;
        }
        for (std::size_t i = 0; i < count; ++i, px += 3)
            SaturatePixels<ScalarFloats>(px[0], px[1], px[2], s, a);
    });
}
