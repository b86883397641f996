/*
 * Manages thumbnail loading for a browser window. Start gives both CThumbLoader threads the
 * window's end notice and starts any that are not running. Each thread runs CThumbLoading::Run,
 * which takes jobs from the shared slots, decodes them and repaints the window. When the window
 * receives the end notice, SeeToEndedLoaders gives a dead loader's job the failure image and
 * restarts that loader. Stop clears the window before stopping the threads.
 */
#include "browser/ThumbLoading.h"

#include "browser/ThumbnailImages.h"
#include "imagekit.h"

void CThumbLoader::Run()
{
    // The loader's own m_job records the job in hand, so GetJob still shows it after the thread
    // dies.
    m_loading.Run(m_stop, m_job);
}

void CThumbLoader::OnStopRequested()
{
    // Wakes every loader waiting in WaitForJob so it sees the stop flag now, not at the next
    // paint.
    m_loading.m_slots.Wake();
}

void CThumbLoading::Start(HWND repaintWindow)
{
    m_repaintWindow = repaintWindow;
    for (CThumbLoader& loader : m_loaders) {
        // This must be set before Start, because CWorkerThread::Start registers the end wait only
        // when a notice window is set.
        loader.SetEndNotice(repaintWindow, WM_WORKER_ENDED);
        if (!loader.IsRunning())
            loader.Start();
    }
}

void CThumbLoading::SeeToEndedLoaders()
{
    const HWND window = m_repaintWindow.load();
    for (CThumbLoader& loader : m_loaders) {
        // A null window means Stop has run, so a loader that ends now is not restarted.
        if (!window || !loader.HasDied())
            continue;
        // Abandon applies only while the slot still holds that job's generation and is taken, so
        // the restarted loader does not pick the file again.
        m_slots.Abandon(loader.GetJob(), FailureImage(loader.GetJob()));
        loader.Start();
        ::InvalidateRect(window, nullptr, TRUE);
    }
}

void CThumbLoading::Stop()
{
    // Cleared first, so loaders that keep a thumbnail during the stop do not repaint.
    m_repaintWindow = nullptr;
    for (CThumbLoader& loader : m_loaders)
        loader.Stop();
}

std::unique_ptr<CRasterImage> CThumbLoading::FailureImage(const ThumbJob& job)
{
    auto thumb = std::make_unique<CRasterImage>();
    const int tw = job.width, th = job.height;
    // If Create fails, an empty image is still returned, never null.
    if (thumb->Create(tw, th, 24) == ImageOk) {
        thumb->Fill(RGB(128, 128, 128));
        // Corner to corner, clipped to the image, ending on the last pixel
        // row and column.
        imagekit::DrawSolidLine(thumb->GetPixels(), tw, th, POINT{0, 0}, POINT{tw - 1, th - 1}, RGB(255, 0, 0));
        imagekit::DrawSolidLine(thumb->GetPixels(), tw, th, POINT{tw - 1, 0}, POINT{0, th - 1}, RGB(255, 0, 0));
        thumb->DrawText("File Corrupted", "Arial", 12, 10, 0, RGB(255, 255, 255));
    }
    return thumb;
}

std::unique_ptr<CRasterImage> CThumbLoading::LoadThumbnail(const ThumbJob& job)
{
    auto thumb = std::make_unique<CRasterImage>();
    // The decode size and the box are the same.
    if (!LoadFittedThumbnail(job.path.c_str(), job.width, job.height, job.width, job.height, *thumb))
        return FailureImage(job);
    return thumb;
}

void CThumbLoading::Run(const std::atomic<bool>& stop, ThumbJob& job)
{
    RunThumbLoader(m_slots, stop, job, [this](const ThumbJob& j) { return LoadThumbnail(j); }, [this] {
        if (HWND target = m_repaintWindow.load())
            ::InvalidateRect(target, nullptr, TRUE);
    });
}
