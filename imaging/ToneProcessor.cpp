#include "ToneProcessor.h"

#include <cstring>

#include "platform/framework/wnd.h"

namespace {

// A new parameter value counts as a change only when it compares unequal;
// equal or not comparable (a NaN on either side) leaves everything as it was.
template <class T>
bool Differs(T newValue, T stored)
{
    return newValue < stored || newValue > stored;
}

}  // namespace

CToneProcessor::CToneProcessor() = default;

CToneProcessor::~CToneProcessor() = default;

void CToneProcessor::MarkAllDirty()
{
    m_envelopesDirty = 1;
    m_blurredLuminanceDirty = 1;
    m_edgeMapDirty = 1;
}

void CToneProcessor::SetSourceRGB(const unsigned char* rgb, int width, int height)
{
    m_source.FromRGB(rgb, width, height);
    ClearCaches();
    MarkAllDirty();
}

void CToneProcessor::SetSourceDIB(const unsigned char* bits, int width, int height)
{
    // The conversion of a whole photo is worth sharing out.
    if (bits) {
        m_source.SetSize(width, height, 3);
        m_engine.ForRows(height,
                         [&](int first, int end) { m_source.FromDIBRows(bits, first, end); });
    }
    ClearCaches();
    MarkAllDirty();
}

void CToneProcessor::ClearCaches()
{
    m_luminance.Free();
    m_blurredLuminance.Free();
    m_channelMin.Free();
    m_channelMax.Free();
    m_lower.Free();
    m_upper.Free();
    m_edgeMap.Free();
}

void CToneProcessor::SetProgress(CWnd* window, double* value)
{
    m_progressWindow = window;
    m_progressValue = value;
}

void CToneProcessor::SetPolarizer(float amount)
{
    m_polarizer = amount;
}

void CToneProcessor::SetEqualization(double tiles, double amount, double clip)
{
    if (Differs(tiles, m_tiles) || Differs(amount, m_equalizationAmount) ||
        Differs(clip, m_clip)) {
        MarkAllDirty();
        // The luminance is taken from the equalised working image, so it
        // must follow the equalisation too: otherwise a processor that ran
        // with other equalisation values first would keep their luminance
        // and render the same settings differently from a fresh one.
        m_luminance.Free();
    }
    m_tiles = tiles;
    m_equalizationAmount = amount;
    m_clip = clip;
}

void CToneProcessor::SetMode(int mode)
{
    if (mode != m_mode) {
        m_mode = mode;
        m_envelopesDirty = 1;
    }
}

void CToneProcessor::SetChannelBlur(float radius)
{
    if (Differs(radius, m_channelBlur)) {
        m_channelBlur = radius;
        m_envelopesDirty = 1;
    }
}

void CToneProcessor::SetRadius(float radius)
{
    if (Differs(radius, m_radius)) {
        m_radius = radius;
        m_envelopesDirty = 1;
        m_blurredLuminanceDirty = 1;
    }
}

void CToneProcessor::SetStrength(float strength)
{
    if (Differs(strength, m_strength)) {
        m_strength = strength;
        m_envelopesDirty = 1;
    }
}

void CToneProcessor::SetHaloSuppression(float amount)
{
    if (Differs(amount, m_haloSuppression)) {
        m_haloSuppression = amount;
        m_envelopesDirty = 1;
        m_edgeMapDirty = 1;
        if (amount == 0.0f)
            m_edgeMap.Free();
    }
}

void CToneProcessor::SetAdjustments(float contrast, float saturation, float exposure)
{
    m_contrast = contrast;
    m_saturation = saturation;
    m_exposure = exposure;
}

void CToneProcessor::SetRecovery(float shadow, float highlight)
{
    if (Differs(shadow, m_shadow) || Differs(highlight, m_highlight)) {
        m_shadow = shadow;
        m_highlight = highlight;
        m_blurredLuminanceDirty = 1;
    }
}

void CToneProcessor::Run()
{
    if (m_source.IsEmpty())
        return;
    CToneEngine::Session session(m_engine);
    m_builds = ToneRunBuilds();

    CopyImage(m_working, m_source);
    if (m_equalizationAmount > 0.0)
        LocalEqualize(m_working, m_tiles, m_equalizationAmount, m_clip);
    ReportProgress(10);

    BuildEdgeMap();
    ReportProgress(30);

    if (m_envelopesDirty || m_lower.IsEmpty() || m_upper.IsEmpty()) {
        m_envelopesDirty = 0;
        BuildEnvelopes();
        if (m_strength < 1.0f)
            WidenEnvelopes();
    }
    ReportProgress(50);

    if (m_shadow > 0.0f || m_highlight > 0.0f) {
        EnsureLuminance();
        if (m_blurredLuminance.IsEmpty() || m_blurredLuminanceDirty) {
            CopyImage(m_blurredLuminance, m_luminance);
            Blur(m_blurredLuminance, m_radius);
            m_builds.blurredLuminance = 1;
        }
        m_blurredLuminanceDirty = 0;
        RecoverShadowsHighlights();
    } else {
        Normalize();
    }
    ReportProgress(80);

    ApplyExposure(m_exposure);
    if (m_contrast != 0.0f)
        ApplyContrast(m_contrast);
    ApplyPolarizer();
    ReportProgress(90);

    if (m_saturation != 1.0f)
        ApplySaturation(m_saturation);
    ReportProgress(100);
}

void CToneProcessor::GetResultRGB(unsigned char* out, int width, int height)
{
    if (!out || m_working.IsEmpty() || width != m_working.GetWidth() ||
        height != m_working.GetHeight())
        return;
    m_engine.ForRows(height, [&](int first, int end) {
        m_working.ToRGBRows(out, first, end);
    });
}

void CToneProcessor::GetResultDIB(unsigned char* out, int width, int height)
{
    if (!out || m_working.IsEmpty() || width != m_working.GetWidth() ||
        height != m_working.GetHeight())
        return;
    m_engine.ForRows(height, [&](int first, int end) {
        m_working.ToDIBRows(out, first, end);
    });
}

void CToneProcessor::CopyImage(CFloatImage& to, const CFloatImage& from)
{
    if (from.IsEmpty())
        return;
    to.SetSize(from.GetWidth(), from.GetHeight(), from.GetChannels());
    const std::size_t rowValues = std::size_t(from.GetWidth()) * from.GetChannels();
    m_engine.ForRows(from.GetHeight(), [&](int first, int end) {
        std::memcpy(to.GetData() + first * rowValues, from.GetData() + first * rowValues,
                    (end - first) * rowValues * sizeof(float));
    });
}

void CToneProcessor::EnsureLuminance()
{
    if (!m_luminance.IsEmpty())
        return;
    m_luminance.SetSize(m_working.GetWidth(), m_working.GetHeight(), 1);
    m_engine.ForRows(m_working.GetHeight(), [&](int first, int end) {
        m_luminance.LuminanceRows(m_working, first, end);
    });
    m_builds.luminance = 1;
}

void CToneProcessor::ReportProgress(int percent)
{
    if (!m_progressWindow || !m_progressValue)
        return;
    *m_progressValue = percent * 0.01;
    m_progressWindow->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
