// The tone set-up and the processing runs of the document: the visible
// region at the view's zoom, its half-size quick preview while a slider is
// dragged, and the whole photo at full size for export.
#include <algorithm>

#include "MainFrame.h"
#include "RasterImage.h"
#include "VeltraneDoc.h"
#include "VeltraneView.h"

void CVeltraneDoc::ApplySettings(CToneProcessor& processor, double scale, int withProgress)
{
    CVeltraneView* view = withProgress ? GetFirstView() : nullptr;
    CWnd* progressWindow = view ? view->ShowProgress() : nullptr;
    const ToneSettings settings = GetToneSettings();
    const ToneRunValues run = DeriveToneRun(settings, scale);
    StoreDerived(run);
    RunToneSetup(processor, settings, run, progressWindow,
                 view ? view->GetProgressTarget() : nullptr);
    if (view)
        view->HideProgress();
}

void CVeltraneDoc::SetVisibleRegion(int left, int top, int right, int bottom, double scale)
{
    if (!m_source.IsValid())
        return;
    const int W = m_source.GetWidth(), H = m_source.GetHeight();
    const int x0 = std::min(W - 1, std::max(0, left));
    const int y0 = std::min(H - 1, std::max(0, top));
    const int x1 = std::min(W, std::max(0, right));
    const int y1 = std::min(H, std::max(0, bottom));
    const int w = x1 - x0, h = y1 - y0;
    if (w < 1 || h < 1) {
        // Nothing of the photo is in sight: no rendering to run or draw.
        m_visible.Free();
        m_visibleSource.Free();
        m_quickPreview.Free();
        m_quickPreviewSource.Free();
        m_processed = 0;
        return;
    }

    // At any scale but 1 the sides are truncated; the region is resampled
    // straight from the photo (scale 1 reproduces it exactly).
    const int width = scale != 1.0 ? std::max(1, int(w * scale)) : w;
    const int height = scale != 1.0 ? std::max(1, int(h * scale)) : h;
    m_visibleSource.ResampleRegionFrom(m_source, x0, y0, w, h, width, height);
    m_visible.CopyFrom(m_visibleSource);

    const int halfWidth = std::max(1, m_visible.GetWidth() / 2);
    const int halfHeight = std::max(1, m_visible.GetHeight() / 2);
    if (halfWidth == m_visible.GetWidth() && halfHeight == m_visible.GetHeight())
        m_quickPreview.CopyFrom(m_visible);
    else
        m_quickPreview.ResizeFrom(m_visible, halfWidth, halfHeight);
    m_quickPreviewSource.CopyFrom(m_quickPreview);
    m_quickPreviewProcessor.SetSourceDIB(m_quickPreviewSource.GetBits(), m_quickPreviewSource.GetWidth(),
                                         m_quickPreviewSource.GetHeight());
    m_viewScale = scale;
    m_processed = 1;
    m_visibleProcessor.SetSourceDIB(m_visibleSource.GetBits(), m_visibleSource.GetWidth(),
                                    m_visibleSource.GetHeight());
}

void CVeltraneDoc::SetVisibleRegionAndProcess(int left, int top, int right, int bottom, double scale)
{
    SetVisibleRegion(left, top, right, bottom, scale);
    ProcessVisible();
}

void CVeltraneDoc::ProcessVisible()
{
    if (!m_visibleSource.IsValid() || !m_processed)
        return;
    m_visible.CopyFrom(m_visibleSource);
    ApplySettings(m_visibleProcessor, m_viewScale, TRUE);
    m_visibleProcessor.GetResultDIB(m_visible.GetBits(), m_visible.GetWidth(), m_visible.GetHeight());
    if (m_split)
        ComposeSplit(m_visible.GetBits(), m_visibleSource.GetBits(), m_visible.GetWidth(),
                     m_visible.GetHeight());
    m_quickPreviewShown = 0;
    if (CMainFrame* frame = GetMainFrame())
        frame->UpdateHistogram();
}

void CVeltraneDoc::ProcessQuickPreview()
{
    if (!m_quickPreview.IsValid() || !m_processed)
        return;
    m_quickPreview.CopyFrom(m_quickPreviewSource);
    ApplySettings(m_quickPreviewProcessor, m_viewScale * 0.5, FALSE);
    m_quickPreviewProcessor.GetResultDIB(m_quickPreview.GetBits(), m_quickPreview.GetWidth(),
                                         m_quickPreview.GetHeight());
    m_quickPreviewShown = 1;
}

void CVeltraneDoc::ProcessFullSize(CRasterImage& result)
{
    result.FreePixels();
    if (!m_source.IsValid())
        return;
    CToneProcessor processor;
    processor.SetSourceDIB(m_source.GetBits(), m_source.GetWidth(), m_source.GetHeight());
    ApplySettings(processor, 1.0, TRUE);
    m_quickPreviewShown = 0;
    // Only the working image is read back: the cached images go before the
    // result is made, which keeps the export's peak memory lower.
    processor.ClearCaches();
    if (result.Create(m_source.GetWidth(), m_source.GetHeight(), 24) == ImageOk)
        processor.GetResultRGB(result.GetPixels(), m_source.GetWidth(), m_source.GetHeight());
}

void CVeltraneDoc::ComposeSplit(BYTE* destination, const BYTE* source, int width, int height)
{
    const int half = width / 2;
    for (int y = 0; y < height; ++y) {
        BYTE* out = destination + size_t(y) * width * 4;
        const BYTE* in = source + size_t(y) * width * 4;
        for (int x = 0; x < half; ++x) {
            const bool line = x >= half - 2;
            for (int c = 0; c < 3; ++c)
                out[x * 4 + c] = line ? 64 : in[x * 4 + c];
        }
    }
}
