/*
 * Takes a photo in as top-down red, green and blue bytes, keeps the tone parameters, runs the tone
 * pipeline and reads the result back. Each setter that feeds a cached image compares the new value
 * with the stored one and marks only the caches it affects as dirty. Run then rebuilds just those
 * caches and anything that is empty. Run turns the source into the working image and derives
 * luminance and envelope seeds in that same row pass, or in the equalisation's callback. It then
 * builds the edge map, envelopes and blurred luminance and ends with one finishing pass. Row loops
 * run in bands through m_engine.ForRows.
 */
#include "ToneProcessor.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "SizeMath.h"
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
    // Nothing is freed here; Run also rebuilds any cache that is empty, so dirty flags and
    // emptiness are checked together.
    m_envelopesDirty = 1;
    m_blurredLuminanceDirty = 1;
    m_edgeMapDirty = 1;
}

unsigned char* CToneProcessor::SizeSource(int width, int height)
{
    // On failure the exception leaves m_sourceWidth and m_sourceHeight at their previous values.
    if (!m_source.Reserve(AllocationSize(width, height, 3)))
        throw std::bad_alloc();
    m_sourceWidth = width;
    m_sourceHeight = height;
    return static_cast<unsigned char*>(m_source.Get());
}

void CToneProcessor::SetSourceRGB(const unsigned char* rgb, int width, int height)
{
    // A null rgb keeps the old source bytes, yet every cache is still emptied and marked dirty.
    if (rgb) {
        unsigned char* to = SizeSource(width, height);
        // Each band copies whole rows: with width 100 and band 10..20, 3000 bytes go from offset
        // 3000.
        m_engine.ForRows(height, [&](int first, int end) {
            const std::size_t row = std::size_t(width) * 3;
            std::memcpy(to + first * row, rgb + first * row, (end - first) * row);
        });
    }
    ClearCaches();
    MarkAllDirty();
}

void CToneProcessor::SetSourceDIB(const unsigned char* bits, int width, int height)
{
    if (bits) {
        unsigned char* to = SizeSource(width, height);
        // Bottom-up blue, green, red and a fourth byte into top-down red,
        // green, blue.
        m_engine.ForRows(height, [&](int first, int end) {
            for (int r = first; r < end; ++r) {
                // Output row r reads input row height-1-r: with height 4, row 0 comes from row 3.
                // Input rows are width*4 bytes with no padding.
                const unsigned char* in = bits + std::size_t(height - 1 - r) * width * 4;
                unsigned char* out = to + std::size_t(r) * width * 3;
                for (int x = 0; x < width; ++x, in += 4, out += 3) {
                    out[0] = in[2];
                    out[1] = in[1];
                    out[2] = in[0];
                }
            }
        });
    }
    ClearCaches();
    MarkAllDirty();
}

// The working image and source stay, so a later Run rebuilds these from the working image it
// recreates.
void CToneProcessor::ClearCaches()
{
    m_luminance.Free();
    m_blurredLuminance.Free();
    m_lower.Free();
    m_upper.Free();
    m_edgeMap.Free();
    m_gradient.Free();
    m_equalizeLuminance.Free();
}

void CToneProcessor::SetProgress(CWnd* window, double* value)
{
    m_progressWindow = window;
    m_progressValue = value;
}

void CToneProcessor::SetPolarizer(float amount)
{
    // No dirty flag: RunSteps recomputes the finishing steps on every Run, so polarizer and
    // adjustments take effect without a rebuild.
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
        // Run builds the edge map only when halo suppression is above zero, so at zero its memory
        // is returned.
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
    if (m_sourceWidth <= 0 || m_sourceHeight <= 0)
        return;
    m_builds = ToneRunBuilds();
    const int width = m_sourceWidth;
    const int height = m_sourceHeight;
    // Empty envelopes, as after ClearCaches, force a rebuild even when the flag is clear.
    const bool rebuildEnvelopes = m_envelopesDirty || m_lower.IsEmpty() || m_upper.IsEmpty();
    const bool buildEdgeMap =
        m_haloSuppression > 0.0f && (m_edgeMap.IsEmpty() || m_edgeMapDirty);
    const bool recovery = m_shadow > 0.0f || m_highlight > 0.0f;

    // The luminance and the envelope seeds come from the finished working
    // image; they are derived by the pass that finishes it.
    Derivations derive;
    // Luminance is derived only when it is missing and something needs it: the edge map, recovery,
    // or mode 0 envelope seeds.
    derive.luminance = m_luminance.IsEmpty() &&
                       (buildEdgeMap || recovery || (rebuildEnvelopes && m_mode == 0));
    // Seeds are copied from luminance in the same pass, so a cached luminance leaves seeds off and
    // BuildEnvelopes builds the envelopes from scratch.
    derive.seeds = rebuildEnvelopes && m_mode == 0 && derive.luminance;
    derive.extremes = rebuildEnvelopes && m_mode != 0;
    m_working.SetSize(width, height, 3);
    PrepareDerivations(derive);
    const unsigned char* source = static_cast<const unsigned char*>(m_source.Get());
    const bool equalize = m_equalizationAmount > 0.0;
    // While equalising, derivation waits for EqualizeImage's callback, because derived values must
    // come from the equalised rows.
    m_engine.ForRows(height, [&](int first, int end) {
        m_working.FromRGBRows(source, first, end);
        if (!equalize)
            DeriveRows(derive, first, end);
    });
    // False means flat luminance, with the image unchanged and the callback never called, so
    // derivation needs its own pass.
    if (equalize &&
        !EqualizeImage(m_working, m_tiles, m_equalizationAmount, m_clip,
                       [&](int first, int end) { DeriveRows(derive, first, end); }))
        m_engine.ForRows(height, [&](int first, int end) { DeriveRows(derive, first, end); });
    const bool seeded = derive.seeds || derive.extremes;
    ReportProgress(10);

    BuildEdgeMap();
    ReportProgress(30);

    if (rebuildEnvelopes) {
        // The flag clears before the build, so a throwing build leaves the envelopes sized but not
        // marked dirty.
        m_envelopesDirty = 0;
        // The pass above seeded the envelopes when it derived them.
        if (seeded)
            FilterEnvelopes();
        else
            BuildEnvelopes();
        if (m_strength < 1.0f)
            WidenEnvelopes();
    }
    ReportProgress(50);

    if (recovery) {
        EnsureLuminance();
        // Rebuilt when empty or when radius or recovery values changed; the blur uses m_radius.
        if (m_blurredLuminance.IsEmpty() || m_blurredLuminanceDirty) {
            CopyImage(m_blurredLuminance, m_luminance);
            Blur(m_blurredLuminance, m_radius);
            m_builds.blurredLuminance = 1;
        }
        // Cleared even when nothing was rebuilt, so the next Run reuses the blurred luminance.
        m_blurredLuminanceDirty = 0;
    }
    // Normalisation (or recovery) to saturation in one pass: the progress
    // points between them follow it.
    Finish(RunSteps());
    // Finish covers all the remaining steps, so these three points are reported together.
    ReportProgress(80);
    ReportProgress(90);
    ReportProgress(100);
}

void CToneProcessor::PrepareDerivations(const Derivations& d)
{
    const int width = m_working.GetWidth();
    const int height = m_working.GetHeight();
    if (d.luminance) {
        // Sized before any band runs, since bands write disjoint rows of it concurrently.
        m_luminance.SetSize(width, height, 1);
        m_builds.luminance = 1;
    }
    if (d.seeds || d.extremes) {
        m_lower.SetSize(width, height, 1);
        m_upper.SetSize(width, height, 1);
    }
}

void CToneProcessor::DeriveRows(const Derivations& d, int first, int end)
{
    const std::size_t width = m_working.GetWidth();
    // These are pixel indices, not rows: with width 100 and rows 5..7 they are 500..700.
    const std::size_t begin = first * width, stop = end * width;
    if (d.luminance)
        m_luminance.LuminanceRows(m_working, first, end);
    if (d.seeds) {
        // Luminance for these rows was written just above in this same call, which is why seeds
        // follow it.
        std::memcpy(m_lower.GetData() + begin, m_luminance.GetData() + begin,
                    (stop - begin) * sizeof(float));
        std::memcpy(m_upper.GetData() + begin, m_luminance.GetData() + begin,
                    (stop - begin) * sizeof(float));
    }
    if (d.extremes) {
        const float* rgb = m_working.GetData();
        float* lower = m_lower.GetData();
        float* upper = m_upper.GetData();
        for (std::size_t i = begin; i < stop; ++i) {
            const float* px = rgb + i * 3;
            // A pixel (0.2, 0.5, 0.1) gets lower 0.1 and upper 0.5.
            lower[i] = (std::min)((std::min)(px[0], px[1]), px[2]);
            upper[i] = (std::max)((std::max)(px[0], px[1]), px[2]);
        }
    }
}

void CToneProcessor::GetResultRGB(unsigned char* out, int width, int height)
{
    // Before any Run, or with a size other than the working image's, the buffer is left untouched.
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
    // An empty source leaves to as it was, not emptied.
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

std::size_t CToneProcessor::GetImageBytes() const
{
    std::size_t values = 0;
    for (const CFloatImage* image : {&m_working, &m_luminance, &m_lower, &m_upper,
                                     &m_blurredLuminance, &m_edgeMap, &m_gradient,
                                     &m_equalizeLuminance})
        values += image->GetValueCount();
    // The source is counted from its dimensions as width*height*3 bytes, not from the capacity
    // Reserve kept.
    return values * sizeof(float) + std::size_t(m_sourceWidth) * m_sourceHeight * 3;
}

void CToneProcessor::ReportProgress(int percent)
{
    if (!m_progressWindow || !m_progressValue)
        return;
    *m_progressValue = percent * 0.01;
    // RDW_UPDATENOW repaints at once, so progress shows while Run still blocks the calling thread.
    m_progressWindow->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
