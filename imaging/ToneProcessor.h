// The tone-mapping engine: one source photo as a float image, the tone
// parameters, the intermediate images that later runs reuse, and a progress
// target. A run copies the source into the working image and passes it
// through local equalisation, the edge map, the lower and upper envelopes,
// normalisation between them (or shadow and highlight recovery), exposure,
// contrast, the polarising filter and saturation; the result is read back as
// 24-bit rows or 32-bit bitmap pixels.
//
// The steps are member operations working on the processor's images; their
// pixel loops run on the processor's engine (CToneEngine), the production
// engine unless SetEngine chooses another. One thread uses a processor at a
// time.
//
// A run of a processor whose source keeps its size allocates nothing: every
// image it works on, the intermediate ones included, stays with the
// processor for the next run. A run also derives what it needs from the
// working image (luminance, channel extremes) in the same pass that finishes
// it, and passes the last steps (normalisation to saturation) over the image
// a few rows at a time while those rows are in the cache; each pixel goes
// through the same arithmetic in the same order as step by step.
#pragma once

#include <cmath>
#include <functional>

#include "FloatImage.h"
#include "PixelMemory.h"
#include "ToneEngine.h"

class CWnd;

// What the last run rebuilt of the cached images (each 0 or 1).
struct ToneRunBuilds {
    int luminance = 0;
    int edgeMap = 0;
    int envelopes = 0;
    int blurredLuminance = 0;
};

class CToneProcessor {
public:
    CToneProcessor();
    virtual ~CToneProcessor();
    CToneProcessor(const CToneProcessor&) = delete;
    CToneProcessor& operator=(const CToneProcessor&) = delete;

    // Source from top-down red, green, blue rows; empties every cache. The
    // source is kept as bytes: a run turns them into the working image.
    void SetSourceRGB(const unsigned char* rgb, int width, int height);
    // Source from bottom-up 32-bit pixels; empties every cache.
    void SetSourceDIB(const unsigned char* bits, int width, int height);
    // Frees the cached images and the intermediate ones (not the source or
    // the working image).
    void ClearCaches();

    // Window redrawn at each progress point and the fraction it shows; a
    // null in either turns progress reports off.
    void SetProgress(CWnd* window, double* value);
    void SetPolarizer(float amount);
    void SetEqualization(double tiles, double amount, double clip);
    void SetMode(int mode);
    void SetChannelBlur(float radius);
    void SetRadius(float radius);
    void SetStrength(float strength);
    void SetHaloSuppression(float amount);
    void SetAdjustments(float contrast, float saturation, float exposure);
    void SetRecovery(float shadow, float highlight);

    void Run();

    // The working image as top-down red, green, blue rows, or into bottom-up
    // 32-bit pixels keeping their fourth byte; nothing is written unless
    // width and height are the working image's.
    void GetResultRGB(unsigned char* out, int width, int height);
    void GetResultDIB(unsigned char* out, int width, int height);

    // Stores percent / 100 in the progress value and repaints the progress
    // window at once, when both are set.
    void ReportProgress(int percent);

    // The steps of a run, on the working image and the cached images.
    void LocalEqualize(CFloatImage& image, double tiles, double amount, double clip);
    void EqualizeLuminance(CFloatImage& luminance, CFloatImage& result, double tiles,
                           double amount, double clip);
    void BuildEdgeMap();
    void GradientRows(const CFloatImage& luminance, CFloatImage& gradient);
    void GradientColumns(const CFloatImage& luminance, CFloatImage& gradient);
    void BuildEnvelopes();
    void LowerEnvelopeFilter(CFloatImage& image, float radius);
    void UpperEnvelopeFilter(CFloatImage& image, float radius);
    void EdgeLowerEnvelope(CFloatImage& image, float radius);
    void EdgeUpperEnvelope(CFloatImage& image, float radius);
    void WidenEnvelopes();
    void Blur(CFloatImage& image, float radius);
    void Normalize();
    void RecoverShadowsHighlights();
    void ApplyExposure(float exposure);
    void ApplyContrast(float contrast);
    void ApplyPolarizer();
    void ApplySaturation(float saturation);

    // The engine that runs the pixel loops; results are the same bits with
    // every engine.
    void SetEngine(const CToneEngine& engine) { m_engine = engine; }
    const CToneEngine& GetEngine() const { return m_engine; }

    CFloatImage& GetWorkingImage() { return m_working; }
    const CFloatImage& GetLuminance() const { return m_luminance; }
    const CFloatImage& GetLowerEnvelope() const { return m_lower; }
    const CFloatImage& GetUpperEnvelope() const { return m_upper; }
    const CFloatImage& GetBlurredLuminance() const { return m_blurredLuminance; }
    const CFloatImage& GetEdgeMap() const { return m_edgeMap; }
    float GetHighlight() const { return m_highlight; }
    // The bytes of every image the processor holds: source, working image,
    // cached and intermediate images.
    std::size_t GetImageBytes() const;
    const ToneRunBuilds& GetLastRunBuilds() const { return m_builds; }

private:
    // What the pass that finishes the working image derives from its rows.
    struct Derivations {
        bool luminance = false;      // the luminance
        bool seeds = false;          // lower and upper = the luminance (mode 0)
        bool extremes = false;       // lower and upper = channel min and max
    };
    // The steps after the envelopes, with their constants worked out once.
    struct FinishingSteps {
        bool normalize = false;
        bool recover = false;
        float shadowLimit = 0.0f;     // recovery: gS
        float highlightLimit = 0.0f;  // recovery: gH
        bool exposure = false;
        bool brighten = false;
        float exposureWeight = 0.0f;
        bool contrast = false;
        float contrastPower = 0.0f;
        bool polarizer = false;
        float polarizerAmount = 0.0f;
        float polarizerKeep = 0.0f;
        bool saturation = false;
        float saturationValue = 1.0f;
        float saturationFactor = 1.0f;
    };
    using RowsWork = std::function<void(int first, int end)>;

    // The source's bytes for a photo of width x height (kept when large
    // enough); throws std::bad_alloc when there is no memory.
    unsigned char* SizeSource(int width, int height);
    // The luminance of the working image, computed when it is empty.
    void EnsureLuminance();
    // Sizes the images that derivations write, then derives rows first..end-1.
    void PrepareDerivations(const Derivations& d);
    void DeriveRows(const Derivations& d, int first, int end);
    // Lower and upper envelope seeds: copies of the luminance (mode 0) or
    // the channel extremes (other modes).
    void SeedEnvelopes();
    // The seeds blurred by the channel blur (mode 1) and filtered.
    void FilterEnvelopes();
    // Local equalisation of image; finished(first, end) runs on each band of
    // rows as soon as it is equalised. False when the image was left as it
    // was (flat luminance), without a call of finished.
    bool EqualizeImage(CFloatImage& image, double tiles, double amount, double clip,
                       const RowsWork& finished);
    // Normalises the luminance in place to 0..1 (worked in double, rounded
    // once when stored).
    void NormalizeLuminance(CFloatImage& luminance);
    // The steps after the envelopes that a run takes with the current
    // parameters, and their arithmetic on rows first..end-1.
    FinishingSteps RunSteps();
    // Each adds one step to steps, unless its value makes it do nothing.
    static void AddRecovery(FinishingSteps& steps, float shadow, float highlight, double lnHalf);
    static void AddExposure(FinishingSteps& steps, float exposure);
    static void AddContrast(FinishingSteps& steps, float contrast);
    static void AddPolarizer(FinishingSteps& steps, float amount);
    static void AddSaturation(FinishingSteps& steps, float saturation);
    void FinishRows(const FinishingSteps& steps, int first, int end);
    // Steps over the whole working image, a few rows at a time.
    void Finish(const FinishingSteps& steps);
    // The lower envelope filter on lower and the upper on upper (either may
    // be null), edge-weighted when edgeAware and an edge map of their size
    // exists: two plain rounds or eight weighted ones over rows, then columns.
    void EnvelopeFilters(CFloatImage* lower, CFloatImage* upper, float radius, bool edgeAware);
    // to = a copy of from, sized without clearing and copied band by band.
    void CopyImage(CFloatImage& to, const CFloatImage& from);
    void MarkAllDirty();

    CFloatImage m_luminance;
    CFloatImage m_lower;
    CFloatImage m_upper;
    CFloatImage m_blurredLuminance;
    CFloatImage m_edgeMap;
    // Intermediate images kept for the next run: the column gradient of the
    // edge map and the local equalisation's luminance.
    CFloatImage m_gradient;
    CFloatImage m_equalizeLuminance;
    unsigned char m_envelopesDirty = 1;
    unsigned char m_blurredLuminanceDirty = 1;
    unsigned char m_edgeMapDirty = 1;
    double m_lnHalf = std::log(0.5);
    // Top-down red, green, blue bytes.
    CPixelBlock m_source;
    int m_sourceWidth = 0;
    int m_sourceHeight = 0;
    CFloatImage m_working;
    int m_mode = 1;
    float m_channelBlur = 20.0f;
    float m_radius = 10.0f;
    float m_strength = 0.6f;
    float m_haloSuppression = 0.0f;
    float m_shadow = 0.0f;
    float m_highlight = 0.0f;
    float m_contrast = 0.0f;
    float m_saturation = 1.1f;
    float m_exposure = 1.0f;
    double m_tiles = 6.0;
    double m_equalizationAmount = 1.0;
    double m_clip = 0.3;
    CWnd* m_progressWindow = nullptr;
    double* m_progressValue = nullptr;
    float m_polarizer = 0.0f;

    CToneEngine m_engine = CToneEngine::Production();
    ToneRunBuilds m_builds;
};
